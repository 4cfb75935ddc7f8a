; Home-made test program for the Saldrin board. It sets the palette, fills the tile map, lays out a
; sprite list and a high-score table, arms counter-timer channels 1 and 3 for mode-2 interrupts, and
; then loops copying the input ports into RAM and sending each change of port 1 to sound port 0x1E.
; The interrupt of channel 1 counts in COUNTER; the one of channel 3 counts frames in FRAMES and moves
; sprite 5. The texts at 0x006B and 0x3CB4 are where the boot skip blanks the startup messages.

COUNTER: equ 0xE100     ; channel-1 interrupts taken (16 bits)
FRAMES: equ 0xE102      ; channel-3 interrupts taken (8 bits)
PORTS:  equ 0xE110      ; copies of ports 0, 1, 2, 3 and 7
PREV1:  equ 0xE118
HISCORE: equ 0xE014
SPRITES: equ 0xE800
TILEMAP: equ 0xF000
PALETTE: equ 0xF800

        org 0
        di
        jp start
        defs 0x38 - $
        ei
        ret
        defs 0x66 - $
        ret
        defs 0x6B - $
        ; 0x006B-0x0089: 31 bytes of startup text
        defm "SALDRIN HOME-MADE TEST PROGRAM."
        defs 0xE0 - $
vectors:
        defw isr0, isr1, isr2, isr3

start:  ld sp, 0xE600
        ; Palette entry i: the byte (11 + 37 i) & 0xFF written at 0xF800 + 2 i + (i & 1).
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

        ; Tile map entry k (0..1023): both bytes k & 0xFF.
        ld hl, TILEMAP
        ld bc, 1024
        ld e, 0
tmap:   ld (hl), e
        inc hl
        ld (hl), e
        inc hl
        inc e
        dec bc
        ld a, b
        or c
        jr nz, tmap

        ld hl, spritetab
        ld de, SPRITES
        ld bc, spritetab_end - spritetab
        ldir
        ld hl, hitab
        ld de, HISCORE
        ld bc, 60
        ldir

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
        in a, (2)
        ld (PORTS + 2), a
        in a, (3)
        ld (PORTS + 3), a
        ; A change of port 1 (inverted) is sent to sound port 0x1E as a command.
        ld a, (PORTS + 1)
        cpl
        ld hl, PREV1
        cp (hl)
        jr z, main
        ld (hl), a
        out (0x1E), a
        in a, (7)
        ld (PORTS + 4), a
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
        defb 241, 0x3B, 1, 3
        defb 60, 0x01, 10, 0
        defb 0, 0x03, 9, 90
        defb 120, 0x02, 11, 0
spritetab_end:

; Entry i: initials 'A'+i, 'B'+i, 'C'+i; score digits i, 2, 3, 4, 5, 6.
hitab:  defb 'A', 'B', 'C', 0x02, 0x34, 0x56
        defb 'B', 'C', 'D', 0x12, 0x34, 0x56
        defb 'C', 'D', 'E', 0x22, 0x34, 0x56
        defb 'D', 'E', 'F', 0x32, 0x34, 0x56
        defb 'E', 'F', 'G', 0x42, 0x34, 0x56
        defb 'F', 'G', 'H', 0x52, 0x34, 0x56
        defb 'G', 'H', 'I', 0x62, 0x34, 0x56
        defb 'H', 'I', 'J', 0x72, 0x34, 0x56
        defb 'I', 'J', 'K', 0x82, 0x34, 0x56
        defb 'J', 'K', 'L', 0x92, 0x34, 0x56

        defs 0x3CB4 - $
        ; 0x3CB4-0x3CEC: 57 bytes of startup text
        defm "SALDRIN HOME-MADE TEST PROGRAM, SECOND STARTUP TEXT 57.."
        defb 0x55
