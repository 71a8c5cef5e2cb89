#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
jobs=$(nproc 2>/dev/null || echo 2)
# A test that fails is run once more before it counts as failed, so a timing hiccup of a loaded
# machine does not turn the run red; a real fault fails both times.
ctest --test-dir build --output-on-failure -j "$jobs" --repeat until-pass:2
