#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Makes a stock x86-64 bzImage start without decompressing: its real-mode
# setup unchanged, then boot-stub.S and the kernel already unpacked.
"""Usage: unpack-kernel.py BZIMAGE BOOT_STUB OUTPUT

Under emulation the kernel's decompressor is the slowest part of the boot by
far. This does its work once on the host: the xz payload is unpacked and its
ELF segments are laid out as they lie in memory; the boot stub moves them to
their link address and jumps to the kernel's 64-bit entry, which boot
loaders enter the same way. KASLR is left out, as a loader that skips the
decompressor leaves it out.
"""
import lzma
import struct
import sys

STUB_BASE = 0x100000  # where boot loaders put a bzImage's protected-mode part
STUB_MARK = b"KERNEL:"
PT_LOAD = 1


def fail(message):
    sys.exit(f"unpack-kernel: {message}")


def setup_header(image):
    """The real-mode part and the offsets of the boot protocol's fields."""
    if image[0x202:0x206] != b"HdrS" or struct.unpack_from("<H", image, 0x206)[0] < 0x20C:
        fail("not a bzImage of boot protocol 2.12 or later")
    sectors = image[0x1F1] or 4
    return bytearray(image[: (sectors + 1) * 512])


def unpacked_elf(image, setup):
    offset, length = struct.unpack_from("<II", setup, 0x248)
    payload = image[len(setup) + offset : len(setup) + offset + length]
    try:
        elf = lzma.LZMADecompressor(format=lzma.FORMAT_XZ).decompress(payload)
    except lzma.LZMAError as error:
        fail(f"payload is not xz: {error}")
    if elf[:5] != b"\x7fELF\x02":
        fail("payload is not a 64-bit ELF image")
    return elf


def memory_layout(elf):
    """The loadable segments as one block from the lowest physical address:
    (load address, bytes in the file with trailing zeros left out, bytes in
    memory, entry)."""
    entry, table = struct.unpack_from("<QQ", elf, 0x18)
    entry_size, count = struct.unpack_from("<HH", elf, 0x36)
    segments = []
    for i in range(count):
        kind, _, offset, _, physical, file_size, memory_size, _ = struct.unpack_from(
            "<IIQQQQQQ", elf, table + i * entry_size)
        if kind == PT_LOAD:
            segments.append((physical, elf[offset : offset + file_size], memory_size))
    base = min(physical for physical, _, _ in segments)
    end = max(physical + size for physical, _, size in segments)
    block = bytearray(end - base)
    for physical, data, _ in segments:
        block[physical - base : physical - base + len(data)] = data
    block = block.rstrip(b"\0")
    block += bytes(-len(block) % 4)
    return base, bytes(block), end - base, entry


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source, stub_path, output = sys.argv[1:]
    with open(source, "rb") as f:
        image = f.read()
    with open(stub_path, "rb") as f:
        stub = bytearray(f.read())
    setup = setup_header(image)
    base, block, memory, entry = memory_layout(unpacked_elf(image, setup))
    # The stub copies from the top down, which needs the destination above
    # the source; the kernel's early page tables need 2 MiB alignment.
    if base < STUB_BASE + len(stub) or base % 0x200000:
        fail(f"kernel at {base:#x} is not 2 MiB aligned above the stub")
    if not base <= entry < base + memory or base + memory >= 1 << 32:
        fail(f"entry {entry:#x} outside the kernel at {base:#x}")
    mark = stub.find(STUB_MARK)
    if mark < 0:
        fail(f"{stub_path} lacks the {STUB_MARK.decode()} mark")
    struct.pack_into("<IIII", stub, mark + len(STUB_MARK), len(block), memory, base, entry)

    protected = stub + block
    protected += bytes(-len(protected) % 16)
    struct.pack_into("<I", setup, 0x1F4, len(protected) // 16)  # syssize
    struct.pack_into("<I", setup, 0x214, STUB_BASE)             # code32_start
    setup[0x234] = 0                                            # relocatable_kernel: load at 1 MiB
    struct.pack_into("<H", setup, 0x236, 0)                     # xloadflags: no 64-bit or EFI entry
    struct.pack_into("<II", setup, 0x248, 0, 0)                 # payload: none
    struct.pack_into("<I", setup, 0x260, base + memory - STUB_BASE)  # init_size
    if struct.unpack_from("<H", setup, 0x206)[0] >= 0x20F:
        struct.pack_into("<I", setup, 0x268, 0)                 # kernel_info: none
    with open(output, "wb") as f:
        f.write(setup + protected)


if __name__ == "__main__":
    main()
