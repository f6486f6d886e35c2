#!/usr/bin/env bash
# Writes cmake/startup-order.ld: the functions of our own a start runs, up to
# its usable window, so that the linker lays them out side by side at the
# head of the program's code.
#
# Why: the kernel maps a program's code in runs of pages around each page it
# is asked for, so a start that calls some 380 functions spread over 1.2 MB
# of code keeps nearly all of it resident. Side by side they take about
# 250 KB, and the parts of SQLite a start runs about 800 KB (1.2 MB of the
# shared library). A list that has gone stale costs only memory: a function
# missing from it stays where the compiler put it, and a name no longer
# built matches nothing. bench_startup shows what the start keeps.
#
# Run it after a change that alters what the start calls (the main window,
# the catalogue load, the card, the settings read), with valgrind installed:
#   scripts/startup-order.sh [build-dir]     (default: build)
# It builds bench_startup, starts it once under callgrind on the offscreen
# platform and once on the X server when DISPLAY is set, and keeps every
# function of the program that either start ran. KEEP_SCRATCH=1 keeps its
# scratch folder (the callgrind files) for a look.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out=$here/cmake/startup-order.ld

command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
cmake --build "$build" --target bench_startup >/dev/null
program=$build/bin/bench_startup

scratch=$(mktemp -d)
trap '[ -n "${KEEP_SCRATCH:-}" ] || rm -rf "$scratch"' EXIT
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

# Callgrind names a function in full the first time and by number after:
# "fn=(3) name", then "fn=(3)". Every function a start ran is named on a
# "fn=" line; those the program defines are its own (callgrind may not tell
# which object code laid out this way belongs to, so the program's symbol
# table decides). A constructor or destructor is reported by its
# complete-object name (C1, D1) while the compiler emits the code under the
# base-object name (C2, D2): list both. The C run time's entry, main() and
# the static initialisers come first, taken whole.
awk '
  /^c?fn=/ {
    id = $0; sub(/^c?fn=\(/, "", id); sub(/\).*$/, "", id)
    name = $0; sub(/^c?fn=\([0-9]+\) ?/, "", name)
    if (name != "") functions[id] = name
    if ($0 ~ /^fn=/) {
      name = functions[id]
      sub(/\047[0-9]+$/, "", name)
      print name
      base = name; if (sub(/C1E/, "C2E", base)) print base
      base = name; if (sub(/D1E/, "D2E", base)) print base
    }
  }
' "$scratch"/*.out | LC_ALL=C sort -u >"$scratch/ran"
nm --defined-only "$program" | awk '$2 ~ /^[tTwW]$/ { print $3 }' | LC_ALL=C sort -u >"$scratch/defined"
LC_ALL=C comm -12 "$scratch/ran" "$scratch/defined" |
  grep -v -e '^main$' -e '^_GLOBAL__sub_I' -e '\.cold$' -e '^_start$' >"$scratch/functions" || true

# SQLite comes from its static library as a whole object file a part, not a
# function a section: the parts that hold a function the start ran are laid
# out together too, those with the most such functions first.
archive=$(sed -n 's/^QV_SQLITE3_ARCHIVE:FILEPATH=//p' "$build/CMakeCache.txt")
: >"$scratch/members"
if [ -f "$archive" ]; then
  nm -A --defined-only "$archive" 2>/dev/null | awk '$2 ~ /^[tT]$/ { split($1, p, ":"); print $3, p[2] }' |
    LC_ALL=C sort -k1,1 >"$scratch/archived"
  LC_ALL=C join "$scratch/archived" "$scratch/functions" | awk '{ print $2 }' |
    LC_ALL=C sort | uniq -c | LC_ALL=C sort -k1,1nr -k2,2 | awk -v lib="$(basename "$archive")" '{ print "*" lib ":" $2 }' \
    >"$scratch/members"
  # Its functions have no sections of their own to name.
  awk '{ print $1 }' "$scratch/archived" | LC_ALL=C sort -u | LC_ALL=C comm -23 "$scratch/functions" - >"$scratch/ours"
  mv "$scratch/ours" "$scratch/functions"
fi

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
  sed 's/.*/    &(.text .text.*)/' "$scratch/members"
  echo "  }"
  echo "}"
  echo "INSERT BEFORE .text;"
  echo ""
  echo "/* The carried files (the resources) after the program's own constants:"
  echo "   a start hands their pages back to the kernel once it has read them,"
  echo "   and a constant read later beside them would bring back a run of"
  echo "   their pages. */"
  echo "SECTIONS"
  echo "{"
  echo "  .rodata.carried :"
  echo "  {"
  echo "    *qrc_*.o(.rodata .rodata.*)"
  echo "  }"
  echo "}"
  echo "INSERT AFTER .rodata;"
} >"$out"
echo "$(wc -l <"$scratch/functions") functions and $(wc -l <"$scratch/members") parts of SQLite in $out"
