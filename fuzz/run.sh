#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time, two at a time.
#
# Needs clang and libFuzzer, which the normal build and CI do not:
#   apt-get install clang-14 libclang-rt-14-dev   (Debian 12; `clang`/`clang++` names)
#
# Usage: fuzz/run.sh [seconds per target, default 600] [target ...]
# Corpora grow in $BUILD/corpus/<target> (seeded from fuzz/corpus/<target>);
# crashes land in $BUILD/artifacts/<target>/. Exits non-zero when a target
# found something.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="${BUILD:-$here/../build-fuzz}"
seconds="${1:-600}"
shift || true

if ! command -v clang++ >/dev/null; then
  echo "fuzz/run.sh: clang++ not found (apt-get install clang-14 libclang-rt-14-dev)" >&2
  exit 2
fi

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_UNITY_BUILD=ON >/dev/null
cmake --build "$build"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$here"/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

run_one() {
  local target="$1"
  local corpus="$build/corpus/$target" artifacts="$build/artifacts/$target/"
  mkdir -p "$corpus" "$artifacts"
  [ -d "$here/corpus/$target" ] && cp -n "$here/corpus/$target"/* "$corpus"/ 2>/dev/null || true
  # Leaks are not findings here: the targets keep process-wide caches.
  local status=0
  "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -detect_leaks=0 \
    -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" >"$build/$target.log" 2>&1 || status=$?
  echo "$target: exit $status, $(grep -E '^stat::number_of_executed_units' "$build/$target.log" | awk '{print $2}') inputs, log $build/$target.log"
  return $status
}

failed=0
# Two at a time: the machine has two cores.
for ((i = 0; i < ${#targets[@]}; i += 2)); do
  pids=()
  for target in "${targets[@]:i:2}"; do
    run_one "$target" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
done
exit $failed
