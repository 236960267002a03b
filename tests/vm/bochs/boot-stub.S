// SPDX-License-Identifier: MIT
// Start of the kernel that unpack-kernel.py makes: moves the unpacked kernel
// to its link address and enters it in 64-bit mode, as its decompressor would.
//
// The kernel's own real-mode setup jumps here, to 1 MiB, in 32-bit flat
// protected mode with interrupts off and %esi pointing at boot_params. The
// image follows this stub in memory; unpack-kernel.py fills in the fields
// after the "KERNEL:" mark.
    .code32
    .text
    .globl _start
_start:
    cld
    mov %esi, %ebp

    // Move the image to its link address. The destination lies above the
    // source and the two may overlap, so copy from the top down.
    mov image_bytes, %ecx
    lea image - 4(%ecx), %esi
    mov load_address, %edi
    lea -4(%edi, %ecx), %edi
    shr $2, %ecx
    std
    rep movsl
    cld

    // Zero what the kernel takes in memory beyond the bytes in the file.
    mov load_address, %edi
    add image_bytes, %edi
    mov memory_bytes, %ecx
    sub image_bytes, %ecx
    shr $2, %ecx
    xor %eax, %eax
    rep stosl

    // Identity map of the first 4 GiB in 2 MiB pages: one PML4 entry, four
    // page directory pointers, four page directories.
    movl $(pdpt + 3), pml4
    mov $pdpt, %edi
    mov $(directories + 3), %eax
    mov $4, %ecx
1:  mov %eax, (%edi)
    add $4096, %eax
    add $8, %edi
    loop 1b
    mov $directories, %edi
    mov $0x83, %eax            // present, writable, 2 MiB page
    mov $(4 * 512), %ecx
2:  mov %eax, (%edi)
    add $0x200000, %eax
    add $8, %edi
    loop 2b

    // Long mode: PAE, the page tables, EFER.LME, then paging on.
    mov %cr4, %eax
    or $0x20, %eax
    mov %eax, %cr4
    mov $pml4, %eax
    mov %eax, %cr3
    mov $0xc0000080, %ecx
    rdmsr
    or $0x100, %eax
    wrmsr
    mov entry, %ebx
    lgdt gdt_descriptor
    mov %cr0, %eax
    or $0x80000000, %eax
    mov %eax, %cr0
    ljmp $0x10, $long_mode

    .code64
long_mode:
    mov $0x18, %eax
    mov %eax, %ds
    mov %eax, %es
    mov %eax, %ss
    // 32-bit moves clear the upper halves, which are undefined after the switch.
    mov %ebp, %esi
    mov %ebx, %eax
    jmp *%rax

    .balign 8
gdt:
    .quad 0
    .quad 0
    .quad 0x00af9a000000ffff   // 0x10: 64-bit code
    .quad 0x00cf92000000ffff   // 0x18: data
gdt_descriptor:
    .word gdt_descriptor - gdt - 1
    .long gdt

    .balign 16
    .ascii "KERNEL:"
image_bytes:  .long 0   // bytes of the image that follow the stub
memory_bytes: .long 0   // bytes the kernel takes from its load address
load_address: .long 0   // physical link address of the image
entry:        .long 0   // physical address of the kernel's 64-bit entry

    .balign 4096
pml4:
    .fill 4096, 1, 0
pdpt:
    .fill 4096, 1, 0
directories:
    .fill 4 * 4096, 1, 0
image:

    .section .note.GNU-stack, "", @progbits
