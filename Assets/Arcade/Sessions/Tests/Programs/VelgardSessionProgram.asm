; Session test program for the Velgard board: a self-running demo that a game session can follow from
; the outside. Everything happens in the interrupt of counter-timer channel 3, taken once a frame; the
; main loop only waits. Each frame (TICKS counts frames from power-on, the 30 boot frames included) the
; due entries of one fixed schedule run, then the alphanumerics layer shows the frame counter (row 2),
; the inputs held (row 4: ports 0 and 1 complemented), the score digits (row 6) and the game state,
; the watch-skip byte and the end guard (row 8), one glyph a hex digit (glyph d + 1; the test glyphs 1
; to 16 all differ, so every digit shows whole); row 14 shows port 1 (complemented) and the analogue
; port 2 with the pedal and with the wheel selected (port 4 bit 7) two bits a glyph (glyph pair + 1),
; bits 7-6 first.
;
; The schedule (tick: what):
;   40: score digits 0, 0, 1, 2, 3, 4 at 0xF383 (1234); game state 0xF41E = 3 (a game); drive flag
;       0xF080 = 1; lamps 0, 1, 2, 3 and 4 lit;
;   80: watch skip 0xF412 = 1 and game state 1 (the watch does nothing while the skip holds);
;   84: skip 0, end guard 0xF37A = 1 (the game has ended, the guard holds the report);
;   90: guard 0 (the report);
;  100: lamp 3 dark; 104: lamp 2 dark; 106: lamp 0 dark;
;  110: drive flag 0 (the session shifts down from the high gear);
;  120: sound 2; 124: sound 0 (waits for 2's clip); 200: sound 1; 204: sound 0 (replaces 1);
;  280: sound 2; 281: sound 0; 282: sound 3 (silences 0, 1 and 2, the waiting 0 with them; two
;       frames in, while clip 2 still sounds).
; Lamps latch on a port-4 write that clears bit 0x20 after one that set it (lamp number in bits 0-2,
; lit in bit 3); sounds 0-3 start on a port-4 write that sets bit 0x10 (number in bits 0-3).
;
; The texts at 0x006B and 0x981F are where the machine's boot skip blanks the startup messages.

FRAMES: equ 0xF300      ; frames since power-on, 8 bits (shown)
TICKS:  equ 0xF301      ; frames since power-on, 16 bits
SCHED:  equ 0xF303      ; next schedule entry (16 bits)
ALPHA:  equ 0xE800
PALETTE: equ 0xFA00
STATE:  equ 0xF41E
SKIP:   equ 0xF412
GUARD:  equ 0xF37A
SCORE:  equ 0xF383
DRIVE:  equ 0xF080

ROW2:   equ ALPHA + 2 * 32 + 2
ROW4:   equ ALPHA + 4 * 32 + 2
ROW6:   equ ALPHA + 6 * 32 + 2
ROW8:   equ ALPHA + 8 * 32 + 2
ROW14:  equ ALPHA + 14 * 32 + 2

EV_RAM: equ 0           ; (tick, 0, address, value)
EV_PORT4: equ 1         ; (tick, 1, value, value after it)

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
        defm "VELGARD SESSION TEST PROGRAM 1.00"
        defb 0
        defs 0xE0 - $
vectors:
        defw isr, isr, isr, frame

start:  ld sp, 0xF3F0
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

        ld a, 1
        ld (STATE), a
        ld hl, schedule
        ld (SCHED), hl

        ld a, 0xE0
        out (0xF0), a
        ld a, 0x81
        out (0xF3), a
        xor a
        ld i, a
        im 2
        ei
idle:   jr idle

isr:    ei
        reti

frame:  push af
        push bc
        push de
        push hl
        ld hl, FRAMES
        inc (hl)
        ld hl, (TICKS)
        inc hl
        ld (TICKS), hl
due:    call run_due
        jr z, due
        call show
        pop hl
        pop de
        pop bc
        pop af
        ei
        reti

; Runs the next schedule entry when its tick has come (Z set: look again), else clears Z.
run_due:
        ld hl, (SCHED)
        ld a, (TICKS)
        cp (hl)
        ret nz
        inc hl
        ld a, (TICKS + 1)
        cp (hl)
        ret nz
        inc hl
        ld a, (hl)
        inc hl
        cp EV_PORT4
        jr z, port4
        ld e, (hl)
        inc hl
        ld d, (hl)
        inc hl
        ld a, (hl)
        inc hl
        ld (de), a
        jr next
port4:  ld a, (hl)
        inc hl
        out (4), a
        ld a, (hl)
        inc hl
        out (4), a
        inc hl
next:   ld (SCHED), hl
        xor a
        ret

show:   ld hl, ROW2
        ld a, (FRAMES)
        call put_byte
        ld hl, ROW4
        in a, (0)
        cpl
        call put_byte
        in a, (1)
        cpl
        call put_byte
        ld hl, ROW6
        ld de, SCORE
        ld b, 6
s6:     ld a, (de)
        inc de
        call put_digit
        djnz s6
        ld hl, ROW8
        ld a, (STATE)
        call put_byte
        ld a, (SKIP)
        call put_byte
        ld a, (GUARD)
        call put_byte
        ld hl, ROW14
        in a, (1)
        cpl
        call put_pairs
        ; The schedule's port-4 values all leave bit 7 clear (the pedal); these two writes set neither
        ; bit 0x20 nor bit 0x10, so they latch no lamp and start no sound.
        in a, (2)
        call put_pairs
        ld a, 0x80
        out (4), a
        in a, (2)
        ld c, a
        xor a
        out (4), a
        ld a, c
        call put_pairs
        ret

; The byte in A as four glyphs of two bits each, bits 7-6 first.
put_pairs:
        ld b, 4
pairs:  rlca
        rlca
        push af
        and 3
        inc a
        ld (hl), a
        inc hl
        pop af
        djnz pairs
        ret

put_byte:
        push af
        rrca
        rrca
        rrca
        rrca
        call put_digit
        pop af
put_digit:
        and 0x0F
        inc a
        ld (hl), a
        inc hl
        ret

; Entries of 6 bytes: tick (16 bits), kind, then an address and a value (RAM) or two port-4 values
; and a pad byte. 0xFF 0xFF ends.
schedule:
        defw 40
        defb EV_RAM
        defw SCORE + 2
        defb 1
        defw 40
        defb EV_RAM
        defw SCORE + 3
        defb 2
        defw 40
        defb EV_RAM
        defw SCORE + 4
        defb 3
        defw 40
        defb EV_RAM
        defw SCORE + 5
        defb 4
        defw 40
        defb EV_RAM
        defw STATE
        defb 3
        defw 40
        defb EV_RAM
        defw DRIVE
        defb 1
        defw 40
        defb EV_PORT4, 0x28, 0x08, 0
        defw 40
        defb EV_PORT4, 0x29, 0x09, 0
        defw 40
        defb EV_PORT4, 0x2A, 0x0A, 0
        defw 40
        defb EV_PORT4, 0x2B, 0x0B, 0
        defw 40
        defb EV_PORT4, 0x2C, 0x0C, 0
        defw 80
        defb EV_RAM
        defw SKIP
        defb 1
        defw 80
        defb EV_RAM
        defw STATE
        defb 1
        defw 84
        defb EV_RAM
        defw SKIP
        defb 0
        defw 84
        defb EV_RAM
        defw GUARD
        defb 1
        defw 90
        defb EV_RAM
        defw GUARD
        defb 0
        defw 100
        defb EV_PORT4, 0x23, 0x03, 0
        defw 104
        defb EV_PORT4, 0x22, 0x02, 0
        defw 106
        defb EV_PORT4, 0x20, 0x00, 0
        defw 110
        defb EV_RAM
        defw DRIVE
        defb 0
        defw 120
        defb EV_PORT4, 0x12, 0x00, 0
        defw 124
        defb EV_PORT4, 0x10, 0x00, 0
        defw 200
        defb EV_PORT4, 0x11, 0x00, 0
        defw 204
        defb EV_PORT4, 0x10, 0x00, 0
        defw 280
        defb EV_PORT4, 0x12, 0x00, 0
        defw 281
        defb EV_PORT4, 0x10, 0x00, 0
        defw 282
        defb EV_PORT4, 0x13, 0x00, 0
        defb 0xFF, 0xFF

        defs 0x981F - $
        ; 0x981F-0x9858: 58 bytes of startup text
        defm "VELGARD SESSION TEST PROGRAM, SECOND STARTUP TEXT OF 58."
        defb 0, 0
