#!/bin/bash
# Runs every benchmark and prints their lines, each after the benchmark's
# name:
#   benchmarks/run_all.sh [--build DIR] [--runs N] [--seed N] [--scale S] [--ground-by-planes]
#   benchmarks/run_all.sh [--build DIR] [--runs N] FILE [FILE_4X]
#   benchmarks/run_all.sh [--build DIR] [--runs N] --built-in
# DIR is the build folder configured with -DARDVIN_BENCHMARKS=ON (default:
# build-release, then build). Without FILE the dense board of the seed
# (default 1) is made at the scale S (default 1) and at four times it with
# DIR's make_dense_board, and every benchmark measures both: each line of the
# board at S ends with "ratio_4x R", the step's median time (or peak memory)
# at four times the size over its median at S, so that growth that is not
# linear shows; --ground-by-planes makes both with the ground net left to
# its planes (make_dense_board --ground-by-planes). With FILE and FILE_4X
# the two files are compared so; with FILE alone it is measured without a
# ratio; --built-in measures every benchmark's built-in board. Where
# xmllint is installed, the time of `xmllint --noout` on the file's XML
# text follows as the step xmllint_noout, to compare with the step read of
# bench_stored_files. Run it on one core for figures of one core, e.g.
# taskset -c CORE benchmarks/run_all.sh, CORE a core that other work leaves
# alone. The benchmarks' messages go to standard error.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=""
runs=5
seed=1
scale=1
built_in=0
planes=()
files=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --scale) scale=$2; shift 2 ;;
    --built-in) built_in=1; shift ;;
    --ground-by-planes) planes=(--ground-by-planes); shift ;;
    -h|--help) sed -n '2,21p' "$0"; exit 0 ;;
    *) files+=("$1"); shift ;;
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
if [ ${#files[@]} -gt 2 ] || { [ $built_in = 1 ] && [ ${#files[@]} -gt 0 ]; }; then
  echo "run_all.sh: give --built-in, one or two files, or none (the dense board); see --help" >&2
  exit 2
fi
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "# $(date -u '+%Y-%m-%d %H:%M UTC'), load average $(cut -d' ' -f1-3 /proc/loadavg)"
described="built-in boards"
if [ $built_in = 0 ] && [ ${#files[@]} = 0 ]; then
  maker="$build/tools/make_dense_board"
  if [ ! -x "$maker" ]; then
    echo "run_all.sh: $maker is not built (cmake --build $build --target make_dense_board)" >&2
    exit 2
  fi
  big=$(awk -v s="$scale" 'BEGIN { printf "%g", 4 * s }')
  "$maker" --seed "$seed" --scale "$scale" "${planes[@]}" --out "$work/dense.tvn" | sed 's/^/# /'
  "$maker" --seed "$seed" --scale "$big" "${planes[@]}" --out "$work/dense_4x.tvn" | sed 's/^/# /'
  files=("$work/dense.tvn" "$work/dense_4x.tvn")
  described="dense board, seed $seed, scale $scale and $big${planes:+, ground by planes}"
fi
for file in "${files[@]}"; do
  [ -f "$file" ] || { echo "run_all.sh: no such file: $file" >&2; exit 2; }
done
[ ${#files[@]} -gt 0 ] && [ "$described" = "built-in boards" ] && described="${files[*]}"
echo "# measured: $described"

# Appends "ratio_4x R" to the step and peak lines of the first output, from
# the line of the same name in the second; the second's notes follow as "# 4x".
join_ratios() {
  awk '
    FNR == NR {
      if ($1 == "step") big[$2] = $4
      else if ($1 == "peak_rss_mib") big["peak_rss_mib"] = $2
      else if ($1 == "#") notes[++n] = $0
      next
    }
    $1 == "step" && ($2 in big) {
      if ($4 > 0) printf "%s ratio_4x %.2f\n", $0, big[$2] / $4
      else printf "%s ratio_4x -\n", $0
      next
    }
    $1 == "peak_rss_mib" && ("peak_rss_mib" in big) && $2 > 0 {
      printf "%s ratio_4x %.2f\n", $0, big["peak_rss_mib"] / $2; next
    }
    { print }
    END { for (i = 1; i <= n; ++i) { sub(/^# /, "# 4x ", notes[i]); print notes[i] } }
  ' "$2" "$1"
}

status=0
for bench in bench_stored_files bench_canvas_repaint bench_board_computations bench_routing \
    bench_select_delete_undo bench_update_netlist bench_gerber_output bench_print_pdf bench_xml_editor; do
  if [ ${#files[@]} = 0 ]; then
    if ! "$build/benchmarks/$bench" --runs "$runs" > "$work/out"; then
      echo "$bench failed" >&2
      status=1
    fi
    sed "s/^/$bench /" "$work/out"
    continue
  fi
  for i in "${!files[@]}"; do
    extra=()
    [ "$bench" = bench_stored_files ] && extra=(--xml-out "$work/text_$i.xml")
    project=(--project "$(cd "$(dirname "${files[$i]}")" && pwd)/$(basename "${files[$i]}")")
    if ! "$build/benchmarks/$bench" "${project[@]}" --runs "$runs" "${extra[@]}" > "$work/out_$i"; then
      echo "$bench failed on ${files[$i]}" >&2
      status=1
    fi
  done
  if [ ${#files[@]} = 2 ]; then
    join_ratios "$work/out_0" "$work/out_1" | sed "s/^/$bench /"
  else
    sed "s/^/$bench /" "$work/out_0"
  fi
done

# The median and least time of `xmllint --noout` on a text, as a step line.
time_xmllint() {
  local times=()
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    xmllint --noout "$1"
    times+=($(( ($(date +%s%N) - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v n="$runs" '
    { t[NR] = $1 / 1000 }
    END { m = n % 2 ? t[(n + 1) / 2] : (t[n / 2] + t[n / 2 + 1]) / 2
          printf "step xmllint_noout median_ms %.2f min_ms %.2f runs %d\n", m, t[1], n }'
}
if command -v xmllint > /dev/null && [ -s "$work/text_0.xml" ]; then
  time_xmllint "$work/text_0.xml" > "$work/xml_0"
  if [ -s "$work/text_1.xml" ]; then
    time_xmllint "$work/text_1.xml" > "$work/xml_1"
    join_ratios "$work/xml_0" "$work/xml_1" | sed 's/^/xmllint /'
  else
    sed 's/^/xmllint /' "$work/xml_0"
  fi
fi
exit $status
