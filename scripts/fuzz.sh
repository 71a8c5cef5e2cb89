#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz) with clang, libFuzzer and the address and undefined-behaviour
# sanitizers in build-fuzz/, and runs each for the given number of seconds (60 when not given):
# the rich-text reader's on a corpus seeded with the shipped stationery templates, the test fixtures
# and the hand-made files of tests/fuzz/seeds; the delimited-text import's on the import's test
# files, each behind a few separators. Further arguments go to libFuzzer, e.g.
#     scripts/fuzz.sh 600 -jobs=2 -workers=2 -timeout=10
# The corpora grow in build-fuzz/corpus and build-fuzz/corpus-delimited; findings (crash-*,
# timeout-*, leak-*) are written to build-fuzz/findings and build-fuzz/findings-delimited. Exit code 0
# when the runs found nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
scripts/setup.sh clang libclang-rt-dev sqlite3

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DKELVORA_FUZZ=ON > /dev/null
cmake --build build-fuzz --target rtf_fuzzer delimited_fuzzer

seeds=build-fuzz/seeds
rm -rf "$seeds"
rm -rf build-fuzz/findings build-fuzz/findings-delimited
mkdir -p "$seeds" build-fuzz/corpus build-fuzz/findings
cp tests/fuzz/seeds/*.rtf tests/reportdoc/fixtures/*.rtf "$seeds"/
# The shipped templates, as the schema files put them into a new database.
rm -f build-fuzz/templates.db
cat src/schema/[0-9]*.sql | sqlite3 build-fuzz/templates.db
sqlite3 build-fuzz/templates.db \
  "SELECT writefile('$seeds/template-' || TemplateID || '.rtf', Document) FROM StationeryTemplates;" > /dev/null

# The delimited-text target's input: a byte giving the separator's length (modulo 3, plus 1), the
# separator, then the file.
delimitedSeeds=build-fuzz/seeds-delimited
rm -rf "$delimitedSeeds"
mkdir -p "$delimitedSeeds" build-fuzz/corpus-delimited build-fuzz/findings-delimited
n=0
for file in tests/contacts_import/fixtures/*; do
  for separator in ',' ';' '|' 'a"' '<->'; do
    n=$((n + 1))
    { printf "\\x0$(( ${#separator} - 1 ))"; printf '%s' "$separator"; cat "$file"; } > "$delimitedSeeds/seed-$n"
  done
done
{ printf '\x00\t'; cat tests/contacts_import/fixtures/singles_tab.txt; } > "$delimitedSeeds/seed-tab"

status=0
# What fontconfig keeps for the process's life is no leak of ours (tests/fuzz/lsan.supp).
(cd build-fuzz/findings && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=../../tests/fuzz/lsan.supp \
  UBSAN_OPTIONS=print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
  ../tests/fuzz/rtf_fuzzer -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
  -dict=../../tests/fuzz/rtf.dict "$@" ../corpus ../seeds) || status=$?
(cd build-fuzz/findings-delimited && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ../tests/fuzz/delimited_fuzzer -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
  "$@" ../corpus-delimited ../seeds-delimited) || status=$?
found=0
for findings in build-fuzz/findings build-fuzz/findings-delimited; do
  if ls "$findings"/crash-* "$findings"/timeout-* "$findings"/leak-* "$findings"/oom-* > /dev/null 2>&1; then
    echo "Findings in $findings:"
    ls "$findings"
    found=1
  fi
  # Inputs that took 10 s or more without passing the timeout, worth a look.
  if ls "$findings"/slow-unit-* > /dev/null 2>&1; then
    echo "Slow inputs in $findings:"
    ls "$findings"/slow-unit-*
  fi
done
if [ "$found" -ne 0 ]; then
  exit 1
fi
exit "$status"
