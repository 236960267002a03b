#!/bin/sh
# SPDX-License-Identifier: MIT
# Boots the Bochs test machine from its ISO image with a hard time limit,
# shows the guest's console and turns the guest's tally into the exit status.
# Usage: run-bochs.sh ISO CONSOLE_LOG
# TILVANO_BOCHS_TIMEOUT sets the limit in seconds (default 120),
# TILVANO_BOCHS_IPS the emulated instructions per second (default 400000000).
set -u

iso=${1:?usage: run-bochs.sh ISO CONSOLE_LOG}
console=${2:?usage: run-bochs.sh ISO CONSOLE_LOG}
limit=${TILVANO_BOCHS_TIMEOUT:-120}
config=$(cd "$(dirname "$0")" && pwd)/bochsrc

fail() {
    echo "run-bochs: $*" >&2
    exit 1
}

command -v bochs >/dev/null || fail "bochs not found (Debian packages bochs, bochsbios, vgabios, bochs-term)"
command -v script >/dev/null || fail "script not found (Debian package bsdutils)"
[ -s "$iso" ] || fail "boot image $iso missing (made by the vm_bochs_iso test)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Bochs's debugger is built in: this runs the machine instead of prompting.
echo c >"$work/commands"
rm -f "$console"
touch "$console"

# Bochs wants a terminal for its display; script gives it a pseudo-terminal
# and keeps reading it, so that Bochs never blocks on a full one.
started=$(date +%s)
TERM=vt100 LINES=25 COLUMNS=80 \
TILVANO_BOCHS_ISO=$(cd "$(dirname "$iso")" && pwd)/$(basename "$iso") \
TILVANO_BOCHS_CONSOLE=$(cd "$(dirname "$console")" && pwd)/$(basename "$console") \
TILVANO_BOCHS_LOG="$work/bochs.log" TILVANO_BOCHS_IPS=${TILVANO_BOCHS_IPS:-400000000} \
    timeout --kill-after=5 "$limit" \
    env -C "$work" script -qfec "bochs -q -f '$config' -rc '$work/commands'" "$work/terminal" </dev/null >/dev/null 2>&1
status=$?
echo "run-bochs: Bochs ended with status $status after $(($(date +%s) - started)) s"
tr -d '\r' <"$console"

# Bochs's own word on why it stopped, for a run that did not end cleanly.
bochs_reason() {
    grep -E '^[0-9]+[ep]\[' "$work/bochs.log" | grep -v 'MSR: Unknown register' | tail -n 5 >&2
}

tally=$(tr -d '\r' <"$console" | grep -E '^[0-9]+ passed, [0-9]+ failed$')
tallies=$(printf '%s' "$tally" | grep -c .)
case $status in
    124 | 137) bochs_reason; fail "no end within $limit s; Bochs was ended" ;;
esac
tr -d '\r' <"$console" | grep -q 'Kernel panic' && fail "the guest kernel panicked"
[ "$tallies" -le 1 ] || fail "$tallies tallies: the guest booted more than once"
case $tally in
    '') bochs_reason; fail "Bochs ended without the guest's tally (status $status)" ;;
    *' passed, 0 failed') [ "${tally%% *}" -gt 0 ] || fail "the guest ran no check" ;;
    *) fail "guest tests failed" ;;
esac
