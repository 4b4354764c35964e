#!/usr/bin/env bash
# Builds everything and runs every test.
#   ./run-tests.sh              the plain build in build/ and its tests
#   ./run-tests.sh --sanitize   the tests built with ASan + UBSan in build-asan/, and run
#   ./run-tests.sh --all        both, the sanitizer build compiling while the plain tests run
set -euo pipefail
cd "$(dirname "$0")"
mode="${1:-plain}"
case "$mode" in
  plain | --sanitize | --all) ;;
  *) echo "usage: $0 [--sanitize | --all]" >&2; exit 2 ;;
esac
scripts/install-deps.sh

# glibc's heap on transparent huge pages where the kernel gives them on request: the drawn tests
# take and free large blocks every frame, and their page faults cost a tenth of their CPU (a set
# of 195 screen and match tests: 85 CPU-seconds before, 76 after; a compile about 5 % less).
export GLIBC_TUNABLES="${GLIBC_TUNABLES:-glibc.malloc.hugetlb=1}"

# -g1 keeps file and line in the sanitizers' reports at a fraction of the full debug info's
# compile and link time. -O1 compiles a fifth slower than no optimisation, but the match's tests
# run in half the time and the screens' in four fifths, which more than pays for it.
sanitize_debug=(-DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1")

# GV_UNITY=ON (CI sets it) compiles the plain build's units in batches as well, when it configures
# build/ afresh: a build made once and never worked in, like the sanitizer one. A working tree
# keeps one unit a file, so that a change recompiles only its own file.
build_plain() {
  scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGV_UNITY="${GV_UNITY:-OFF}"
}

build_sanitized() {
  # The sanitizer build is made from scratch on every CI run and never worked in: the game's units
  # are compiled in batches of 16 and each test folder's in one, which together take a third less
  # CPU time.
  local unity=(-DGV_UNITY=ON -DGV_UNITY_TESTS_BATCH=0)
  local args=(-DCMAKE_BUILD_TYPE=Debug -DGV_SANITIZE=ON -DGV_BUILD_BENCH=OFF "${unity[@]}" "${sanitize_debug[@]}")
  # The game data does not depend on how its generator was compiled: where the plain build
  # exists, bring its data up to date and copy it rather than run the generator under the
  # sanitizers, which takes minutes.
  # (With --all the plain build has just finished and its tests are using it: it is left alone.)
  local from=""
  if [ -f build/build.ninja ]; then
    [ "${1:-}" = built ] || cmake --build build --target gv_content -j "$(nproc)"
    from="$PWD/build/game"
  fi
  args+=(-DGV_CONTENT_FROM="$from")
  [ -f build-asan/build.ninja ] && cmake -S . -B build-asan -DGV_CONTENT_FROM="$from" "${unity[@]}" "${sanitize_debug[@]}" >/dev/null
  scripts/build.sh build-asan "${args[@]}"
}

# The whole-game tests spend most of their time waiting on the game's own frame pacing (a third
# of a core each), the network tests on their servers: both runs keep two tests going per core.
# (With one per core, the sanitizer run on two cores kept them only a third busy.)
jobs=$(($(nproc) * 2))
# The software GL driver draws with a thread per core by default. With two tests per core those
# threads only add switching: each test draws on its own thread, an eighth less CPU a drawn test.
export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"

test_plain() {
  ctest --test-dir build --output-on-failure -j "$jobs" --timeout 900 -LE relay
  # Two whole games on the match server, three such tests at once: they run after the rest, on a
  # machine of their own.
  ctest --test-dir build --output-on-failure -j "$jobs" --timeout 1800 -L relay
}

test_sanitized() {
  # The sanitizer keeps freed memory from reuse up to 256 MB by default. The drawing frees and
  # takes large blocks every frame, so with that much held back nearly every new block is memory
  # the kernel maps afresh: in a drawn test a quarter of the time went to page faults. 64 MB still
  # holds a freed block back for many frames.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:quarantine_size_mb=64}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
  # Two whole games playing each other are too slow under the sanitizers; the plain run plays them.
  # The whole-game walks run here in English (and each other way in, by keys or the mouse): their
  # French and Spanish runs take the same paths through the code with other texts, which the plain
  # run walks and the screens' own tests draw here in all three languages. They took a quarter of
  # this run's time on two cores.
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 900 -LE "e2e|relay" \
    -E 'EndToEnd\.[^/]*/(fr|es|sp)( |$)'
}

case "$mode" in
  plain)
    build_plain
    test_plain
    ;;
  --sanitize)
    build_sanitized
    test_sanitized
    ;;
  --all)
    build_plain
    # The plain tests leave much of the machine idle while the whole-game walks wait on the
    # game's pace: the sanitizer build takes that idle time, at the scheduler's idle priority so
    # that it never slows a test, and its output is shown once it has ended.
    log=build/sanitizer-build.log
    idle=(nice -n 19)
    if command -v chrt >/dev/null 2>&1 && chrt -i 0 true 2>/dev/null; then
      idle=(chrt -i 0 nice -n 19)
    fi
    # A session of its own, so that a failed plain run stops the whole build with it.
    setsid "${idle[@]}" bash -c "set -euo pipefail; $(declare -p sanitize_debug); $(declare -f build_sanitized); build_sanitized built" \
      >"$log" 2>&1 &
    builder=$!
    trap 'kill -- -"$builder" 2>/dev/null || true' EXIT
    test_plain
    echo "Waiting for the sanitizer build (its output follows)..."
    status=0
    wait "$builder" || status=$?
    trap - EXIT
    cat "$log"
    if [ "$status" -ne 0 ]; then
      echo "The sanitizer build failed (exit $status)." >&2
      exit "$status"
    fi
    test_sanitized
    ;;
esac
