#!/usr/bin/env bash
# Builds everything and runs every test.  --sanitize builds the tests with ASan + UBSan in build-asan/.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
dir=build
args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
select=()
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  args=(-DCMAKE_BUILD_TYPE=Debug -DGV_SANITIZE=ON -DGV_BUILD_BENCH=OFF)
  # Two whole games playing each other are too slow under the sanitizers; the plain run plays them.
  select=(-LE e2e)
fi
scripts/build.sh "$dir" "${args[@]}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 900 "${select[@]}"
