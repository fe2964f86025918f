#!/bin/sh
# Sets up, builds and runs the whole test suite with GCC, then again with clang
# and AddressSanitizer and UndefinedBehaviorSanitizer (a Debug build), links a GCC
# Debug sn, then runs each fuzz target over its seed inputs. SN_WERROR=ON (as CI
# sets it) makes every warning an error in every build.
set -eu
cd "$(dirname "$0")/.."

./scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
werror="${SN_WERROR:-OFF}"

# Unity builds compile a few large files instead of many small ones, which
# costs far less on two cores; the tests are optimised less than the product,
# as their speed matters little and optimising them costs much.
common="-G Ninja -DSN_WERROR=$werror -DCMAKE_UNITY_BUILD=ON"

# shellcheck disable=SC2086
cmake -S . -B build $common -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ \
  -DSN_TEST_OPTIMIZATION=-O1 >/dev/null
cmake --build build --parallel "$jobs"

# The GCC tests mostly wait on processes and sockets: they run while the
# sanitizer build uses the processors, their output kept until they end.
log=build/ctest.log
ctest --test-dir build --output-on-failure --parallel "$jobs" >"$log" 2>&1 &
gcc_tests=$!

# shellcheck disable=SC2086
cmake -S . -B build-sanitize $common -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DSN_SANITIZE=ON >/dev/null
sanitize_build=0
cmake --build build-sanitize --parallel "$jobs" || sanitize_build=$?

# A GCC Debug build of sn alone, which makes none of the optimised builds' link choices:
# it shows that such a build still links and starts.
# shellcheck disable=SC2086
cmake -S . -B build-debug $common -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++ \
  -DSN_BUILD_TESTS=OFF -DSN_BUILD_SANDBOX=OFF -DSN_BUILD_DOCS=OFF >/dev/null
debug_build=0
{ cmake --build build-debug --parallel "$jobs" --target sn && build-debug/sn --help >/dev/null; } ||
  debug_build=$?

gcc_status=0
wait "$gcc_tests" || gcc_status=$?
cat "$log"
[ "$gcc_status" -eq 0 ] || exit "$gcc_status"
[ "$sanitize_build" -eq 0 ] || exit "$sanitize_build"
[ "$debug_build" -eq 0 ] || exit "$debug_build"

ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs"

# The fuzz targets are built and run once over their seed inputs, so that none
# falls behind the code it drives; fuzz/run.sh fuzzes them for longer by hand.
CC=clang CXX=clang++ cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_UNITY_BUILD=ON >/dev/null
cmake --build build-fuzz --parallel "$jobs"
for seeds in fuzz/corpus/*/; do
  target=$(basename "$seeds")
  "build-fuzz/$target" -runs=0 -detect_leaks=0 "$seeds" >"build-fuzz/$target.seeds.log" 2>&1 ||
    { cat "build-fuzz/$target.seeds.log"; exit 1; }
  echo "$target: $(ls "$seeds" | wc -l) seed inputs pass"
done
