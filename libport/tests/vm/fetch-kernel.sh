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

# Only the kernel image is needed: its 8250 driver is built in, so none of the
# package's modules are unpacked.
dpkg-deb --fsys-tarfile "${package}"_*.deb | tar -x --wildcards './boot/vmlinuz-*'
mv boot/vmlinuz-* "$image.part"
echo "$package" > "$cache/vmlinuz.package"
mv "$image.part" "$image"
