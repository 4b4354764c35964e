#!/usr/bin/env bash
# Builds the game and its data, then starts it from build/game/.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec build/game/goalvex
