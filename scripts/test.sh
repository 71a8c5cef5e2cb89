#!/usr/bin/env bash
# Sets up, builds and runs every test. The tests build in build-tests/ at a quick optimisation
# level without debug information; the program and the benchmarks keep their optimised build in
# build/ (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
# Besides what the program needs, what only the tests use: poppler-utils, unzip and zlib, which read the
# PDF and spreadsheet files back; the locale sources, from which the spreadsheet export's test makes
# a decimal-comma locale; the print server the report tests start on their own to print through a
# real queue; a virtual X server and a window manager, on which some tests run again where real
# windows' focus, activation and placement matter; a D-Bus session, the accessibility bus and its
# Python client, through which some hear the program as a screen reader; Cantarell, GNOME's
# interface font, in which the screens are measured again.
scripts/setup.sh poppler-utils unzip zlib1g-dev locales cups-daemon \
  xvfb xauth openbox dbus-daemon dbus-bin at-spi2-core python3-gi gir1.2-atspi-2.0 fonts-cantarell
# A test fails, naming it, when a tool, server, bus or font it needs is missing (a developer's own
# run may skip those checks with KELVORA_ALLOW_MISSING=1, never this one); the set-up has installed
# them all, and a tool missing after it is told here at once.
for tool in pdftotext pdftoppm pdfinfo unzip; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool is missing after the set-up: the tests that read PDF and spreadsheet files back cannot run" >&2
    exit 1
  fi
done
for tool in Xvfb openbox dbus-run-session dbus-send; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool is missing after the set-up: the tests on a real window system cannot run" >&2
    exit 1
  fi
done
jobs=$(nproc 2>/dev/null || echo 2)
# A warning stops the build here: the code is kept free of them, and a new one is a fault to mend.
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Quick -DCMAKE_COMPILE_WARNING_AS_ERROR=ON > /dev/null

# The build's processor time (user and system, of every compiler and linker it ran), printed at the
# end so its growth shows.
exec 3>&1 4>&2
TIMEFORMAT='%3U %3S'
build_times=$( { time cmake --build build-tests --target kelvora_tests -j "$jobs" 1>&3 2>&4; } 2>&1 )
exec 3>&- 4>&-

# Half as many tests again as cores: several tests spend much of their time waiting on a window
# system, a bus, a print server or a held database's time-out, and the cores stay busy meanwhile.
test_jobs=$(( jobs + (jobs + 1) / 2 ))
status=0
ctest --test-dir build-tests --output-on-failure -j "$test_jobs" || status=$?
# The slowest ten tests by wall time, from the run's log, so that their growth shows.
log=build-tests/Testing/Temporary/LastTest.log
if [ -f "$log" ]; then
  echo "The slowest tests (wall time):"
  awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 } /^Test time = / { printf "%8.1f s  %s\n", $4, name }' "$log" | sort -rn | head -n 10
fi
read -r user system <<< "$build_times"
echo "Build CPU time: $(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.0f", u + s }') s (user $user s, system $system s)"
exit "$status"
