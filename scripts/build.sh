#!/usr/bin/env bash
# Configures (once) and builds Kelvora in build/: the program, its reports library, the empty
# database and the help pages. Benchmarks and tools build there when asked
# (`cmake --build build --target bench_budget`); the tests have their own build (scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
fi
cmake --build build --target kelvora_program
