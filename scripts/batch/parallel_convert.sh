#!/bin/sh
# parallel_convert.sh LIST OUT_DIR FORMAT REPORT.csv [HOSTS]
#
# Converts every file named in LIST (one path a line) with GNU parallel,
# spread over HOSTS (a --sshlogin list such as "8/node1,8/node2"; ":" or
# nothing is this machine). Each host runs one tolvane-cli call per chunk of
# files, converting as many at a time as it has cores, and writes a report of
# its own; the reports are joined into REPORT.csv at the end. LIST's paths and
# OUT_DIR must be the same on every host (a shared file system).
#
# Exit status: 0 when every file was converted or skipped, else 1.
set -eu
[ "$#" -ge 4 ] || { echo "usage: parallel_convert.sh LIST OUT_DIR FORMAT REPORT.csv [HOSTS]" >&2; exit 1; }
list=$1 out=$2 format=$3 report=$4 hosts=${5:-:}
tool=${TOLVANE_CLI:-tolvane-cli}
chunk=${TOLVANE_CHUNK:-50}
parts="$out/.reports.$$"
mkdir -p "$out" "$parts"
status=0
# One job per chunk of files and host; {#} numbers the chunk's report.
parallel --will-cite --sshlogin "$hosts" --jobs 1 -N "$chunk" --arg-file "$list" \
  "$tool" convert {} --out-dir "$out" --format "$format" --quiet \
  --report "$parts/part-{#}.csv" || status=1
sh "$(dirname "$0")/merge_reports.sh" "$parts"/part-*.csv > "$report"
rm -rf "$parts"
exit "$status"
