; Home-made test program for the Quendal board. It sets the colour registers, the visible lines and the
; colour boundary, switches the four flicker bands off, fills 200 lines of video RAM with a pattern,
; exercises the magic write modes (expand, shift, flip, OR and XOR with their collision flags) and a
; block transfer, sets the sound flags, and arms the two frame interrupts in mode 2. Its main loop copies
; the input ports into RAM and turns each change of port 0x12 into sound flags at 0xD241 and a port-0x13
; sound read. The texts at 0x32DA and 0x3323 are where the boot skip writes its blanks.

FRAMES: equ 0xC000      ; interrupts taken
READY:  equ 0xC001      ; 0x5A once the set-up is done
PORTS:  equ 0xC010      ; ports 0x10-0x13
PREV12: equ 0xC018
INTERCEPT: equ 0xC020   ; collision flags after the OR and the XOR writes

        org 0
        di
        jp start
        defs 0x38 - $
        ei
        ret
        defs 0x66 - $
        ret

start:  ld sp, 0xC800
        ld hl, colours
        ld c, 0
        ld b, 8
setcol: ld a, (hl)
        out (c), a
        inc hl
        inc c
        djnz setcol
        ld a, 200
        out (0x0A), a           ; visible lines
        ld a, 0x0A
        out (0x09), a           ; bytes 0-19 use registers 4-7
        ; Bands off: port 0x0F twice so that the previous value is 0, then odd band controls.
        xor a
        out (0x0F), a
        out (0x0F), a
        ld a, 5
        in a, (0x15)
        ld a, 7
        in a, (0x15)
        ld a, 9
        in a, (0x15)
        ld a, 11
        in a, (0x15)

        ; Video RAM byte o (0..15999) = (o & 0xFF) ^ (o >> 8).
        ld hl, 0x4000
        ld bc, 16000
        ld de, 0
vfill:  ld a, e
        xor d
        ld (hl), a
        inc hl
        inc de
        dec bc
        ld a, b
        or c
        jr nz, vfill

        ; Expand with colours 3 (set) and 0 (clear): 0xA5 twice gives 0xCC, 0x33 at 0x4000, 0x4001.
        ld a, 0x0C
        out (0x19), a
        ld a, 0x08
        out (0x0C), a
        ld a, 0xA5
        ld (0x0000), a
        ld (0x0001), a
        ; Shift by one pixel: 0xFF, 0x00 give 0x3F, 0xC0.
        ld a, 0x01
        out (0x0C), a
        ld a, 0xFF
        ld (0x0002), a
        xor a
        ld (0x0003), a
        ; Flip: 0x1B gives 0xE4.
        ld a, 0x40
        out (0x0C), a
        ld a, 0x1B
        ld (0x0004), a
        ; OR 0x0C over 0x0F, then XOR 0xFF over 0xF0, keeping the collision flags of each.
        xor a
        out (0x0C), a
        in a, (0x08)
        ld a, 0x0F
        ld (0x4005), a
        ld a, 0x10
        out (0x0C), a
        ld a, 0x0C
        ld (0x0005), a
        in a, (0x08)
        ld (INTERCEPT), a
        ld a, 0xF0
        ld (0x4006), a
        ld a, 0x20
        out (0x0C), a
        ld a, 0xFF
        ld (0x0006), a
        in a, (0x08)
        ld (INTERCEPT + 1), a
        xor a
        out (0x0C), a

        ; Block transfer: two rows of 8 bytes from 0x2100 to 0x0500 (video RAM 0x4500), row skip 72.
        xor a
        out (0x7B), a
        ld a, 0x05
        out (0x7C), a
        ld a, 72
        out (0x7B), a
        xor a
        out (0x78), a
        ld a, 0x21
        out (0x79), a
        ld a, 0x24
        out (0x7A), a
        ld a, 8
        out (0x7D), a
        ld a, 1
        out (0x7E), a

        ld a, 0x05
        ld (0xD240), a          ; sound flags 0 and 2

        ; Both frame interrupts through the table at 0x2000.
        ld a, 0x20
        ld i, a
        xor a
        out (0x0D), a
        im 2
        ld a, 0x5A
        ld (READY), a
        ei

main:   in a, (0x10)
        ld (PORTS), a
        in a, (0x11)
        ld (PORTS + 1), a
        in a, (0x12)
        ld (PORTS + 2), a
        in a, (0x13)
        ld (PORTS + 3), a
        ld a, (PORTS + 2)
        cpl
        ld hl, PREV12
        cp (hl)
        jr z, main
        ld (hl), a
        ld (0xD241), a
        ld e, a
        ld hl, 0x9476
        in a, (0x13)
        ld hl, 0                ; so the loop's own port-0x13 read does not report again
        jr main

isr:    push af
        ld a, (FRAMES)
        inc a
        ld (FRAMES), a
        pop af
        ei
        reti

colours:
        defb 0x11, 0x2A, 0x93, 0xF5, 0x48, 0x6C, 0xB1, 0xDE

        defs 0x2000 - $
        defw isr
        defs 0x2100 - $
        defb 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99
        defb 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xF1, 0xF2, 0xF3, 0xF4

        defs 0x32DA - $
        defm "QUENDAL TEST TEXT 1."
        defs 0x3323 - $
        defm "QUENDAL TEST TEXT 2"
        defb 0x77
