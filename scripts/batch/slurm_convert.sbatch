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
status=0
# The file names go on the command line as they are (spaces and all), in
# one call so that the task has one report.
tr '\n' '\0' < "$mine" > "$mine.0"
OUT=$out FORMAT=$format JOBS=$jobs REPORT="$out/reports/task-$task.csv" \
  xargs -0 -a "$mine.0" sh -c \
  '"$0" convert "$@" --out-dir "$OUT" --format "$FORMAT" --jobs "$JOBS" --quiet --report "$REPORT"' \
  "$tool" || status=1
rm -f "$mine" "$mine.0"
exit "$status"
