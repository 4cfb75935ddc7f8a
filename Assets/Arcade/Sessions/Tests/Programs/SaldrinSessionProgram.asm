; Session test program for the Saldrin board: a self-running demo that a game session can follow from
; the outside. Everything happens in the interrupt of counter-timer channel 3, taken once a frame, so
; that each frame shows one finished step; the main loop only waits.
;
; Each frame (TICKS counts frames from power-on, the 140 boot frames included):
; - attract mode: a game starts when the start bit (port 0 bit 2, active low) is down, or when the
;   attract wait runs out (255 frames after power-on, then 30 after game 1 and 250 after game 2);
; - in a game: the game byte 0xE4A7 is 3, from the game's frame 20 on 5, and 0 again at its end; the
;   six-digit score at 0xE3F5 (one decimal digit a byte, most significant first) counts 25 a frame;
;   game 1 ends at its frame 60 (score 1500), game 2 at its frame 44 (score 1100); the games alternate;
; - a finished score goes into the ten-entry table at 0xE014 (3 initials "SLD", 3 packed-BCD score
;   bytes, highest first): it takes the first entry it beats, the entries below move down; a score
;   equal to an entry it reaches is already listed and changes nothing (so a second run of the same
;   demo leaves its table alone);
; - sound commands to sound port 0x1E at fixed frames 48 apart (1.6 s at the session's 30 frames a
;   second): T 184: 7, 232: 30, 280: 33, 328: 65, 376: 20 (none in the frames a coin and its start
;   run inside one engine frame near T 160, whose sounds the session does not collect);
; - the screen: the whole tile map holds tile 0x20; digits are tile d (0-15) with attribute 0x30 (bank 3),
;   written so that they read left to right on the mirrored picture, starting at picture column 2 of
;   tile rows 2 (the frame counter, FRAMES, two hex digits), 4 (the score), 6 (the game byte, two hex
;   digits), 8 (the inputs held: ports 0 and 1 complemented, so that a held input is a set bit, two hex
;   digits each; port 0 bit 0 the coin, bit 2 the start; port 1 right 0x01, left 0x02, down 0x04,
;   up 0x08, action 0x10) and 10 to 19 (the table's score bytes, six hex digits an entry).
;
; The texts at 0x006B and 0x3CB4 are where the machine's boot skip blanks the startup messages.

FRAMES: equ 0xE100      ; frames since power-on, 8 bits (shown)
TICKS: equ 0xE101       ; frames since power-on, 16 bits
INGAME: equ 0xE103      ; 1 during a game
GTIME: equ 0xE104       ; frames since the game started
ATTRACT: equ 0xE105     ; attract frames left before the demo starts a game itself
GAMENO: equ 0xE106      ; games started, 8 bits
GLEN: equ 0xE107        ; the current game's last frame
AFTER: equ 0xE108       ; attract wait after the current game
SNDPTR: equ 0xE10A      ; next entry of the sound schedule (16 bits)
PACK: equ 0xE10C        ; the finished score as 3 packed-BCD bytes

HISCORE: equ 0xE014
SCORE: equ 0xE3F5
GAMEBYTE: equ 0xE4A7
TILEMAP: equ 0xF000
PALETTE: equ 0xF800

; Tile map address of picture column 2 in tile row r (map column 29; the picture is mirrored).
ROW2: equ TILEMAP + 2 * 64 + 29 * 2
ROW4: equ TILEMAP + 4 * 64 + 29 * 2
ROW6: equ TILEMAP + 6 * 64 + 29 * 2
ROW8: equ TILEMAP + 8 * 64 + 29 * 2
ROW10: equ TILEMAP + 10 * 64 + 29 * 2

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
        defm "SALDRIN SESSION TEST PROGRAM 1."
        defs 0xE0 - $
vectors:
        defw isr, isr, isr, frame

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

        ; Every map entry 0x2020: tile 0x20.
        ld hl, TILEMAP
        ld (hl), 0x20
        ld de, TILEMAP + 1
        ld bc, 2047
        ldir

        ld a, 255
        ld (ATTRACT), a
        ld hl, sounds
        ld (SNDPTR), hl

        ; Counter-timer: vector base 0xE0; only channel 3 armed (once a frame).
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
        call sounds_due
        ld a, (INGAME)
        or a
        jr nz, playing
        call attract
        jr draw
playing:
        call game_step
draw:   call show
        pop hl
        pop de
        pop bc
        pop af
        ei
        reti

; The next scheduled sound when its frame has come: (TICKS low, TICKS high, number), 0xFF 0xFF ends.
sounds_due:
        ld hl, (SNDPTR)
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
        ld (SNDPTR), hl
        out (0x1E), a
        ret

; Attract mode: start on the start bit or when the wait has run out.
attract:
        in a, (0)
        and 0x04
        jr z, begin
        ld hl, ATTRACT
        dec (hl)
        ret nz
begin:  ld a, 1
        ld (INGAME), a
        ld a, 3
        ld (GAMEBYTE), a
        xor a
        ld (GTIME), a
        ld hl, SCORE
        ld b, 6
clr:    ld (hl), a
        inc hl
        djnz clr
        ; Odd games (the first, the third, ...) last 60 frames, even ones 44.
        ld hl, GAMENO
        ld a, (hl)
        inc (hl)
        and 1
        ld bc, 60 * 256 + 30
        jr z, chosen
        ld bc, 44 * 256 + 250
chosen: ld a, b
        ld (GLEN), a
        ld a, c
        ld (AFTER), a
        ret

; One frame of a game: count the score, advance the game clock, change the game byte, end the game.
game_step:
        ld hl, SCORE + 5
        ld b, 6
        ld a, 5
        call add_digit
        ld hl, SCORE + 4
        ld b, 5
        ld a, 2
        call add_digit
        ld hl, GTIME
        inc (hl)
        ld a, (hl)
        cp 20
        jr nz, not20
        ld a, 5
        ld (GAMEBYTE), a
        ret
not20:  ld hl, GLEN
        cp (hl)
        ret nz
        call insert_score
        xor a
        ld (INGAME), a
        ld (GAMEBYTE), a
        ld a, (AFTER)
        ld (ATTRACT), a
        ret

; Adds A to the digit at HL and carries into the digits before it; B = that digit's position from the
; top (1-6). A carry out of the top digit is dropped.
add_digit:
        add a, (hl)
adl:    cp 10
        jr c, add_done
        sub 10
        ld (hl), a
        dec b
        ret z
        dec hl
        ld a, (hl)
        inc a
        jr adl
add_done:
        ld (hl), a
        ret

; Puts the score into the high-score table (see the top of the file).
insert_score:
        ld hl, SCORE
        ld de, PACK
        ld b, 3
pack:   ld a, (hl)
        rlca
        rlca
        rlca
        rlca
        inc hl
        or (hl)
        inc hl
        ld (de), a
        inc de
        djnz pack
        ld de, HISCORE + 3
        ld c, 0                 ; entry
ins_row:
        push de
        ld hl, PACK
        ld b, 3
ins_cmp:
        ld a, (de)
        cp (hl)
        jr nz, ins_diff
        inc hl
        inc de
        djnz ins_cmp
        pop de
        ret                     ; equal: already listed
ins_diff:
        pop de
        jr c, ins_here          ; entry byte < score byte: the score beats this entry
        ld hl, 6
        add hl, de
        ex de, hl
        inc c
        ld a, c
        cp 10
        jr nz, ins_row
        ret
ins_here:
        ; Move entries c .. 8 down one entry: (9 - c) x 6 bytes, from the end.
        dec de
        dec de
        dec de                  ; DE = the entry's first byte
        ld a, 9
        sub c
        jr z, ins_copy
        ld b, a
        xor a
ins_mul:
        add a, 6
        djnz ins_mul
        push de
        ld c, a
        ld b, 0
        ld hl, HISCORE + 9 * 6 - 1
        ld de, HISCORE + 10 * 6 - 1
        lddr
        pop de
ins_copy:
        ld hl, initials
        ld bc, 3
        ldir
        ld hl, PACK
        ld bc, 3
        ldir
        ret

initials:
        defm "SLD"

; Draws the counter, the score, the game byte, the inputs and the table.
show:   ld hl, ROW2
        ld a, (FRAMES)
        call put_byte
        ld hl, ROW4
        ld de, SCORE
        ld b, 6
s6:     ld a, (de)
        inc de
        call put_digit
        djnz s6
        ld hl, ROW6
        ld a, (GAMEBYTE)
        call put_byte
        ld hl, ROW8
        in a, (0)
        cpl
        call put_byte
        in a, (1)
        cpl
        call put_byte
        ; Table entry i's three score bytes at tile row 10 + i.
        ld hl, ROW10
        ld de, HISCORE + 3
        ld c, 10
srow:   push hl
        ld b, 3
sbytes: ld a, (de)
        inc de
        call put_byte
        djnz sbytes
        inc de
        inc de
        inc de
        pop hl
        push de
        ld de, 64
        add hl, de
        pop de
        dec c
        jr nz, srow
        ret

; A as two hex digits at HL.
put_byte:
        push af
        rrca
        rrca
        rrca
        rrca
        call put_digit
        pop af
        jp put_digit

; Tile (A & 15) with attribute 0x30 at HL; HL moves one picture column right (one map column left).
put_digit:
        and 0x0F
        ld (hl), a
        inc hl
        ld (hl), 0x30
        dec hl
        dec hl
        dec hl
        ret

; The sound schedule: frame (16 bits, little-endian), number.
sounds: defb 184, 0, 7
        defb 232, 0, 30
        defb 24, 1, 33
        defb 72, 1, 65
        defb 120, 1, 20
        defb 0xFF, 0xFF

        defs 0x3CB4 - $
        ; 0x3CB4-0x3CEC: 57 bytes of startup text
        defm "SALDRIN SESSION TEST PROGRAM, SECOND STARTUP TEXT OF 57."
        defb 0
