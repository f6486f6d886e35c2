#!/usr/bin/env bash
# Writes cmake/startup-order.ld: the functions of our own a start runs, up to
# its usable window, so that the linker lays them out side by side at the
# head of the program's code.
#
# Why: the kernel maps a program's code in runs of pages around each page it
# is asked for, so a start that calls some 350 functions spread over 1.2 MB
# of code keeps nearly all of it resident. Side by side they take about
# 240 KB. A list that has gone stale costs only memory: a function missing
# from it stays where the compiler put it, and a name no longer built
# matches nothing.
#
# Run it after a change that alters what the start calls (the main window,
# the catalogue load, the card, the settings read), with valgrind installed:
#   scripts/startup-order.sh [build-dir]     (default: build)
# It builds bench_startup, starts it once under callgrind on the offscreen
# platform and once on the X server when DISPLAY is set, and keeps every
# function of the program that either start ran.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out=$here/cmake/startup-order.ld

command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
cmake --build "$build" --target bench_startup >/dev/null
program=$build/bin/bench_startup

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QUORVEX_REGISTRY=$scratch/registry.db
export QUORVEX_INSTANCE_NAME=startup-order-$$
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QUORVEX_APPDIR
"$program" --prepare "$scratch" >/dev/null

platforms=(offscreen)
[ -n "${DISPLAY:-}" ] && platforms+=(xcb)
for platform in "${platforms[@]}"; do
  # The first start writes what a start writes once (sample squads); the
  # second is every later start, the one that counts.
  QT_QPA_PLATFORM=$platform "$program" --child program >/dev/null
  QT_QPA_PLATFORM=$platform valgrind -q --tool=callgrind --demangle=no \
    --callgrind-out-file="$scratch/$platform.out" "$program" --child program >/dev/null
done

# Callgrind names an object and a function in full the first time and by
# number after: "ob=(3) /path", then "ob=(3)". The functions are those named
# while the current object is the program. A constructor or destructor is
# reported by its complete-object name (C1, D1) while the compiler emits the
# code under the base-object name (C2, D2): list both. The C run time's
# entry, main() and the static initialisers come first, taken whole.
awk -v program="$program" '
  function named(line,    id, rest) {
    id = line; sub(/^[a-z]+=\(/, "", id); sub(/\).*$/, "", id)
    rest = line; sub(/^[a-z]+=\([0-9]+\) ?/, "", rest)
    return id SUBSEP rest
  }
  /^c?ob=/ {
    split(named($0), p, SUBSEP)
    if (p[2] != "") objects[p[1]] = p[2]
    if ($0 ~ /^ob=/) current = objects[p[1]]
    next
  }
  /^c?fn=/ {
    split(named($0), p, SUBSEP)
    if (p[2] != "") functions[p[1]] = p[2]
    if ($0 ~ /^fn=/ && current == program) {
      name = functions[p[1]]
      sub(/\047[0-9]+$/, "", name)
      if (name ~ /^[A-Za-z_][A-Za-z0-9_.$]*$/ && name != "main" && name !~ /^_GLOBAL__sub_I/ && name !~ /\.cold$/) {
        print name
        base = name; if (sub(/C1E/, "C2E", base)) print base
        base = name; if (sub(/D1E/, "D2E", base)) print base
      }
    }
  }
' "$scratch"/*.out | LC_ALL=C sort -u >"$scratch/functions"

{
  echo "/* The functions a start runs, first in the program's code. Written by"
  echo "   scripts/startup-order.sh; see there why, and when to write it again. */"
  echo "SECTIONS"
  echo "{"
  echo "  .text.startup_order :"
  echo "  {"
  echo "    *crt1.o(.text .text.*)"
  echo "    *crtbegin*.o(.text .text.*)"
  echo "    *(.text.startup .text.startup.*)"
  sed 's/.*/    *(.text.&)/' "$scratch/functions"
  echo "  }"
  echo "}"
  echo "INSERT BEFORE .text;"
} >"$out"
echo "$(wc -l <"$scratch/functions") functions in $out"
