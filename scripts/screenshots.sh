#!/usr/bin/env bash
# Makes the pictures of the screens in docs/ (all, or those named: family-and-friends.png ...)
# with kelvora_screenshots under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh xvfb xauth
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build --target kelvora_screenshots
xvfb-run -a -s "-screen 0 1280x720x24" env QT_QPA_PLATFORM=xcb build/tools/kelvora_screenshots docs "$@"
