#!/bin/bash
# Runs every benchmark on one project file and prints their lines, each
# after the benchmark's name:
#   benchmarks/run_all.sh [--build DIR] [--runs N] FILE
# DIR is the build folder configured with -DARDVIN_BENCHMARKS=ON (default:
# build-release, then build). Without FILE every benchmark measures its
# built-in board. Where xmllint is installed, the time of
# `xmllint --noout` on the file's XML text follows as the step
# xmllint_noout, to compare with the step read of bench_stored_files. Run it
# on one core for figures of one core, e.g. taskset -c 7 benchmarks/run_all.sh
# FILE. The benchmarks' messages go to standard error.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=""
runs=5
file=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
    *) file=$1; shift ;;
  esac
done
if [ -z "$build" ]; then
  for candidate in "$here/../build-release" "$here/../build"; do
    if [ -x "$candidate/benchmarks/bench_stored_files" ]; then build=$candidate; break; fi
  done
fi
if [ -z "$build" ] || [ ! -x "$build/benchmarks/bench_stored_files" ]; then
  echo "run_all.sh: no benchmarks built; configure with -DARDVIN_BENCHMARKS=ON and give --build DIR" >&2
  exit 2
fi
project=()
if [ -n "$file" ]; then
  [ -f "$file" ] || { echo "run_all.sh: no such file: $file" >&2; exit 2; }
  project=(--project "$(cd "$(dirname "$file")" && pwd)/$(basename "$file")")
fi
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

echo "# $(date -u '+%Y-%m-%d %H:%M UTC'), load average $(cut -d' ' -f1-3 /proc/loadavg), ${file:-built-in boards}"
status=0
xml=$(mktemp --suffix=.xml)
trap 'rm -f "$xml"' EXIT
for bench in bench_stored_files bench_canvas_repaint bench_board_computations bench_routing \
    bench_select_delete_undo bench_update_netlist bench_gerber_output bench_print_pdf bench_xml_editor; do
  extra=()
  [ "$bench" = bench_stored_files ] && extra=(--xml-out "$xml")
  if ! "$build/benchmarks/$bench" "${project[@]}" --runs "$runs" "${extra[@]}" | sed "s/^/$bench /"; then
    echo "$bench failed" >&2
    status=1
  fi
done

if command -v xmllint > /dev/null && [ -s "$xml" ]; then
  times=()
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    xmllint --noout "$xml"
    times+=($(( ($(date +%s%N) - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v n="$runs" '
    { t[NR] = $1 / 1000 }
    END { m = n % 2 ? t[(n + 1) / 2] : (t[n / 2] + t[n / 2 + 1]) / 2
          printf "xmllint step xmllint_noout median_ms %.2f min_ms %.2f runs %d\n", m, t[1], n }'
fi
exit $status
