#!/bin/sh
# SPDX-License-Identifier: MIT
# Boots the test VM under QEMU with a hard time limit, shows its console and
# turns the guest's verdict into the exit status. Options after the console
# log go to QEMU as they are (more devices for the guest).
# Usage: run-vm.sh KERNEL INITRAMFS CONSOLE_LOG [QEMU_OPTION...]
# TILVANO_VM_ACCEL=kvm opts in to KVM (default: software emulation, tcg);
# TILVANO_VM_TIMEOUT sets the limit in seconds (default 100);
# TILVANO_VM_UART names QEMU's character device behind the guest's second
# UART (default null: nothing on its other end).
set -u

usage='usage: run-vm.sh KERNEL INITRAMFS CONSOLE_LOG [QEMU_OPTION...]'
kernel=${1:?$usage}
initramfs=${2:?$usage}
console=${3:?$usage}
shift 3
qemu=qemu-system-x86_64
accel=${TILVANO_VM_ACCEL:-tcg}
limit=${TILVANO_VM_TIMEOUT:-100}
uart=${TILVANO_VM_UART:-null}
# I/O port of QEMU's debug-exit device; the guest's init learns it from the
# kernel command line, where tilvano_vm=1 tells the guest programs that they
# run inside the VM.
exit_port=0xf4

fail() {
    echo "run-vm: $*" >&2
    exit 1
}

command -v "$qemu" >/dev/null || fail "$qemu not found (Debian package qemu-system-x86)"
[ -s "$kernel" ] || fail "kernel image $kernel missing (fetched by the vm_kernel test)"
[ -s "$initramfs" ] || fail "initramfs $initramfs missing (made by the vm_initramfs test)"
case $accel in
    tcg) accel=tcg,thread=multi ;;
esac

rm -f "$console"
started=$(date +%s)
# Two CPUs, so that a signal source thread and the gate run side by side. The
# first UART is the guest's console, the second (/dev/ttyS1) the one under test.
timeout --kill-after=5 "$limit" "$qemu" -accel "$accel" -smp 2 -m 256 \
    -nodefaults -display none -monitor none -no-reboot \
    -kernel "$kernel" -initrd "$initramfs" \
    -append "console=ttyS0 panic=-1 clocksource=tsc tsc=reliable quiet tilvano_vm=1 exit_port=$((exit_port))" \
    -serial "file:$console" -serial "$uart" \
    -device "isa-debug-exit,iobase=$exit_port,iosize=1" "$@"
status=$?
echo "run-vm: QEMU ended with status $status after $(($(date +%s) - started)) s"
[ -f "$console" ] && tr -d '\r' <"$console"

case $status in
    1) tr -d '\r' <"$console" | grep -Eq '^[1-9][0-9]* passed, 0 failed$' \
           || fail "guest reported success without a clean tally" ;;
    3) fail "guest tests failed" ;;
    124 | 137) fail "no verdict within $limit s; QEMU was ended" ;;
    *) fail "QEMU ended without the guest's verdict (status $status)" ;;
esac
