#!/bin/bash
# Counts the instructions of the steps an ordinary board takes (open, first
# paint, Update Netlist, the insulation check, the Gerber and drill texts,
# both written, save) in two builds, each step in a callgrind run of its own
# that collects that step alone (ARDVIN_PROFILE_STEP), and prints each
# step's counts and their ratio, new over base:
#   benchmarks/compare_instructions.sh --base DIR --build DIR [--cores 2,3] [--out DIR] FILE...
# DIR are build folders of two trees configured with -DARDVIN_BENCHMARKS=ON
# (Release, as the figures of the README). Every step runs once (--runs 1)
# on every file, one run on each of the cores at a time (default: the last
# core). --out keeps the callgrind profiles (callgrind.<file>.<step>.<base|new>)
# for callgrind_annotate; --table DIR prints the counts of such a folder
# again (the files named as in the run).
set -euo pipefail

base=""
build=""
cores=""
out=""
table_only=""
files=()
while [ $# -gt 0 ]; do
  case "$1" in
    --base) base=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --table) table_only=$2; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) files+=("$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"); shift ;;
  esac
done
[ ${#files[@]} -gt 0 ] || { echo "compare_instructions.sh: name the project files to measure" >&2; exit 2; }
if [ -n "$table_only" ]; then
  out=$table_only
else
  for dir in "$base" "$build"; do
    if [ -z "$dir" ] || [ ! -x "$dir/benchmarks/bench_stored_files" ]; then
      echo "compare_instructions.sh: give --base and --build, two folders with the benchmarks built" >&2
      exit 2
    fi
  done
  [ -n "$cores" ] || cores=$(( $(nproc) - 1 ))
  if [ -z "$out" ]; then
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
  fi
  mkdir -p "$out"
  export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
  IFS=, read -r -a core_list <<< "$cores"
fi

# Each step: its name in the table, the benchmark, the step it times, and
# the benchmark's arguments beside --project and --runs.
steps="open bench_stored_files open --only,open
first_paint bench_canvas_repaint first_paint --first-paint-only
update_netlist bench_update_netlist update_netlist -
insulation_check bench_board_computations insulation_check_0.2mm --only,insulation_check_0.2mm
gerber_text bench_gerber_output gerber_layers_text -
drill_text bench_gerber_output drill_files_text -
gerber_and_drill bench_gerber_output gerber_and_drill -
save bench_stored_files save --only,save"

# One run: a file, a step, a build.
count_step() {
  local file=$1 name=$2 bench=$3 step=$4 args=$5 which=$6 core=$7 dir profile
  [ "$which" = base ] && dir=$base || dir=$build
  profile="$out/callgrind.$(basename "$file" .tvn).$name.$which"
  local extra=()
  [ "$args" = - ] || IFS=, read -r -a extra <<< "$args"
  ARDVIN_PROFILE_STEP=$step taskset -c "$core" valgrind --tool=callgrind --collect-atstart=no \
    --callgrind-out-file="$profile" "$dir/benchmarks/$bench" --project "$file" --runs 1 "${extra[@]}" \
    > "$profile.log" 2>&1 || echo "failed: $bench $step on $file ($which)" >&2
}
export -f count_step
export base build out

if [ -z "$table_only" ]; then
  for file in "${files[@]}"; do
    while read -r name bench step args; do
      for which in base new; do
        echo "$file $name $bench $step $args $which"
      done
    done <<< "$steps"
  done | xargs -P "${#core_list[@]}" --process-slot-var=SLOT -L 1 bash -c \
    'cores=('"${core_list[*]}"'); count_step "$0" "$1" "$2" "$3" "$4" "$5" "${cores[$SLOT]}"'
fi

# The collected instructions of a profile.
instructions() {
  awk '$1 == "summary:" || $1 == "totals:" { n = $2 } END { print n + 0 }' "$1" 2>/dev/null || echo 0
}
printf '%-24s %-18s %14s %14s %7s\n' file step base new ratio
for file in "${files[@]}"; do
  while read -r name bench step args; do
    stem="$out/callgrind.$(basename "$file" .tvn).$name"
    a=$(instructions "$stem.base")
    b=$(instructions "$stem.new")
    awk -v f="$(basename "$file")" -v s="$name" -v a="$a" -v b="$b" \
      'BEGIN { r = a > 0 ? sprintf("%.3f", b / a) : "-"; printf "%-24s %-18s %14.0f %14.0f %7s\n", f, s, a, b, r }'
  done <<< "$steps"
done
