#!/usr/bin/env bash
# build.sh BUILD_DIR [cmake args...]: configures (once) and builds everything into BUILD_DIR.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"; shift
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$here" -B "$dir" -G Ninja "$@"
fi
cmake --build "$dir" -j "$(nproc)"
