#!/usr/bin/env bash
# build.sh BUILD_DIR [cmake args...]: configures (once) and builds everything into BUILD_DIR.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"; shift
# The optimised build (RelWithDebInfo) keeps line tables only (-g1): file and line in every
# backtrace, for a tenth to a fifth less of the whole build's CPU time than full debug information
# (two clean builds of the whole tree each way: 1129 and 1818 CPU-seconds with -g, 1019 and 1491
# with -g1). The arguments given come after, and win.
relwithdebinfo=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$here" -B "$dir" -G Ninja "${relwithdebinfo[@]}" "$@"
fi
cmake --build "$dir" -j "$(nproc)"
