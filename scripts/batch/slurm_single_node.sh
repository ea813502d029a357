#!/bin/sh
# slurm_single_node.sh start|stop SCRATCH
#
# A one-machine Slurm cluster (slurmctld and slurmd on this host, munge for
# authentication) for trying array-job scripts; needs root and the Debian
# packages slurm-wlm and munge. "start" writes SCRATCH/slurm.conf, starts
# the daemons and waits until the node is idle; it prints the line to
# export SLURM_CONF. "stop" ends the daemons by the process ids they wrote.
set -eu
[ "$#" -eq 2 ] || { echo "usage: slurm_single_node.sh start|stop SCRATCH" >&2; exit 1; }
action=$1
scratch=$(mkdir -p "$2" && cd "$2" && pwd)
conf="$scratch/slurm.conf"
host=$(hostname -s)

stop_pid_file() {
  if [ -s "$1" ]; then
    kill "$(cat "$1")" 2>/dev/null || true
    rm -f "$1"
  fi
}

case "$action" in
start)
  if ! [ -s /etc/munge/munge.key ]; then mungekey -c; fi
  mkdir -p /run/munge && chown munge:munge /run/munge
  if ! munge -n 2>/dev/null | unmunge >/dev/null 2>&1; then
    /usr/sbin/munged --force --pid-file="$scratch/munged.pid"
    touch "$scratch/munged.ours"
  fi
  memory=$(free -m | awk '/^Mem:/ { print int($7 * 0.8) }')
  mkdir -p "$scratch/state" "$scratch/spool"
  cat > "$conf" <<CONF
ClusterName=local
SlurmctldHost=$host
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
StateSaveLocation=$scratch/state
SlurmdSpoolDir=$scratch/spool
SlurmctldPidFile=$scratch/slurmctld.pid
SlurmdPidFile=$scratch/slurmd.pid
SlurmctldLogFile=$scratch/slurmctld.log
SlurmdLogFile=$scratch/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
MpiDefault=none
ReturnToService=2
NodeName=$host CPUs=$(nproc) RealMemory=$memory
PartitionName=debug Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
  export SLURM_CONF="$conf"
  slurmctld -f "$conf"
  slurmd -f "$conf"
  for _ in $(seq 1 60); do
    if sinfo -h -o %t 2>/dev/null | grep -q idle; then
      echo "export SLURM_CONF=$conf"
      exit 0
    fi
    sleep 1
  done
  echo "slurm_single_node.sh: the node did not become idle (see $scratch/*.log)" >&2
  exit 1
  ;;
stop)
  stop_pid_file "$scratch/slurmd.pid"
  stop_pid_file "$scratch/slurmctld.pid"
  if [ -e "$scratch/munged.ours" ]; then
    stop_pid_file "$scratch/munged.pid"
    rm -f "$scratch/munged.ours"
  fi
  ;;
*)
  echo "slurm_single_node.sh: start or stop, not \"$action\"" >&2
  exit 1
  ;;
esac
