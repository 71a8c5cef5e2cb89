#!/usr/bin/env bash
# Runs every benchmark a number of times at each scale and writes what it printed, the load average
# before each run and the process's peak memory into a folder, then prints the table of
# bench/README.md (min / median / max of each figure) from that folder.
#
#   bench/sweep.sh [--build DIR] [--runs N] [--cores LIST] [--load N] [--scales "1 10"]
#                  [--only "names..."] DATABASES OUT
#
# DATABASES is a folder holding scale<N>.db for every scale (made with make_bench_db when missing);
# OUT the folder the runs are written to (it is kept: run the script again with --table to print
# the table of an earlier sweep). Every benchmark runs pinned to --cores (taskset, "2,3" unless
# given); given several core lists ("0,1 2,3 4,5"), the runs go side by side, run r on list r, which
# takes a third of the time and loads the machine with the other runs. --load N starts N busy
# processes on the whole machine for the length of the sweep, the shape of a laptop with other
# programs at work; they are stopped when the sweep ends.
#
#   bench/sweep.sh --table OUT [OUT...]     (one column per sweep and scale)
set -euo pipefail

build=build
runs=3
cores=2,3
load=0
scales="1 10"
only=""
table_only=""

while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --load) load=$2; shift 2 ;;
    --scales) scales=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --table) shift; table_only="$*"; break ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) break ;;
  esac
done

all_benchmarks="report family_report finance_reports guest_list gifts_report guest_reports labels
stationery names compaction budget import family_screen vendors events event_lists home_page
invitations calendar card_manager seating statements rtf startup"

# The figures of each benchmark: "label|extended regular expression whose first group is the
# figure" (one not starting with ^ may stand anywhere in a line). Every benchmark's last line, "ratio <value>", is its first figure.
figures_of() {
  case "$1" in
    home_page) echo "first opening, ms|^first opening: ([0-9.]+) ms"
               echo "first opening, bare, ms|^first opening:.*painted: ([0-9.]+) ms"
               echo "first opening, ratio|^first opening:.*; ratio ([0-9.]+)"
               echo "repeat opening, ms|^repeat opening: ([0-9.]+) ms"
               echo "repeat opening, bare, ms|^repeat opening:.*painted: ([0-9.]+) ms"
               echo "repeat opening, ratio|^repeat opening:.*; ratio ([0-9.]+)"
               echo "repeat, its statements, ms|^repeat opening against.*bare: ([0-9.]+) ms" ;;
    invitations) echo "invitation view, ms|family and friends: ([0-9.]+) ms"
                 echo "Invite all, ms|^Invite all: ([0-9.]+) ms"
                 echo "RSVP household list, ms|^RSVP household list[^:]*: ([0-9.]+) ms" ;;
    family_screen) echo "opening, ms|^opening through.*painted: ([0-9.]+) ms"
                   echo "opening, its statements, ms|^opening through.*bare: ([0-9.]+) ms"
                   echo "switching, ms|^switching the category[^:]*: ([0-9.]+) ms" ;;
    event_lists) echo "assignments dialog, ms|^assignments dialog[^:]*: ([0-9.]+) ms"
                 echo "guest picker, ms|^guest picker[^:]*: ([0-9.]+) ms" ;;
    events) echo "opening, ms|^opening the screen[^:]*: ([0-9.]+) ms"
            echo "an event shown, ms|^showing an event: ([0-9.]+) ms" ;;
    calendar) echo "calendar, ms|^calendar opened and filled: ([0-9.]+) ms"
              echo "Tasks list, ms|Tasks screen list rebuilt: ([0-9.]+) ms" ;;
    guest_list) echo "page model per row, µs|page model per row ([0-9.]+) us"
                echo "bare SQL per row, µs|SQL reads [0-9.]+ ms \\(([0-9.]+) us per row"
                echo "page model less SQL per row, µs|less its SQL reads ([0-9.]+) us per row"
                echo "peak memory, MB|@peak" ;;
    gifts_report|guest_reports) echo "peak memory, MB|@peak" ;;
    card_manager) echo "repeated load, ms|repeated load ([0-9.]+) ms" ;;
    startup) echo "main window painted, ms|^start until the main window is painted.*taken off: ([0-9.]+) ms"
             echo "bare floor, ms|^start until.*bare floor[^:]*: ([0-9.]+) ms" ;;
    statements) echo "mark made again, µs|^mark made again: ([0-9.]+) us"
                echo "mark's check, µs|holds: ([0-9.]+) us" ;;
    import) echo "ratio without marks|ratio \\(without marks\\) ([0-9.]+)"
            echo "ratio with the marks|ratio \\(with the marks\\) ([0-9.]+)"
            echo "whole import, ms|^  whole import: ([0-9.]+) ms" ;;
    names) echo "ratio without marks|ratio \\(without marks\\) ([0-9.]+)"
           echo "ratio with the marks|ratio \\(with the marks\\) ([0-9.]+)"
           echo "household written, ms|^one household written.*triggers: ([0-9.]+) ms"
           echo "household written, bare, ms|^one household written.*statements: ([0-9.]+) ms"
           echo "household write ratio|^one household written.*; ratio ([0-9.]+)" ;;
    labels) echo "fresh print, ms|^one print in a fresh process: ([0-9.]+) ms" ;;
    seating) echo "load, ms|^LoadParty[^:]*: ([0-9.]+) ms" ;;
    vendors) echo "businesses opened, ms|^opening the businesses screen.*painted: ([0-9.]+) ms" ;;
    stationery) echo "names grid, ms|^names grid filled[^:]*: ([0-9.]+) ms" ;;
    rtf) echo "read per KB at 1 KB, ms|^1 rows .*read [0-9.]+ ms \\(([0-9.]+) ms per KB"
         echo "read per KB at 1 MB, ms|^[0-9]+ rows \\(10[0-9][0-9]\\.[0-9] KB.*read [0-9.]+ ms \\(([0-9.]+) ms per KB"
         echo "built per KB at 1 KB, ms|^1 rows .*built directly [0-9.]+ ms \\(([0-9.]+) ms per KB"
         echo "built per KB at 1 MB, ms|^[0-9]+ rows \\(10[0-9][0-9]\\.[0-9] KB.*built directly [0-9.]+ ms \\(([0-9.]+) ms per KB"
         echo "100 by 12 table read, ms|^100 by 12 table.*: read ([0-9.]+) ms" ;;
  esac
}

# One figure of one run's output file.
figure_in() {
  local file=$1 pattern=$2
  case "$pattern" in
    @peak) awk '{ printf "%.0f\n", $1 / 1024 }' "${file%.txt}.mem" 2>/dev/null ;;
    @per-row) sed -nE 's/^([0-9]+) rows.*page model ([0-9.]+) ms.*/\1 \2/p' "$file" |
                awk '{ printf "%.1f\n", $2 * 1000 / $1 }' ;;
    ^*) sed -nE "s/${pattern}.*/\\1/p" "$file" | head -n 1 ;;
    *) sed -nE "s/^.*${pattern}.*/\\1/p" "$file" | head -n 1 ;;
  esac
}

# "min / median / max" of the numbers on standard input, or "–" without any.
spread() {
  sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "–"; exit }
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%s / %s / %s\n", v[1], m, v[NR] }'
}

# The table of one or more sweeps: a column per sweep and scale, headed by the sweep's folder name.
print_table() {
  local columns=() out s b
  for out in "$@"; do
    for s in $(cat "$out/scales"); do columns+=("$out|$s"); done
  done
  printf '| benchmark | figure |'
  for c in "${columns[@]}"; do printf ' scale %s, %s |' "${c#*|}" "$(basename "${c%|*}")"; done
  printf '\n|---|---|'
  for _ in "${columns[@]}"; do printf -- '---|'; done
  printf '\n| | load average (1 min) |'
  for c in "${columns[@]}"; do printf ' %s |' "$(cat "${c%|*}"/scale-"${c#*|}"/run-*/*.load 2>/dev/null | spread)"; done
  printf '\n'
  for b in $(cat "$1/benchmarks"); do
    { echo "ratio|^ratio ([0-9.]+)"; figures_of "$b"; } | while IFS='|' read -r label pattern; do
      printf '| `bench_%s` | %s |' "$b" "$label"
      for c in "${columns[@]}"; do
        local cell
        cell=$(for f in "${c%|*}"/scale-"${c#*|}"/run-*/"$b".txt; do [ -f "$f" ] && figure_in "$f" "$pattern"; done | spread)
        printf ' %s |' "$cell"
      done
      printf '\n'
    done
  done
}

if [ -n "$table_only" ]; then
  shift $(( $# ))
  print_table $table_only
  exit 0
fi

[ $# -eq 2 ] || { sed -n '2,16p' "$0" >&2; exit 2; }
databases=$1
out=$2
benchmarks=${only:-$all_benchmarks}
mkdir -p "$out"
echo "$scales" > "$out/scales"
echo $benchmarks > "$out/benchmarks"

loaders=()
stop_loaders() { [ ${#loaders[@]} -eq 0 ] || kill "${loaders[@]}" 2>/dev/null || true; loaders=(); }
trap stop_loaders EXIT
for _ in $(seq 1 "$load"); do
  sh -c 'while :; do :; done' &
  loaders+=($!)
done
[ "$load" -eq 0 ] || sleep 60   # let the load average reach the loaders

# One run of every benchmark at one scale, pinned to the cores given.
run_benchmarks() {
  local s=$1 db=$2 dir=$3 run_cores=$4
  mkdir -p "$dir"
  for b in $benchmarks; do
    cut -d' ' -f1 /proc/loadavg > "$dir/$b.load"
    /usr/bin/time -f %M -o "$dir/$b.mem" taskset -c "$run_cores" "$build/bench/bench_$b" --scale "$s" "$db" \
      > "$dir/$b.txt" 2> "$dir/$b.err" || echo "bench_$b failed at scale $s (see $dir/$b.err)" >&2
  done
}

read -r -a core_lists <<< "$cores"
for s in $scales; do
  db=$databases/scale$s.db
  [ -f "$db" ] || "$build/bench/make_bench_db" --scale "$s" "$db" >/dev/null
  if [ ${#core_lists[@]} -gt 1 ]; then
    side_by_side=()
    for r in $(seq 1 "$runs"); do
      run_benchmarks "$s" "$db" "$out/scale-$s/run-$r" "${core_lists[$(( (r - 1) % ${#core_lists[@]} ))]}" &
      side_by_side+=($!)
    done
    wait "${side_by_side[@]}"
  else
    for r in $(seq 1 "$runs"); do
      run_benchmarks "$s" "$db" "$out/scale-$s/run-$r" "$cores"
    done
  fi
done
stop_loaders
print_table "$out"
