; Home-made test program for the Velgard board. It sets the palette, fills the background tile map, puts
; characters on the alphanumerics layer, lays out a sprite list, sets the scroll registers, arms
; counter-timer channels 1 and 3 for mode-2 interrupts, and then loops copying the input ports (the
; analog port once for the wheel and once for the pedal) into RAM and sending each change of port 1 to
; sound port 0x1D. The channel-3 interrupt counts frames in FRAMES, scrolls the background by the frame
; count and moves sprite 5. The texts at 0x006B and 0x981F are where the boot skip blanks the startup
; messages.

COUNTER: equ 0xF300     ; channel-1 interrupts taken (16 bits)
FRAMES: equ 0xF302      ; channel-3 interrupts taken (8 bits)
PORTS:  equ 0xF310      ; ports 0, 1, 3, the wheel and the pedal
PREV1:  equ 0xF318
TILEMAP: equ 0xE000
ALPHA:  equ 0xE800
SPRITES: equ 0xF800
PALETTE: equ 0xFA00

        org 0
        di
        jp start
        defs 0x38 - $
        ei
        ret
        defs 0x66 - $
        ret
        defs 0x6B - $
        ; 0x006B-0x008C: 34 bytes of startup text
        defm "VELGARD HOME-MADE TEST PROGRAM 1.."
        defs 0xE0 - $
vectors:
        defw isr0, isr1, isr2, isr3

start:  ld sp, 0xF400
        ; Palette entry i: the byte (11 + 37 i) & 0xFF written at 0xFA00 + 2 i + (i & 1).
        ld hl, PALETTE
        ld c, 11
        ld b, 0
pal:    ld a, b
        and 1
        ld e, a
        ld d, 0
        push hl
        add hl, de
        ld (hl), c
        pop hl
        inc hl
        inc hl
        ld a, c
        add a, 37
        ld c, a
        inc b
        ld a, b
        cp 64
        jr nz, pal

        ; Tile-map byte o (0..2047) = o & 0xFF.
        ld hl, TILEMAP
        ld bc, 2048
        ld e, 0
tmap:   ld (hl), e
        inc hl
        inc e
        dec bc
        ld a, b
        or c
        jr nz, tmap

        ; Characters: the table at column 2 onwards, and glyph 0x55 in the last cell.
        ld hl, alphatab
        ld de, ALPHA + 64
        ld bc, alphatab_end - alphatab
        ldir
        ld a, 0x55
        ld (ALPHA + 1023), a

        ld hl, spritetab
        ld de, SPRITES
        ld bc, spritetab_end - spritetab
        ldir

        ; scrollX = 0x134, scrollY = 0x120.
        ld a, 0x34
        out (0x84), a
        ld a, 0x81
        out (0x85), a
        ld a, 0x20
        out (0x86), a

        ld a, 0xE0
        out (0xF0), a
        ld a, 0x85
        out (0xF1), a
        ld a, 100
        out (0xF1), a
        ld a, 0x81
        out (0xF3), a
        xor a
        ld i, a
        im 2
        ei

main:   in a, (0)
        ld (PORTS), a
        in a, (1)
        ld (PORTS + 1), a
        in a, (3)
        ld (PORTS + 2), a
        ld a, 0x80
        out (4), a
        in a, (2)
        ld (PORTS + 3), a
        xor a
        out (4), a
        in a, (2)
        ld (PORTS + 4), a
        ld a, (PORTS + 1)
        cpl
        ld hl, PREV1
        cp (hl)
        jr z, main
        ld (hl), a
        out (0x1D), a
        jr main

isr1:   push af
        push hl
        ld hl, (COUNTER)
        inc hl
        ld (COUNTER), hl
        pop hl
        pop af
        ei
        reti

isr3:   push af
        ld a, (FRAMES)
        inc a
        ld (FRAMES), a
        out (0x84), a
        ld (SPRITES + 5 * 4 + 3), a
        pop af
        ei
        reti

isr0:
isr2:   ei
        reti

spritetab:
        defb 200, 0x03, 5, 40
        defb 190, 0x12, 7, 50
        defb 150, 0x29, 3, 100
        defb 100, 0x00, 44, 120
        defb 240, 0x38, 1, 0
        defb 60, 0x01, 10, 0
        defb 0, 0x03, 9, 90
        defb 1, 0x02, 11, 200
spritetab_end:

alphatab:
        defb 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16
        defb 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32
        defb 0, 0x41, 0, 0x80, 0xFF, 0, 0x7F, 0x10
alphatab_end:

        defs 0x981F - $
        ; 0x981F-0x9858: 58 bytes of startup text
        defm "VELGARD HOME-MADE TEST PROGRAM, SECOND STARTUP TEXT OF 58."
        defb 0x55
