#!/usr/bin/env bash
# Times a clean build and the whole test run on two cores, as a developer's
# or CI's small machine sees them: a fresh build folder, no compiler cache,
# the build and the tests pinned to two CPUs (taskset) with two jobs each.
# Prints the build's and the tests' wall-clock and CPU seconds (user+sys),
# the number of programs built, the build folder's size on disk and the
# machine's load average before each step (the machine may be shared).
#
# The build is the README's: scripts/setup.sh (which builds with as many jobs
# as it may use CPUs, so two here), then CTest as scripts/test.sh runs it
# (two tests a CPU).
#
# Usage: scripts/time-build.sh [build-dir]   (default: a new folder in /tmp)
# Set QUORVEX_TIME_CPUS (default 0,1) to pin to other CPUs.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$(mktemp -d /tmp/quorvex-time-build.XXXXXX)}
cpus=${QUORVEX_TIME_CPUS:-0,1}
jobs=$(taskset -c "$cpus" nproc)

rm -rf "$build"
mkdir -p "$build"
export CCACHE_DISABLE=1
export QT_QPA_PLATFORM=offscreen

load() { cut -d' ' -f1-3 /proc/loadavg; }

# Runs "$@" pinned to the chosen CPUs and prints "<wall> <user+sys>" seconds.
timed() {
  local out
  out=$(mktemp)
  TIMEFORMAT='%R %U %S'
  { time taskset -c "$cpus" "$@" >"$out.log" 2>&1; } 2>"$out" || {
    tail -n 40 "$out.log" >&2
    echo "failed: $*" >&2
    rm -f "$out" "$out.log"
    exit 1
  }
  awk '{ printf "%.1f %.1f\n", $1, $2 + $3 }' "$out"
  rm -f "$out" "$out.log"
}

echo "build folder: $build"
echo "cpus: $cpus, jobs: $jobs"

load_build=$(load)
result=$(timed "$here/scripts/setup.sh" "$build")
read -r build_wall build_cpu <<<"$result"
load_test=$(load)
result=$(cd "$build" && timed ctest -j"$(( jobs * 2 ))" --output-on-failure)
read -r test_wall test_cpu <<<"$result"
load_end=$(load)

kinds=$(find "$build" -path "$build/CMakeFiles" -prune -o -type f -perm -u+x -print0 | xargs -0 -r file -b)
programs=$(grep -c '^ELF.*executable' <<<"$kinds" || true)
libraries=$(grep -c '^ELF.*shared object' <<<"$kinds" || true)
size=$(du -sm "$build" | cut -f1)

printf 'build:     %8.1f s wall %8.1f s cpu   (load %s)\n' "$build_wall" "$build_cpu" "$load_build"
printf 'tests:     %8.1f s wall %8.1f s cpu   (load %s)\n' "$test_wall" "$test_cpu" "$load_test"
printf 'load at the end: %s\n' "$load_end"
awk -v b="$build_wall" -v t="$test_wall" 'BEGIN { printf "total:     %8.1f s wall\n", b + t }'
printf 'programs:  %d (and %d shared libraries)\n' "$programs" "$libraries"
printf 'on disk:   %d MB\n' "$size"
