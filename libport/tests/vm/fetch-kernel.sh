#!/bin/sh
# SPDX-License-Identifier: MIT
# Fetches the stock Debian kernel image for the test VM, and the modules of
# its USB serial adapter, into a cache folder (without installing the
# package); does nothing when both are cached.
# Usage: fetch-kernel.sh CACHE_DIR
set -eu

cache=${1:?usage: fetch-kernel.sh CACHE_DIR}
image="$cache/vmlinuz"
[ -s "$image" ] && [ -s "$cache/modules/order" ] && exit 0

for tool in apt-get dpkg-deb tar; do
    command -v "$tool" >/dev/null || { echo "fetch-kernel: $tool not found" >&2; exit 1; }
done

mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
image="$cache/vmlinuz"
work=$(mktemp -d "$cache/fetch.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

download() {
    apt-get download -q "$1" >/dev/null
}

# The meta package names the current kernel image package in its dependency.
# Without apt's package lists nothing can be downloaded: root fetches them.
if ! download linux-image-amd64; then
    if [ "$(id -u)" != 0 ]; then
        echo "fetch-kernel: cannot download linux-image-amd64 (run apt-get update as root)" >&2
        exit 1
    fi
    apt-get update -qq
    download linux-image-amd64
fi
package=$(dpkg-deb -f linux-image-amd64_*.deb Depends | sed 's/[ (,|].*//')
case $package in
    linux-image-*) ;;
    *) echo "fetch-kernel: unexpected dependency '$package' of linux-image-amd64" >&2; exit 1 ;;
esac
download "$package"

deb=$(echo "${package}"_*.deb)

# The kernel image, whose 8250 driver is built in, and the modules of QEMU's
# USB serial adapter (an FTDI chip on an xHCI controller) with those they
# depend on; nothing else of the package.
dpkg-deb --fsys-tarfile "$deb" | tar -x --wildcards './boot/vmlinuz-*'
dpkg-deb -c "$deb" | awk '{ print $6 }' | grep '\.ko' >modules.list || true
dpkg-deb --fsys-tarfile "$deb" | tar -x --wildcards './lib/modules/*/modules.builtin'
mkdir modules
: >modules/order

# Unpacks module $1 as modules/NAME.ko, NAME as the package spells it, after
# the modules it depends on, and lists NAME in modules/order after theirs.
# The kernel takes - and _ in a module's name alike. A compressed module is
# unpacked here, so that neither busybox's insmod nor the kernel needs to
# handle its compression. A module the kernel has built in needs nothing.
unpack_module() {
    local pattern path name dependencies dependency
    pattern=$(echo "$1" | sed 's/[-_]/[-_]/g')
    path=$(grep "/$pattern\.ko\(\.xz\|\.zst\)\{0,1\}\$" modules.list | head -n 1)
    if [ -z "$path" ]; then
        grep -q "/$pattern\.ko\$" lib/modules/*/modules.builtin && return 0
        echo "fetch-kernel: module $1 is neither in $package nor built in" >&2
        exit 1
    fi
    name=$(basename "$path" | sed 's/\.ko.*//')
    grep -qx "$name" modules/order && return 0
    dpkg-deb --fsys-tarfile "$deb" | tar -x "$path"
    case $path in
        *.xz) xz -dc "$path" >"modules/$name.ko" ;;
        *.zst) zstd -qdc "$path" >"modules/$name.ko" ;;
        *) mv "$path" "modules/$name.ko" ;;
    esac
    dependencies=$(tr '\000' '\n' <"modules/$name.ko" | sed -n 's/^depends=//p' | tr ',' ' ')
    for dependency in $dependencies; do
        unpack_module "$dependency"
    done
    echo "$name" >>modules/order
}
unpack_module xhci-pci
unpack_module ftdi_sio

rm -rf "$cache/modules"
mv modules "$cache/modules"
mv boot/vmlinuz-* "$image.part"
echo "$package" > "$cache/vmlinuz.package"
mv "$image.part" "$image"
