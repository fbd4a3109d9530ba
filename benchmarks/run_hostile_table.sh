#!/bin/bash
# Runs the table of bench_hostile_files: every kind at every size in every
# form through every step a user takes, each cell (a kind, a size, a form)
# in a process of its own pinned to one core, and prints the table.
#   benchmarks/run_hostile_table.sh [--build DIR] [--cores 2,3] [--limit S]
#       [--kinds A,B,...] [--scales 1,4,16] [--forms writer,loose] [--out DIR]
#   benchmarks/run_hostile_table.sh --table DIR
# DIR is the build folder configured with -DARDVIN_BENCHMARKS=ON (default:
# build-release, then build). --cores names the cores to use, one cell on
# each at a time (default: the last core); --limit the seconds of processor
# time a step may take (default 60; a cell is stopped after six times it of
# passing time): a step still running then is stopped, reported as "hung" (a
# crash as "crash"), and the cell taken again without that step, so that the
# steps after it are measured too; the larger sizes leave it out from the
# start (a hang or crash of the open ends the kind). --out keeps each cell's
# lines in DIR (default: a temporary folder); --table prints the table of
# such a folder again. Each row is a kind, a form and a step; its columns the processor
# time in ms at each size, the growth of the time (x4/x1 and x16/x1: a
# linear step gives 4 and 16), and the peak memory in MiB during the step
# at each size. A time over 2 s or a peak over 1 GiB is marked with "!";
# "r" follows a step that refused (a box), "-" stands for a step not taken;
# a step that no size took (Update Netlist of a project without a board) has
# no row.
# The cells over either bound are listed again after the table.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=""
cores=""
limit=60
kinds=""
scales="1,4,16"
forms="writer,loose"
out=""
table_only=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --limit) limit=$2; shift 2 ;;
    --kinds) kinds=$2; shift 2 ;;
    --scales) scales=$2; shift 2 ;;
    --forms) forms=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --table) table_only=$2; shift 2 ;;
    -h|--help) sed -n '2,24p' "$0"; exit 0 ;;
    *) echo "run_hostile_table.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
done

# The table of the cells' lines in the folder.
print_table() {
  cat "$1"/*.out 2>/dev/null | awk -v scales="$scales" '
    function time_text(key,   t, s) {
      if (!(key in status)) return "-"
      s = status[key]
      if (s == "skipped") return "-"
      if (s == "hung" || s == "crash") return s
      t = sprintf("%.0f", cpu[key])
      if (cpu[key] > 2000) t = t "!"
      if (s == "refused") t = t "r"
      return t
    }
    function peak_text(key,   t) {
      if (!(key in status) || status[key] == "skipped") return "-"
      if (status[key] == "hung" || status[key] == "crash") return "?"
      t = sprintf("%.0f", peak[key])
      if (peak[key] > 1024) t = t "!"
      return t
    }
    function taken(key) { return (key in status) && (status[key] == "ok" || status[key] == "refused") }
    function ratio(a, b) {
      if (!taken(a) || !taken(b) || cpu[a] < 1) return "-"
      return sprintf("%.1f", cpu[b] / cpu[a])
    }
    # A row: a kind and a form; its steps in the order they ran.
    function note_row(kind, form, step,   row) {
      row = kind " " form
      if (!(row in seen)) { seen[row] = 1; rows[++nrows] = row }
      if (!((row, step) in stepseen)) { stepseen[row, step] = 1; steps[row, ++nsteps[row]] = step }
    }
    BEGIN { ns = split(scales, sc, ",") }
    $1 == "cell" {
      # cell KIND xSCALE FORM STEP STATUS cpu_ms C wall_ms W peak_mib M
      note_row($2, $4, $5)
      key = $2 SUBSEP $3 SUBSEP $4 SUBSEP $5
      status[key] = $6; cpu[key] = $8; peak[key] = $12
      if (!(key in named)) { named[key] = $2 " " $3 " " $4 " " $5; keys[++nkeys] = key }
    }
    $1 == "hung" || $1 == "crash" {
      # hung|crash KIND xSCALE FORM STEP WHY
      note_row($2, $4, $5)
      key = $2 SUBSEP $3 SUBSEP $4 SUBSEP $5
      status[key] = $1; why[key] = $6
      if (!(key in named)) { named[key] = $2 " " $3 " " $4 " " $5; keys[++nkeys] = key }
    }
    END {
      printf "%-34s %-6s %-8s", "kind", "form", "step"
      for (i = 1; i <= ns; ++i) printf " %9s", "x" sc[i] " ms"
      for (i = 2; i <= ns; ++i) printf " %7s", "x" sc[i] "/x" sc[1]
      for (i = 1; i <= ns; ++i) printf " %8s", "x" sc[i] " MiB"
      printf "\n"
      for (r = 1; r <= nrows; ++r) {
        split(rows[r], part, " ")
        for (s = 1; s <= nsteps[rows[r]]; ++s) {
          st = steps[rows[r], s]
          # A step no size took (no board, nothing opened) has no row.
          any = 0
          for (i = 1; i <= ns; ++i) {
            key = part[1] SUBSEP "x" sc[i] SUBSEP part[2] SUBSEP st
            if ((key in status) && status[key] != "skipped") any = 1
          }
          if (!any) continue
          printf "%-34s %-6s %-8s", part[1], part[2], st
          for (i = 1; i <= ns; ++i) printf " %9s", time_text(part[1] SUBSEP "x" sc[i] SUBSEP part[2] SUBSEP st)
          for (i = 2; i <= ns; ++i)
            printf " %7s", ratio(part[1] SUBSEP "x" sc[1] SUBSEP part[2] SUBSEP st, part[1] SUBSEP "x" sc[i] SUBSEP part[2] SUBSEP st)
          for (i = 1; i <= ns; ++i) printf " %8s", peak_text(part[1] SUBSEP "x" sc[i] SUBSEP part[2] SUBSEP st)
          printf "\n"
        }
      }
      for (i = 1; i <= nkeys; ++i) {
        key = keys[i]
        if (status[key] == "hung" || status[key] == "crash")
          over[++nover] = sprintf("%13s %19s  %s", status[key], why[key], named[key])
        else if (taken(key) && (cpu[key] > 2000 || peak[key] > 1024))
          over[++nover] = sprintf("%10.0f ms %7.0f MiB  %s", cpu[key], peak[key], named[key])
      }
      printf "\n%d cells over 2 s or 1 GiB, hung or crashed:\n", nover
      for (i = 1; i <= nover; ++i) print over[i] | "sort -rn"
    }'
}

if [ -n "$table_only" ]; then
  print_table "$table_only"
  exit 0
fi

if [ -z "$build" ]; then
  for candidate in "$here/../build-release" "$here/../build"; do
    if [ -x "$candidate/benchmarks/bench_hostile_files" ]; then build=$candidate; break; fi
  done
fi
bench="$build/benchmarks/bench_hostile_files"
if [ -z "$build" ] || [ ! -x "$bench" ]; then
  echo "run_hostile_table.sh: bench_hostile_files is not built; configure with -DARDVIN_BENCHMARKS=ON and give --build DIR" >&2
  exit 2
fi
[ -n "$cores" ] || cores=$(( $(nproc) - 1 ))
if [ -z "$out" ]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi
mkdir -p "$out"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
[ -n "$kinds" ] || kinds=$("$bench" --list | awk '{ print $1 }' | paste -sd, -)
IFS=, read -r -a core_list <<< "$cores"

# One job: a kind in a form at every size, smallest first, each size a
# process of its own on the job's core. A step that hangs (or crashes) is
# reported, and the size is taken again without it, so that the steps after
# it are measured too; the larger sizes leave it out from the start. A hang
# or crash of the open ends the job.
run_job() {
  local kind=$1 form=$2 core=$3 scale log status step left_out="" done
  local file="$out/$kind.$form.out"
  : > "$file"
  for scale in ${scales//,/ }; do
    for step in ${left_out//,/ }; do
      echo "hung $kind x$scale $form $step at_a_smaller_size" >> "$file"
    done
    done=0
    while [ $done = 0 ]; do
      log="$out/$kind.$form.x$scale.log"
      set +e
      # The limit is the processor time of a step (a busy core stretches the
      # time that passes); six times it in passing time stops a cell that waits.
      timeout --signal=KILL "$((6 * limit))" taskset -c "$core" "$bench" --cell "$kind" "$scale" "$form" \
        --step-limit "$limit" ${left_out:+--leave-out "$left_out"} > "$log" 2> "$log.err"
      status=$?
      set -e
      grep -E '^(cell|#)' "$log" >> "$file" || true
      if [ $status = 0 ]; then
        done=1
        continue
      fi
      # The step that started and did not end.
      step=$(awk '$1 == "start" { s = $5 } $1 == "cell" { s = "" } END { print s }' "$log")
      [ -n "$step" ] || step=setup
      if [ $status = 137 ] || [ $status = 152 ]; then
        echo "hung $kind x$scale $form $step limit_${limit}s" >> "$file"
      else
        echo "crash $kind x$scale $form $step exit_$status" >> "$file"
      fi
      if [ "$step" = open ] || [ "$step" = setup ] || [[ ",$left_out," == *",$step,"* ]]; then
        return
      fi
      left_out=${left_out:+$left_out,}$step
    done
  done
}
export -f run_job
export out bench limit scales

echo "# $(date -u '+%Y-%m-%d %H:%M UTC'), load average $(cut -d' ' -f1-3 /proc/loadavg), cores $cores, limit ${limit}s"
for kind in ${kinds//,/ }; do
  for form in ${forms//,/ }; do
    echo "$kind $form"
  done
done | xargs -P "${#core_list[@]}" --process-slot-var=SLOT -L 1 bash -c \
  'cores=('"${core_list[*]}"'); run_job "$0" "$1" "${cores[$SLOT]}"'
print_table "$out"
