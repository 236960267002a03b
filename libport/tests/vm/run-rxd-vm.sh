#!/bin/sh
# SPDX-License-Identifier: MIT
# Boots the test VM with two receive lines fed from the host: QEMU's USB
# serial adapter (an FTDI FT232BM on an xHCI controller) and the guest's
# second UART, each behind a telnet socket whose other end a pacer of its own
# drives; passes when the guest's tests and both pacers pass.
# Usage: run-rxd-vm.sh PACER KERNEL INITRAMFS WORK_DIR
# TILVANO_VM_TIMEOUT sets the VM's limit in seconds (default 200).
set -u

usage='usage: run-rxd-vm.sh PACER KERNEL INITRAMFS WORK_DIR'
pacer=${1:?$usage}
kernel=${2:?$usage}
initramfs=${3:?$usage}
work=${4:?$usage}
here=$(dirname "$0")
trace="$work/rxd-trace.log"
rm -f "$work"/rxd-adapter.* "$work"/rxd-uart.* "$trace"

"$pacer" "$work/rxd-adapter.sock" "$work/rxd-adapter.txt" &
adapter_pacer=$!
"$pacer" "$work/rxd-uart.sock" "$work/rxd-uart.txt" &
uart_pacer=$!
# QEMU makes each socket and waits for its pacer before the guest starts
# (wait=on), so the adapter is plugged in from the boot on. In telnet mode it
# turns a pacer's IAC BREAK into a break on the line. Its trace keeps what
# the driver asks of the adapter.
telnet=server=on,wait=on,telnet=on
TILVANO_VM_UART="unix:$work/rxd-uart.sock,$telnet" TILVANO_VM_TIMEOUT=${TILVANO_VM_TIMEOUT:-200} \
    "$here/run-vm.sh" "$kernel" "$initramfs" "$work/rxd-console.log" \
    -device qemu-xhci -device usb-serial,chardev=adapter \
    -chardev "socket,id=adapter,path=$work/rxd-adapter.sock,$telnet" \
    -trace usb_serial_set_baud -trace usb_serial_handle_control -D "$trace"
vm=$?

# Prints what the pacer PID of line NAME sent and returns its status. With
# QEMU gone a pacer ends on its own; one that never connected is ended.
finish_pacer() {
    for _ in $(seq 50); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill "$1" 2>/dev/null
    wait "$1"
    status=$?
    [ -f "$work/rxd-$2.txt" ] && echo "run-rxd-vm: the $2's pacer $(cat "$work/rxd-$2.txt")"
    [ "$status" = 0 ] || echo "run-rxd-vm: the $2's pacer failed (status $status)" >&2
    return "$status"
}
finish_pacer "$adapter_pacer" adapter
adapter_paced=$?
finish_pacer "$uart_pacer" uart
uart_paced=$?
if [ -f "$trace" ]; then
    echo "run-rxd-vm: what the driver asked of QEMU's adapter:"
    cat "$trace"
fi
[ "$vm" = 0 ] && [ "$adapter_paced" = 0 ] && [ "$uart_paced" = 0 ]
