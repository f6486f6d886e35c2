#!/bin/sh
# Runs a test program on an X server of its own with a window manager, as a
# player's desktop has them: Xvfb with a screen of the given size, and
# openbox (or the window manager named) managing its windows. What the
# desktop does to a window (minimise it, hand the focus on, bring it back)
# is done there by a real window manager, not stood in for by the program.
# Window managers differ: openbox minimises and brings back a window with
# the one it names as its owner (WM_TRANSIENT_FOR); icewm takes no notice
# of the link, and leaves the program to keep its windows together.
#
# Usage: on-x.sh [--wm=openbox|icewm] WIDTHxHEIGHT program [argument...]
#
# Ends as the program ends; with 77 (a skip to CTest) and a word why where
# Xvfb, the window manager or the tools the tests ask the desktop with
# (xprop, xdotool) are not installed. Both are stopped before it ends,
# however the program ends, and nothing is written outside the test's work
# folder. The program is told which window manager it runs under in
# QUORVEX_TEST_WM.
set -u
wm=openbox
case ${1:-} in
  --wm=openbox | --wm=icewm) wm=${1#--wm=}; shift ;;
  --wm=*) echo "on-x.sh: unknown window manager ${1#--wm=} (openbox or icewm)" >&2; exit 2 ;;
esac
size=$1
shift

for tool in Xvfb "$wm" xprop xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/setup.sh installs it); this test needs an X server with a window manager" >&2
    exit 77
  fi
done

work=${QUORVEX_TEST_WORKDIR:-${TMPDIR:-/tmp}}
mkdir -p "$work" || exit 1
scratch=$(mktemp -d "$work/on-x.XXXXXX") || exit 1
xpid=
wmpid=
stop() {
  [ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  [ -n "$wmpid" ] && wait "$wmpid" 2>/dev/null
  [ -n "$xpid" ] && wait "$xpid" 2>/dev/null
  rm -rf "$scratch"
}
trap stop EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# The server picks a display no other server uses and writes its number
# once it takes connections.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xpid=$!
i=0
while [ ! -s "$scratch/display" ]; do
  if ! kill -0 "$xpid" 2>/dev/null || [ $i -ge 200 ]; then
    echo "The X server did not start:" >&2
    cat "$scratch/xvfb.log" >&2
    exit 1
  fi
  sleep 0.05
  i=$((i + 1))
done
DISPLAY=:$(tr -d '\n' <"$scratch/display")
export DISPLAY

# The window manager keeps its settings and cache in the scratch folder.
case $wm in
  openbox)
    XDG_CONFIG_HOME=$scratch XDG_CACHE_HOME=$scratch openbox --sm-disable 2>"$scratch/wm.log" &
    ;;
  icewm)
    # Its own task bar along the bottom edge, as a player has it; no
    # session manager, no sounds, no background.
    mkdir -p "$scratch/icewm"
    HOME=$scratch XDG_CONFIG_HOME=$scratch ICEWM_PRIVCFG=$scratch/icewm icewm 2>"$scratch/wm.log" &
    ;;
esac
wmpid=$!

# Up once it names itself on the root window.
i=0
while ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  if ! kill -0 "$wmpid" 2>/dev/null || [ $i -ge 200 ]; then
    echo "The window manager did not start:" >&2
    cat "$scratch/wm.log" >&2
    exit 1
  fi
  sleep 0.05
  i=$((i + 1))
done

QUORVEX_TEST_WM=$wm QT_QPA_PLATFORM=xcb "$@"
status=$?
exit $status
