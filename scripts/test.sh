#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${TOLV_TEST_BUILD:-build/asan}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTOLV_SANITIZE=ON >/dev/null
cmake --build "$build" -j"${TOLV_JOBS:-$(nproc)}"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export QT_QPA_PLATFORM=xcb
export LIBGL_ALWAYS_SOFTWARE=1
cd "$build"
# One X server for the whole run; GUI tests need it, core tests ignore it.
xvfb-run -a -s "-screen 0 1600x1000x24" ctest --output-on-failure -j"${TOLV_JOBS:-$(nproc)}" "$@"
