#!/bin/sh
# SPDX-License-Identifier: MIT
# Packs the test VM's initramfs: static busybox, the init script, the
# statically linked guest test programs and, with --modules, the kernel
# modules that fetch-kernel.sh unpacked (the folder's *.ko and its load order
# in `order`, which the init script loads), as a gzip-compressed newc archive.
# Usage: make-initramfs.sh [--modules DIR] OUTPUT INIT_SCRIPT PROGRAM...
set -eu

usage='usage: make-initramfs.sh [--modules DIR] OUTPUT INIT_SCRIPT PROGRAM...'
modules=
if [ "${1:-}" = --modules ]; then
    modules=${2:?$usage}
    shift 2
    if [ ! -s "$modules/order" ]; then
        echo "make-initramfs: no modules in $modules (unpacked by the vm_kernel test)" >&2
        exit 1
    fi
fi
output=${1:?$usage}
init=${2:?$usage}
shift 2

busybox=${TILVANO_VM_BUSYBOX:-/bin/busybox}
# ldd succeeds only on a dynamically linked program.
require_static() {
    [ -x "$1" ] || { echo "make-initramfs: $1 not found$2" >&2; exit 1; }
    if ldd "$1" >/dev/null 2>&1; then
        echo "make-initramfs: $1 is not statically linked$2" >&2
        exit 1
    fi
}
require_static "$busybox" " (Debian package busybox-static)"
for program; do require_static "$program" ""; done

stage=$(mktemp -d "$output.XXXXXX")
trap 'rm -rf "$stage"' EXIT
# The archive's root takes the stage's mode: an unprivileged guest process
# must be able to reach /dev and /tests.
chmod 0755 "$stage"
mkdir -p "$stage/bin" "$stage/dev" "$stage/proc" "$stage/sys" "$stage/tmp" "$stage/tests"
cp "$busybox" "$stage/bin/busybox"
ln -s busybox "$stage/bin/sh"
cp "$init" "$stage/init"
cp "$@" "$stage/tests/"
chmod 0755 "$stage/init" "$stage/tests/"*
if [ -n "$modules" ]; then
    mkdir -p "$stage/lib/modules"
    cp "$modules/order" "$modules/"*.ko "$stage/lib/modules/"
fi

(cd "$stage" && find . | "$busybox" cpio -o -H newc -R 0:0 2>/dev/null) | gzip -1 >"$output.part"
mv "$output.part" "$output"
