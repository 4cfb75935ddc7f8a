; Home-made test program for the Ostrak board. It sets the palette, fills the tile map, lays out a
; sprite list, arms counter-timer channels 1 and 3 for mode-2 interrupts, and then loops copying the
; input ports into RAM and turning changes of port 2 and port 4 into sound writes. The interrupt of
; channel 1 counts in COUNTER; the one of channel 3 counts frames in FRAMES and moves sprite 5.
; The texts at 0x0067 and 0xB097 are where the boot skip blanks the startup messages.

COUNTER: equ 0xE010      ; channel-1 interrupts taken (16 bits)
FRAMES: equ 0xE012      ; channel-3 interrupts taken (8 bits)
PORTS: equ 0xE100      ; copies of ports 0, 1, 2 and 4
PREV2: equ 0xE104
PREV4: equ 0xE105
SOUND: equ 0xE61D
HISCORE: equ 0xE638
SPRITES: equ 0xE800
PALETTE: equ 0xEC00
TILEMAP: equ 0xF000

        org 0
        di
        jp start
        defs 0x38 - $
        ei
        ret
        defs 0x66 - $
        ret             ; one byte: the text follows at once
        ; 0x0067-0x0086: 32 bytes of startup text
        defm "OSTRAK HOME-MADE TEST PROGRAM 1."
        defs 0xE0 - $
vectors:
        defw isr0, isr1, isr2, isr3

start:  ld sp, 0xE600
        ; Palette entry i: the byte (11 + 37 i) & 0xFF written at 0xEC00 + 2 i + (i & 1).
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

        ; Sprite list and high-score table from ROM.
        ld hl, spritetab
        ld de, SPRITES
        ld bc, spritetab_end - spritetab
        ldir
        ld hl, hitab
        ld de, HISCORE
        ld bc, 21
        ldir

        ; Counter-timer: vector base 0xE0; channel 1 with a time constant (0x85, then 100: armed 0x81);
        ; channel 3 armed directly.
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
        in a, (4)
        ld (PORTS + 3), a
        ; A change of port 2 (inverted) becomes the sound number, reported through port 6 bit 5.
        ld a, (PORTS + 2)
        cpl
        ld hl, PREV2
        cp (hl)
        jr z, nosound
        ld (hl), a
        ld (SOUND), a
        ld a, 0x20
        out (6), a
nosound:
        ; Port 4 bit 0 pressed: a sound write with bit 5 clear.
        ld a, (PORTS + 3)
        cpl
        and 1
        ld hl, PREV4
        cp (hl)
        jr z, main
        ld (hl), a
        or a
        jr z, main
        xor a
        out (6), a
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

; Sprite entries: vertical position, attributes, code low byte, horizontal position.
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

hitab:  defb 0x00, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x01, 0x23
        defb 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x10, 0x32, 0x54, 0x76

        defs 0xB097 - $
        ; 0xB097-0xB0D3: 61 bytes of startup text
        defm "OSTRAK HOME-MADE TEST PROGRAM, SECOND STARTUP TEXT OF 61 B.."
        defb 0
