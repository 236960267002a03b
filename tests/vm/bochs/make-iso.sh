#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the Bochs test machine's boot image: ISOLINUX, the kernel unpacked by
# unpack-kernel.py, the initramfs and the kernel command line.
# Usage: make-iso.sh OUTPUT KERNEL INITRAMFS BOOT_STUB
set -eu

usage='usage: make-iso.sh OUTPUT KERNEL INITRAMFS BOOT_STUB'
output=${1:?$usage}
kernel=${2:?$usage}
initramfs=${3:?$usage}
stub=${4:?$usage}
here=$(dirname "$0")
isolinux=/usr/lib/ISOLINUX/isolinux.bin
ldlinux=/usr/lib/syslinux/modules/bios/ldlinux.c32

fail() {
    echo "make-iso: $*" >&2
    exit 1
}

command -v xorriso >/dev/null || fail "xorriso not found (Debian package xorriso)"
command -v python3 >/dev/null || fail "python3 not found (Debian package python3)"
[ -f "$isolinux" ] || fail "$isolinux not found (Debian package isolinux)"
[ -f "$ldlinux" ] || fail "$ldlinux not found (Debian package syslinux-common)"
[ -s "$kernel" ] || fail "kernel image $kernel missing (fetched by the vm_kernel test)"
[ -s "$initramfs" ] || fail "initramfs $initramfs missing (made by the vm_bochs_initramfs test)"
[ -s "$stub" ] || fail "boot stub $stub missing (built with the project)"

stage=$(mktemp -d "$output.XXXXXX")
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/isolinux"
cp "$isolinux" "$ldlinux" "$stage/isolinux/"
python3 "$here/unpack-kernel.py" "$kernel" "$stub" "$stage/vmlinuz"
cp "$initramfs" "$stage/initrd.gz"

# tilvano_vm=1 tells the guest programs that they run in the test machine;
# no exit_port, as Bochs has no exit device. The rest shortens the boot under
# emulation: a fast console, no crypto self-tests, no check of the kernel's
# page protections, no speculation mitigations on every system call. The
# clock is the time-stamp counter, which Bochs drives from the instruction
# count. On a panic the guest reboots and run-bochs.sh fails the run.
cat >"$stage/isolinux/isolinux.cfg" <<CONFIG
default vm
prompt 0
timeout 0
label vm
  kernel /vmlinuz
  append initrd=/initrd.gz console=ttyS0,115200 quiet panic=-1 tilvano_vm=1 cryptomgr.notests rodata=off mitigations=off clocksource=tsc tsc=reliable
CONFIG

xorriso -as mkisofs -quiet -o "$output.part" -b isolinux/isolinux.bin -c isolinux/boot.cat \
    -no-emul-boot -boot-load-size 4 -boot-info-table "$stage"
mv "$output.part" "$output"
