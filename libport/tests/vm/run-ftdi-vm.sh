#!/bin/sh
# SPDX-License-Identifier: MIT
# Boots the test VM with QEMU's USB serial adapter, an FTDI FT232BM on an
# xHCI controller, behind a telnet socket whose other end the host's pacer
# drives; passes when both the guest's tests and the pacer pass.
# Usage: run-ftdi-vm.sh PACER KERNEL INITRAMFS WORK_DIR
# TILVANO_VM_TIMEOUT sets the VM's limit in seconds (default 200).
set -u

usage='usage: run-ftdi-vm.sh PACER KERNEL INITRAMFS WORK_DIR'
pacer=${1:?$usage}
kernel=${2:?$usage}
initramfs=${3:?$usage}
work=${4:?$usage}
here=$(dirname "$0")
socket="$work/ftdi.sock"
totals="$work/ftdi-pacer.txt"
trace="$work/ftdi-trace.log"
rm -f "$socket" "$totals" "$trace"

"$pacer" "$socket" "$totals" &
pacer_pid=$!
# QEMU makes the socket and waits for the pacer before the guest starts
# (wait=on), so the adapter is plugged in from the boot on. In telnet mode it
# turns the pacer's IAC BREAK into a break on the adapter's receive line. Its
# trace keeps what the driver asks of the adapter.
TILVANO_VM_TIMEOUT=${TILVANO_VM_TIMEOUT:-200} "$here/run-vm.sh" \
    "$kernel" "$initramfs" "$work/ftdi-console.log" \
    -device qemu-xhci -device usb-serial,chardev=ftdi \
    -chardev "socket,id=ftdi,path=$socket,server=on,wait=on,telnet=on" \
    -trace usb_serial_set_baud -trace usb_serial_handle_control -D "$trace"
vm=$?

# With QEMU gone the pacer ends on its own; one that never connected is ended.
for _ in $(seq 50); do
    kill -0 "$pacer_pid" 2>/dev/null || break
    sleep 0.1
done
kill "$pacer_pid" 2>/dev/null
wait "$pacer_pid"
paced=$?
[ -f "$totals" ] && cat "$totals"
if [ -f "$trace" ]; then
    echo "run-ftdi-vm: what the driver asked of QEMU's adapter:"
    cat "$trace"
fi
[ "$paced" = 0 ] || echo "run-ftdi-vm: the pacer failed (status $paced)" >&2
[ "$vm" = 0 ] && [ "$paced" = 0 ]
