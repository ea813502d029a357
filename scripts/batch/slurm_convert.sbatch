#!/bin/sh
# sbatch --array=0-(N-1) [--cpus-per-task=C] slurm_convert.sbatch LIST OUT_DIR FORMAT
#
# A Slurm array job: task K of N converts the lines K, K+N, K+2N... of LIST
# (one path a line) with one tolvane-cli call, as many files at a time as it
# has CPUs, and writes OUT_DIR/reports/task-K.csv. When every task is done,
# join the reports:
#   sbatch --dependency=afterany:JOBID --wrap \
#     "scripts/batch/merge_reports.sh OUT_DIR/reports/task-*.csv > report.csv"
# LIST's paths and OUT_DIR must be on a file system every node sees.
#SBATCH --job-name=tolvane-convert
#SBATCH --output=tolvane-convert-%A_%a.log
set -eu
list=$1 out=$2 format=$3
tool=${TOLVANE_CLI:-tolvane-cli}
task=${SLURM_ARRAY_TASK_ID:?run this with sbatch --array}
tasks=${SLURM_ARRAY_TASK_COUNT:-1}
jobs=${SLURM_CPUS_PER_TASK:-1}
mkdir -p "$out/reports"
mine="$out/reports/task-$task.list"
awk -v k="$task" -v n="$tasks" '(NR - 1) % n == k' "$list" > "$mine"
if [ ! -s "$mine" ]; then
  printf 'input,output,status,reason,cells,seconds\n' > "$out/reports/task-$task.csv"
  rm -f "$mine"
  exit 0
fi
# The task's files as the call's arguments (spaces and all), in one call
# so that the task has one report.
set --
while IFS= read -r file; do set -- "$@" "$file"; done < "$mine"
rm -f "$mine"
status=0
"$tool" convert "$@" --out-dir "$out" --format "$format" --jobs "$jobs" --quiet \
  --report "$out/reports/task-$task.csv" || status=1
exit "$status"
