#!/usr/bin/env bash
# Installs what is missing from Debian's packages, then configures and builds.
# Usage: scripts/setup.sh [build-dir]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build}

packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools
          libgl-dev libxkbcommon-dev libsqlite3-dev
          fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra
          dosfstools fusefat
          libxcb1-dev xvfb openbox icewm xdotool x11-utils)

# On a fresh machine another apt-get or dpkg often runs at first (unattended
# upgrades): while it holds the package system's locks, a package it is
# installing reads as missing, and apt-get stops at once. Wait for it to end,
# saying so, for at most QUORVEX_APT_WAIT seconds (10 minutes by default).
apt_wait=${QUORVEX_APT_WAIT:-600}
apt_deadline=$(( SECONDS + apt_wait ))
apt_locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock
           /var/lib/apt/lists/lock /var/cache/apt/archives/lock)
# Other lock files to wait on in their place (separated by colons, as in
# PATH), and another pause between looks: for the test of the wait.
if [ -n "${QUORVEX_APT_LOCKS:-}" ]; then
  IFS=: read -r -a apt_locks <<<"$QUORVEX_APT_LOCKS"
fi
apt_pause=${QUORVEX_APT_PAUSE:-3}

# Prints "<pid> <lock file>" of a process holding one of the locks, if any.
# apt and dpkg lock with fcntl(), listed in /proc/locks by device and inode:
# reading it needs no root.
apt_lock_holder() {
  local file dev ino key pid
  [ -r /proc/locks ] || return 1
  for file in "${apt_locks[@]}"; do
    [ -e "$file" ] || continue
    read -r dev ino < <(stat -L -c '%d %i' "$file") || continue
    key=$(printf '%02x:%02x:%s' $(( (dev >> 8) & 0xfff )) $(( (dev & 0xff) | ((dev >> 12) & 0xfff00) )) "$ino")
    pid=$(awk -v key="$key" '$2 != "->" && $6 == key { print $5; exit }' /proc/locks)
    if [ -n "$pid" ]; then
      echo "$pid $file"
      return 0
    fi
  done
  return 1
}

wait_for_apt() {
  local holder pid file name said=""
  while holder=$(apt_lock_holder); do
    read -r pid file <<<"$holder"
    name=$(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | sed 's/ $//' || true)
    if [ "$SECONDS" -ge "$apt_deadline" ]; then
      echo "Another package manager still holds $file after ${apt_wait} s (process $pid: ${name:-gone}); giving up." >&2
      echo "Let it finish (or stop it), then run this again." >&2
      exit 1
    fi
    if [ -z "$said" ]; then
      echo "Another package manager is at work (process $pid: ${name:-?}, holding $file);" \
           "waiting for it to finish, for at most $(( apt_deadline - SECONDS )) s..."
      said=1
    fi
    sleep "$apt_pause"
  done
  [ -z "$said" ] || echo "The package manager is free again; going on."
}

# Read by another script (the test of the wait), it stops here.
if [ "${BASH_SOURCE[0]}" != "$0" ]; then
  return 0
fi

wait_for_apt
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Run as root or install sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo=sudo
  fi
  # Another apt-get may yet start between a look and ours: apt-get install
  # waits for the dpkg lock itself for what is left of the time, and a step
  # that failed on a lock (apt-get update does not wait for its own) is tried
  # again once the lock is free.
  apt_run() {
    local err
    err=$(mktemp)
    until $sudo env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout=$(( apt_deadline > SECONDS ? apt_deadline - SECONDS : 1 )) "$@" 2>"$err"; do
      cat "$err" >&2
      if [ "$SECONDS" -ge "$apt_deadline" ] ||
         ! grep -q -e 'Could not get lock' -e 'Unable to lock' -e 'Unable to acquire the dpkg' "$err"; then
        rm -f "$err"
        exit 1
      fi
      sleep 1
      wait_for_apt
    done
    cat "$err" >&2
    rm -f "$err"
  }
  wait_for_apt
  apt_run update -qq
  apt_run install -y -qq "${missing[@]}"
fi

# Ninja builds what changed and no more: a step whose outputs come out as they
# were (a tool rebuilt, the data it writes the same) stops there. A build
# folder made earlier with another generator is configured anew.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)"
