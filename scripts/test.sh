#!/usr/bin/env bash
# Sets up, builds and runs every test headless under CTest.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" "$here/build"
export QT_QPA_PLATFORM=offscreen
cd "$here/build"
# Many tests spend much of their time waiting (on a store another program
# holds, on a window manager's answer): two tests a core keep the cores busy.
ctest --output-on-failure -j"$(( $(nproc) * 2 ))"
