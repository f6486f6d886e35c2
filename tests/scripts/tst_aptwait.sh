#!/usr/bin/env bash
# The set-up's wait for another package manager: while a lock it waits on is
# held, it names the holder and the lock and waits; it goes on, saying so,
# once the lock is free; and it gives up with a message when the time it may
# wait is over. The lock is one of the test's own, held with flock as a
# package manager holds its own.
# Usage: tst_aptwait.sh SETUP_SCRIPT
set -euo pipefail
setup=$1
work=$(mktemp -d)
holder=""
cleanup() {
  [ -z "$holder" ] || kill "$holder" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for f in "$work"/out*; do [ -e "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done
  exit 1
}

# Waits until the file holds the text; fails when the process it comes from
# ended without writing it.
wait_for_text() {
  local file=$1 text=$2 pid=$3
  until grep -qF -- "$text" "$file" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || grep -qF -- "$text" "$file" 2>/dev/null || fail "no \"$text\" in $file"
    sleep 0.05
  done
}

lock="$work/a lock-frontend"
: >"$lock"
mkfifo "$work/release"
# The holder takes the lock, says so, and keeps it until told to let go.
flock "$lock" sh -c 'echo held >"$1/held"; read -r _ <"$1/release"' sh "$work" &
holder=$!
until [ -e "$work/held" ]; do
  kill -0 "$holder" 2>/dev/null || fail "the lock could not be taken"
  sleep 0.05
done

run_wait() {
  QUORVEX_APT_LOCKS="$lock" QUORVEX_APT_PAUSE=0.05 QUORVEX_APT_WAIT=$1 \
    bash -c 'source "$1" && wait_for_apt && echo "went on"' sh "$setup"
}

# 1. No time left: it gives up, naming the lock and its holder.
set +e
run_wait 0 >"$work/out-given-up" 2>&1
code=$?
set -e
[ "$code" -eq 1 ] || fail "a wait past its time ended with $code, not 1"
grep -qF "Another package manager still holds $lock after 0 s (process $holder: flock" "$work/out-given-up" ||
  fail "the message does not name the lock and its holder"
grep -qF "went on" "$work/out-given-up" && fail "it went on past a held lock"

# 2. Time enough: it waits, saying for what, and goes on once the lock is free.
run_wait 600 >"$work/out" 2>&1 &
waiter=$!
wait_for_text "$work/out" "Another package manager is at work (process $holder: flock" "$waiter"
grep -qF "holding $lock);" "$work/out" || fail "the message does not name the lock"
kill -0 "$waiter" 2>/dev/null || fail "it did not wait for the lock"
grep -qF "went on" "$work/out" && fail "it went on while the lock was held"
echo go >"$work/release"
wait "$holder"
holder=""
wait "$waiter" || fail "the wait failed once the lock was free"
grep -qF "The package manager is free again; going on." "$work/out" || fail "it did not say it goes on"
grep -qF "went on" "$work/out" || fail "it did not go on"

# 3. No lock held: it goes on at once and says nothing.
run_wait 600 >"$work/out-free" 2>&1 || fail "a wait with no lock held failed"
[ "$(cat "$work/out-free")" = "went on" ] || fail "it spoke with no lock held"
echo "PASS"
