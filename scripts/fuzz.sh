#!/usr/bin/env bash
# Builds the rich-text reader's fuzz target (tests/fuzz) with clang, libFuzzer and the address and
# undefined-behaviour sanitizers in build-fuzz/, and runs it for the given number of seconds
# (60 when not given) on a corpus seeded with the shipped stationery templates, the test fixtures and
# the hand-made files of tests/fuzz/seeds. Further arguments go to libFuzzer, e.g.
#     scripts/fuzz.sh 600 -jobs=2 -workers=2 -timeout=10
# The corpus grows in build-fuzz/corpus; findings (crash-*, timeout-*, leak-*) are written to
# build-fuzz/findings. Exit code 0 when the run found nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
scripts/setup.sh clang libclang-rt-dev sqlite3

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DKELVORA_FUZZ=ON > /dev/null
cmake --build build-fuzz --target rtf_fuzzer

seeds=build-fuzz/seeds
rm -rf "$seeds"
rm -rf build-fuzz/findings
mkdir -p "$seeds" build-fuzz/corpus build-fuzz/findings
cp tests/fuzz/seeds/*.rtf tests/reportdoc/fixtures/*.rtf "$seeds"/
# The shipped templates, as the schema files put them into a new database.
rm -f build-fuzz/templates.db
cat src/schema/[0-9]*.sql | sqlite3 build-fuzz/templates.db
sqlite3 build-fuzz/templates.db \
  "SELECT writefile('$seeds/template-' || TemplateID || '.rtf', Document) FROM StationeryTemplates;" > /dev/null

status=0
# What fontconfig keeps for the process's life is no leak of ours (tests/fuzz/lsan.supp).
(cd build-fuzz/findings && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=../../tests/fuzz/lsan.supp \
  UBSAN_OPTIONS=print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
  ../tests/fuzz/rtf_fuzzer -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
  -dict=../../tests/fuzz/rtf.dict "$@" ../corpus ../seeds) || status=$?
if ls build-fuzz/findings/crash-* build-fuzz/findings/timeout-* build-fuzz/findings/leak-* build-fuzz/findings/oom-* \
     > /dev/null 2>&1; then
  echo "Findings in build-fuzz/findings:"
  ls build-fuzz/findings
  exit 1
fi
# Inputs that took 10 s or more without passing the timeout, worth a look.
if ls build-fuzz/findings/slow-unit-* > /dev/null 2>&1; then
  echo "Slow inputs in build-fuzz/findings:"
  ls build-fuzz/findings/slow-unit-*
fi
exit "$status"
