; Session test program for the Ostrak board: a self-running demo that a game session can follow from
; the outside. Everything happens in the interrupt of counter-timer channel 3, taken once a frame at
; the end of the picture, so that each frame shows one finished step; the main loop only waits.
;
; Each frame (TICKS counts frames from power-on, the 30 boot frames included):
; - attract mode: a game starts when player 0's start bit (port 1 bit 5, active low) is down, or when
;   the attract wait runs out (50 frames after power-on, then 20 after game 1 and 200 after game 2);
; - in a game: 0xE624 = 1, the three players' flags set (flag 1 and flag 3 = 1, flag 2 = 0), player 0's
;   seven-digit score at 0xE64D (one decimal digit a byte, most significant first) counts 37 a frame
;   while the player is alive, and the game's event list (frame of the game, action) runs:
;     game 1: 40 loss, 55 continue, 60 play, 100 loss, 115 give up (score into the table, score 0,
;             flag 2 = 1), 130 end;
;     game 2: 40 loss, 60 end (score into the table);
;   loss: flag 3 = 0; continue: flag 2 = 1; play: flag 2 = 0, flag 3 = 1; end: 0xE624 and every flag 0.
;   The games alternate: 1, 2, 1, 2, ... Game 1 reports 80 x 37 = 2960, game 2 40 x 37 = 1480.
; - a finished score goes into the three-row table at 0xE638 (7 digit bytes a row, highest first): it
;   takes the first row it beats, the rows below move down; a score equal to a row it reaches is
;   already listed and changes nothing (so a second run of the same demo leaves its table alone);
; - sound commands (number into 0xE61D, then port 6 bit 5) at fixed frames 48 apart (1.6 s at the
;   session's 30 frames a second): T 40: 8, 88: 115, 136: 57, 184: 7, 232: 114, 280: 21;
; - the screen: the whole tile map holds tile 0x20 in colour bank 1; digits are tile d (0-15) in bank 0,
;   written so that they read left to right on the mirrored picture, starting at picture column 2 of
;   tile rows 2 (the frame counter, 0xE010, as two hex digits), 4 (player 0's score), 6, 7 and 8 (the
;   high-score rows), 10 (0xE624 and player 0's flags 1, 2 and 3) and 12 (the inputs held: input ports 0
;   and 1 complemented, so that a held input is a set bit, as two hex digits each; port 0 bit 0 is the
;   coin, port 1 player 0's up 0x01, down 0x02, left 0x04, right 0x08, button 0x10, start 0x20).
;
; The texts at 0x0067 and 0xB097 are where the machine's boot skip blanks the startup messages.

FRAMES: equ 0xE010      ; frames since power-on, 8 bits (shown)
TICKS: equ 0xE011       ; frames since power-on, 16 bits
INGAME: equ 0xE013      ; 1 during a game
GTIME: equ 0xE014       ; frames since the game started
ATTRACT: equ 0xE015     ; attract frames left before the demo starts a game itself
ALIVE: equ 0xE016       ; 1 while player 0's score counts
GAMENO: equ 0xE017      ; games started, 8 bits
EVPTR: equ 0xE018       ; next entry of the current game's event list (16 bits)
SNDPTR: equ 0xE01A      ; next entry of the sound schedule (16 bits)
AFTER: equ 0xE01C       ; attract wait after the current game

SOUND: equ 0xE61D
GAMEACT: equ 0xE624
HISCORE: equ 0xE638
SCORE0: equ 0xE64D
P0F1: equ 0xE4A2
P1F1: equ 0xE4F2
P2F1: equ 0xE542
P0F2: equ 0xE4DD
P1F2: equ 0xE52D
P2F2: equ 0xE57D
P0F3: equ 0xE4B7
P1F3: equ 0xE4EE
P2F3: equ 0xE53E
PALETTE: equ 0xEC00
TILEMAP: equ 0xF000

; Tile map address of picture column 2 in tile row r (map column 29; the picture is mirrored).
ROW2: equ TILEMAP + 2 * 64 + 29 * 2
ROW4: equ TILEMAP + 4 * 64 + 29 * 2
ROW6: equ TILEMAP + 6 * 64 + 29 * 2
ROW7: equ TILEMAP + 7 * 64 + 29 * 2
ROW8: equ TILEMAP + 8 * 64 + 29 * 2
ROW10: equ TILEMAP + 10 * 64 + 29 * 2
ROW12: equ TILEMAP + 12 * 64 + 29 * 2

EV_LOSS: equ 1
EV_CONT: equ 2
EV_PLAY: equ 3
EV_GIVEUP: equ 4
EV_END: equ 5

        org 0
        di
        jp start
        defs 0x38 - $
        ei
        ret
        defs 0x66 - $
        ret             ; one byte: the text follows at once
        ; 0x0067-0x0086: 32 bytes of startup text
        defm "OSTRAK SESSION TEST PROGRAM 1.0"
        defb 0
        defs 0xE0 - $
vectors:
        defw isr, isr, isr, frame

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

        ; Every map entry 0x2020: tile 0x20 in bank 1 after the board's 0x3000 mask.
        ld hl, TILEMAP
        ld (hl), 0x20
        ld de, TILEMAP + 1
        ld bc, 2047
        ldir

        ; Working state: zeros (the RAM image is zero already), then the first game's set-up.
        ld a, 50
        ld (ATTRACT), a
        ld hl, sounds
        ld (SNDPTR), hl

        ; Counter-timer: vector base 0xE0; only channel 3 armed (the end-of-picture interrupt).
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
        ld (SOUND), a
        ld a, 0x20
        out (6), a
        ret

; Attract mode: start on player 0's start bit or when the wait has run out.
attract:
        in a, (1)
        and 0x20
        jr z, begin
        ld hl, ATTRACT
        dec (hl)
        ret nz
begin:  ld a, 1
        ld (INGAME), a
        ld (GAMEACT), a
        ld (ALIVE), a
        ld (P0F1), a
        ld (P1F1), a
        ld (P2F1), a
        ld (P0F3), a
        ld (P1F3), a
        ld (P2F3), a
        xor a
        ld (P0F2), a
        ld (P1F2), a
        ld (P2F2), a
        ld (GTIME), a
        call clear_score
        ; Odd games (the first, the third, ...) run game 1's list.
        ld hl, GAMENO
        ld a, (hl)
        inc (hl)
        and 1
        ld hl, game1
        ld b, 20
        jr z, chosen
        ld hl, game2
        ld b, 200
chosen: ld (EVPTR), hl
        ld a, b
        ld (AFTER), a
        ret

; One frame of a game: count the score, advance the game clock, run the events that are due.
game_step:
        ld a, (ALIVE)
        or a
        jr z, events
        ld hl, SCORE0 + 6
        ld b, 7
        ld a, 7
        call add_digit
        ld hl, SCORE0 + 5
        ld b, 6
        ld a, 3
        call add_digit
events: ld hl, GTIME
        inc (hl)
        ld a, (hl)
        ld hl, (EVPTR)
        cp (hl)
        ret nz
        inc hl
        ld a, (hl)
        inc hl
        ld (EVPTR), hl
        cp EV_LOSS
        jr z, loss
        cp EV_CONT
        jr z, cont
        cp EV_PLAY
        jr z, play
        cp EV_GIVEUP
        jr z, giveup
        ; EV_END
        call insert_score
        xor a
        ld (INGAME), a
        ld (GAMEACT), a
        ld (ALIVE), a
        ld (P0F1), a
        ld (P1F1), a
        ld (P2F1), a
        ld (P0F2), a
        ld (P1F2), a
        ld (P2F2), a
        ld (P0F3), a
        ld (P1F3), a
        ld (P2F3), a
        ld a, (AFTER)
        ld (ATTRACT), a
        ret
loss:   xor a
        ld (ALIVE), a
        ld (P0F3), a
        ret
cont:   ld a, 1
        ld (P0F2), a
        ret
play:   xor a
        ld (P0F2), a
        inc a
        ld (P0F3), a
        ld (ALIVE), a
        ret
giveup: call insert_score
        call clear_score
        ld a, 1
        ld (P0F2), a
        ret

clear_score:
        ld hl, SCORE0
        ld b, 7
        xor a
clr:    ld (hl), a
        inc hl
        djnz clr
        ret

; Adds A to the digit at HL and carries into the digits before it; B = that digit's position from the
; top (1-7). A carry out of the top digit is dropped.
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

; Puts player 0's score into the high-score table (see the top of the file).
insert_score:
        ld de, HISCORE
        ld c, 0                 ; row
ins_row:
        ; Compare the score with the row at DE, most significant digit first.
        push de
        ld hl, SCORE0
        ld b, 7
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
        jr c, ins_here          ; row digit < score digit: the score beats this row
        ld hl, 7
        add hl, de
        ex de, hl
        inc c
        ld a, c
        cp 3
        jr nz, ins_row
        ret
ins_here:
        ; Move rows c .. 1 down one row: (2 - c) x 7 bytes, from the end.
        ld a, 2
        sub c
        jr z, ins_copy
        ld b, a
        xor a
ins_mul:
        add a, 7
        djnz ins_mul
        push de
        ld c, a
        ld b, 0
        ld hl, HISCORE + 13
        ld de, HISCORE + 20
        lddr
        pop de
ins_copy:
        ld hl, SCORE0
        ld bc, 7
        ldir
        ret

; Draws the counter, the score, the table and the status row.
show:   ld hl, ROW2
        ld a, (FRAMES)
        rrca
        rrca
        rrca
        rrca
        call put_digit
        ld a, (FRAMES)
        call put_digit
        ld hl, ROW4
        ld de, SCORE0
        call put_seven
        ld hl, ROW6
        ld de, HISCORE
        call put_seven
        ld hl, ROW7
        ld de, HISCORE + 7
        call put_seven
        ld hl, ROW8
        ld de, HISCORE + 14
        call put_seven
        ld hl, ROW10
        ld a, (GAMEACT)
        call put_digit
        ld a, (P0F1)
        call put_digit
        ld a, (P0F2)
        call put_digit
        ld a, (P0F3)
        call put_digit
        ld hl, ROW12
        in a, (0)
        call put_held
        in a, (1)
        call put_held
        ret

; The held inputs of a port's value A (active low) as two hex digits at HL.
put_held:
        cpl
        ld c, a
        rrca
        rrca
        rrca
        rrca
        call put_digit
        ld a, c
        jp put_digit

put_seven:
        ld b, 7
p7:     ld a, (de)
        inc de
        call put_digit
        djnz p7
        ret

; Tile (A & 15) in bank 0 at HL; HL moves one picture column right (one map column left).
put_digit:
        and 0x0F
        ld (hl), a
        inc hl
        ld (hl), 0x30
        dec hl
        dec hl
        dec hl
        ret

; The games' event lists: (frame of the game, action), 0 ends (never due: the clock starts at 1).
game1:  defb 40, EV_LOSS, 55, EV_CONT, 60, EV_PLAY, 100, EV_LOSS, 115, EV_GIVEUP, 130, EV_END, 0, 0
game2:  defb 40, EV_LOSS, 60, EV_END, 0, 0

; The sound schedule: frame (16 bits, little-endian), number.
sounds: defb 40, 0, 8
        defb 88, 0, 115
        defb 136, 0, 57
        defb 184, 0, 7
        defb 232, 0, 114
        defb 24, 1, 21
        defb 0xFF, 0xFF

        defs 0xB097 - $
        ; 0xB097-0xB0D3: 61 bytes of startup text
        defm "OSTRAK SESSION TEST PROGRAM, SECOND STARTUP TEXT OF 61 BYTES."
        defb 0
