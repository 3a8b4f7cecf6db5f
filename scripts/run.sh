#!/usr/bin/env bash
# Installs what is missing, builds a Release build and starts TOLV on the example project.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTOLV_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target tolv -j"$(nproc)"
project=""
for f in examples/*/*.vdr; do [ -f "$f" ] && project="$f" && break; done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" build/release/tolv ${project:+"$project"} "$@"
fi
exec build/release/tolv ${project:+"$project"} "$@"
