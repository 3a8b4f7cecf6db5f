#!/bin/sh
# Builds one libFuzzer target per mesh reader with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time:
#   tests/fuzz/run_fuzz.sh [SECONDS_PER_READER]      (default 60)
# CTest runs the same targets briefly without libFuzzer (tests/fuzz/CMakeLists.txt). Inputs
# that crash are kept in build-fuzz/<reader>/ as crash-*; each becomes a row of that reader's
# table of broken files in tests/mesh.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${FUZZ_BUILD:-$root/build-fuzz}
seconds=${1:-60}
flags="-std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -I$root"
mkdir -p "$out/obj"
jobs=$(nproc 2>/dev/null || echo 2)
# The readers and what they reach in the core, without the document or the GUI; compiled once,
# at most one compiler per core.
for src in "$root"/mesh/*.cpp "$root"/common/FreeFormat.cpp "$root"/common/FixedFormat.cpp \
           "$root"/common/LineFunctions.cpp "$root"/common/ProgressBar.cpp "$root"/common/CLocale.cpp \
           "$root"/common/AtomicFile.cpp "$root"/common/BlockLineReader.cpp "$root"/common/ParallelRun.cpp \
           "$root"/platform/Platform.cpp "$root"/platform/RecordingPlatform.cpp; do
  obj="$out/obj/$(basename "$(dirname "$src")")_$(basename "$src" .cpp).o"
  [ "$obj" -nt "$src" ] || printf '%s\n%s\n' "$src" "$obj"
done | xargs -r -n 2 -P "$jobs" sh -c 'clang++ '"$flags"' -c "$0" -o "$1"'
for reader in ideas:1 nubra:2 nastran:3 femap:5 vinta:6 nubra_csv:12; do
  name=${reader%%:*}
  format=${reader#*:}
  mkdir -p "$out/$name/corpus"
  cp "$here/corpus/$name"/* "$out/$name/corpus/" 2>/dev/null || true
  echo "== $name"
  clang++ $flags -fsanitize=fuzzer -DTOLV_FUZZ_FORMAT=$format -o "$out/$name/fuzz_$name" \
      "$here/src/mesh_reader_fuzz.cpp" "$out"/obj/*.o
  (cd "$out/$name" && ASAN_OPTIONS=detect_leaks=1 ./fuzz_$name -max_total_time="$seconds" -max_len=8192 \
      -timeout=10 corpus)
done
