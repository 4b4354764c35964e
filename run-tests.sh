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
  # -g1 keeps file and line in the sanitizers' reports at a fraction of the full debug info's
  # compile and link time. -O1 compiles a fifth slower than no optimisation, but the match's tests
  # run in half the time and the screens' in four fifths, which more than pays for it.
  debug=(-DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1")
  args=(-DCMAKE_BUILD_TYPE=Debug -DGV_SANITIZE=ON -DGV_BUILD_BENCH=OFF "${debug[@]}")
  # The game data does not depend on how its generator was compiled: where the plain build
  # exists, bring its data up to date and copy it rather than run the generator under the
  # sanitizers, which takes minutes.
  from=""
  if [ -f build/build.ninja ]; then
    cmake --build build --target gv_content -j "$(nproc)"
    from="$PWD/build/game"
  fi
  args+=(-DGV_CONTENT_FROM="$from")
  [ -f "$dir/build.ninja" ] && cmake -S . -B "$dir" -DGV_CONTENT_FROM="$from" "${debug[@]}" >/dev/null
  # Two whole games playing each other are too slow under the sanitizers; the plain run plays them.
  select=(-LE "e2e|relay")
fi
scripts/build.sh "$dir" "${args[@]}"
# The sanitizer keeps freed memory from reuse up to 256 MB by default. The drawing frees and
# takes large blocks every frame, so with that much held back nearly every new block is memory the
# kernel maps afresh: in a drawn test a quarter of the time went to page faults. 64 MB still holds a
# freed block back for many frames.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:quarantine_size_mb=64}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# The whole-game tests spend most of their time waiting on the game's own frame pacing (a third
# of a core each), the network tests on their servers: both runs keep two tests going per core.
# (With one per core, the sanitizer run on two cores kept them only a third busy.)
jobs=$(($(nproc) * 2))
# The software GL driver draws with a thread per core by default. With two tests per core those
# threads only add switching: each test draws on its own thread, an eighth less CPU a drawn test.
export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"
if [ "$dir" = build ]; then
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 900 -LE relay
  # Two whole games on the match server, three such tests at once: they run after the rest, on a
  # machine of their own.
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 1800 -L relay
else
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 900 "${select[@]}"
fi
