#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it in its window. Arguments go to the game
# (e.g. --storage DIR, --set key=value).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

BUILD=${QM_PLAY_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_SANITIZE=OFF \
  -DQM_SKIP_COMPONENTS="" -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF
cmake --build "$BUILD" -j"$(nproc)" --target quillmere qm_packs
exec "$BUILD"/app/window/quillmere "$@"
