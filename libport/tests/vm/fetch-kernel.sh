#!/bin/sh
# SPDX-License-Identifier: MIT
# Fetches the stock Debian kernel image for the test VM into a cache folder
# (without installing the package); does nothing when the image is cached.
# Usage: fetch-kernel.sh CACHE_DIR
set -eu

cache=${1:?usage: fetch-kernel.sh CACHE_DIR}
image="$cache/vmlinuz"
[ -s "$image" ] && exit 0

for tool in apt-get dpkg-deb tar; do
    command -v "$tool" >/dev/null || { echo "fetch-kernel: $tool not found" >&2; exit 1; }
done

mkdir -p "$cache"
work=$(mktemp -d "$cache/fetch.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# The meta package names the current kernel image package in its dependency.
apt-get download -q linux-image-amd64 >/dev/null
package=$(dpkg-deb -f linux-image-amd64_*.deb Depends | sed 's/[ (,|].*//')
case $package in
    linux-image-*) ;;
    *) echo "fetch-kernel: unexpected dependency '$package' of linux-image-amd64" >&2; exit 1 ;;
esac
apt-get download -q "$package" >/dev/null

# Only the kernel image is needed: its 8250 driver is built in, so none of the
# package's modules are unpacked.
dpkg-deb --fsys-tarfile "${package}"_*.deb | tar -x --wildcards './boot/vmlinuz-*'
mv boot/vmlinuz-* "$image.part"
echo "$package" > "$cache/vmlinuz.package"
mv "$image.part" "$image"
