#!/bin/sh
# merge_reports.sh REPORT.csv... > ALL.csv
# Joins the CSV reports of several "tolvane-cli convert --report" runs (one
# per node or array task) into one: the header once, then every row.
set -eu
[ "$#" -ge 1 ] || { echo "usage: merge_reports.sh REPORT.csv... > ALL.csv" >&2; exit 1; }
first=1
for report in "$@"; do
  if [ "$first" = 1 ]; then cat "$report"; first=0; else tail -n +2 "$report"; fi
done
