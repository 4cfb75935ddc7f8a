; The Quendal session test program: a self-running demo that sets the colour registers, the visible lines
; and the colour boundary, switches the flicker bands off and arms the two frame
; interrupts in mode 2 (the second of each frame counts the frame). Once per frame it copies the start
; bit of input port 0x10 and port 0x12 (complemented: a pressed input is a 1) to RAM; between games the start input
; starts a game: the game byte 0xD349 becomes 1 and the score (0xD31D, 0xD31E, packed BCD of the hundreds
; up) 0x45 0x12 (124,500); in the game left adds 100, right 200, up 300, down 400 and fire 1,000 each
; frame; after 60 frames the game byte goes back to 0 and the table at 0xD304 (ten 2-byte entries) moves
; one entry down under the game's score. From frame 120, every 96 frames, it sends a sound in turn:
; flag 3 of 0xD240, number 60 (the port-0x13 read with HL 0x9476 and E 20), flag 20 (bit 4 of 0xD242)
; and number 128 (E 156); each flag is cleared again the frame after (its own byte alone: a write to any
; flag byte reports every flag still set). It draws, from line 120, one block
; (a video byte by four lines, colour 3 for a 1, 0 for a 0) per bit, the most significant first: the
; frame counter, the two input bytes; the game byte and the two score bytes; the first four bytes of the
; table.

FRAMES: equ 0xC000      ; interrupts taken
COUNTER: equ 0xC001     ; frames
SEEN:   equ 0xC002      ; the interrupt count the loop last looked at
IN10:   equ 0xC010      ; port 0x10, complemented
IN12:   equ 0xC011      ; port 0x12, complemented
TIMER:  equ 0xC012
WAITLO: equ 0xC013      ; frames to the next sound (16 bits)
SOUNDI: equ 0xC015      ; which sound is next
CLEAR:  equ 0xC016      ; the flag byte to clear in the next frame (16 bits, 0: none)
GAME:   equ 0xD349
SCORE:  equ 0xD31D
TABLE:  equ 0xD304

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
        out (0x09), a           ; the colour boundary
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
        ; The working bytes zero (video RAM starts cleared).
        xor a
        ld (FRAMES), a
        ld (COUNTER), a
        ld (SEEN), a
        ld (GAME), a
        ld (SOUNDI), a
        ld hl, 0
        ld (CLEAR), hl
        ld hl, 120
        ld (WAITLO), hl
        ld a, 0x20
        ld i, a
        xor a
        out (0x0D), a
        im 2
        ei

main:   ld a, (FRAMES)
        ld hl, SEEN
        cp (hl)
        jr z, main
        ld (hl), a
        and 1
        jr nz, main             ; the first interrupt of the frame
        ld hl, COUNTER
        inc (hl)
        in a, (0x10)
        cpl
        and 0x20                ; the start alone: the coin has no bit arcade-run can give
        ld (IN10), a
        in a, (0x12)
        cpl
        ld (IN12), a
        ; A flag sent last frame is cleared, in its own byte only: every write to a flag byte reports the
        ; flags still set in all four.
        ld hl, (CLEAR)
        ld a, h
        or l
        jr z, cleared
        ld (hl), 0
        ld hl, 0
        ld (CLEAR), hl
cleared:
        ld a, (GAME)
        or a
        jr nz, ingame
        ld a, (IN10)
        and 0x20                ; start
        jr z, statedone
        ld a, 1
        ld (GAME), a
        ld a, 60
        ld (TIMER), a
        ld a, 0x45
        ld (SCORE), a
        ld a, 0x12
        ld (SCORE + 1), a
        jr statedone
ingame: ld a, (IN12)
        ld b, a
        bit 2, b                ; left
        ld a, 0x01
        call nz, bcdadd
        bit 3, b                ; right
        ld a, 0x02
        call nz, bcdadd
        bit 0, b                ; up
        ld a, 0x03
        call nz, bcdadd
        bit 1, b                ; down
        ld a, 0x04
        call nz, bcdadd
        bit 5, b                ; fire
        ld a, 0x10
        call nz, bcdadd
        ld hl, TIMER
        dec (hl)
        jr nz, statedone
        xor a
        ld (GAME), a
        ; The table one entry down, the game's score first.
        ld hl, TABLE + 17
        ld de, TABLE + 19
        ld bc, 18
        lddr
        ld a, (SCORE)
        ld (TABLE), a
        ld a, (SCORE + 1)
        ld (TABLE + 1), a
statedone:
        ld hl, (WAITLO)
        dec hl
        ld (WAITLO), hl
        ld a, h
        or l
        jr nz, sounddone
        ld hl, 96
        ld (WAITLO), hl
        ld a, (SOUNDI)
        inc a
        and 3
        ld (SOUNDI), a
        cp 1
        jr z, sound0
        cp 2
        jr z, sound1
        cp 3
        jr z, sound2
        ld e, 156               ; number 128
        jr portsound
sound0: ld a, 0x08              ; flag 3
        ld hl, 0xD240
        ld (hl), a
        ld (CLEAR), hl
        jr sounddone
sound1: ld e, 20                ; number 60
        jr portsound
sound2: ld a, 0x10              ; flag 20
        ld hl, 0xD242
        ld (hl), a
        ld (CLEAR), hl
        jr sounddone
portsound:
        ld hl, 0x9476
        in a, (0x13)
sounddone:
        ld hl, 0x4000 + 80 * 120 + 2
        ld a, (COUNTER)
        call drawbyte
        ld hl, 0x4000 + 80 * 120 + 12
        ld a, (IN10)
        call drawbyte
        ld hl, 0x4000 + 80 * 120 + 22
        ld a, (IN12)
        call drawbyte
        ld hl, 0x4000 + 80 * 128 + 2
        ld a, (GAME)
        call drawbyte
        ld hl, 0x4000 + 80 * 128 + 12
        ld a, (SCORE)
        call drawbyte
        ld hl, 0x4000 + 80 * 128 + 22
        ld a, (SCORE + 1)
        call drawbyte
        ld hl, 0x4000 + 80 * 136 + 2
        ld a, (TABLE)
        call drawbyte
        ld hl, 0x4000 + 80 * 136 + 12
        ld a, (TABLE + 1)
        call drawbyte
        ld hl, 0x4000 + 80 * 136 + 22
        ld a, (TABLE + 2)
        call drawbyte
        ld hl, 0x4000 + 80 * 136 + 32
        ld a, (TABLE + 3)
        call drawbyte
        jp main

; Adds A (packed BCD) to the score's low byte, carrying into the high byte.
bcdadd: ld hl, SCORE
        add a, (hl)
        daa
        ld (hl), a
        inc hl
        ld a, (hl)
        adc a, 0
        daa
        ld (hl), a
        ret

; The eight bits of A as blocks from HL: a video byte by four lines each.
drawbyte:
        ld c, a
        ld b, 8
drawbit:
        xor a
        rl c
        jr nc, drawn
        ld a, 0xFF
drawn:  push hl
        ld de, 80
        ld (hl), a
        add hl, de
        ld (hl), a
        add hl, de
        ld (hl), a
        add hl, de
        ld (hl), a
        pop hl
        inc hl
        djnz drawbit
        ret

isr:    push af
        ld a, (FRAMES)
        inc a
        ld (FRAMES), a
        pop af
        ei
        reti

colours:
        defb 0x00, 0x2A, 0x93, 0xF5, 0x00, 0x2A, 0x93, 0xF5

        defs 0x2000 - $
        defw isr
