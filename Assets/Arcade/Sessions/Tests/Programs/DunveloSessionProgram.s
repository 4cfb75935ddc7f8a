| The Dunvelo session test program (68000): a self-running demo that draws, in solid tiles of one
| colour per hex digit (tile t is filled with pixel t, shown in colour bank 1 through palette entry
| 0x20 + t; every tile gets the bank at the start, so that none keeps the machine's empty tile), its frame
| counter, the input and stick bytes it read, the game bytes and the first four high-score records;
| starts a game when the coin-or-start bit of the input byte is down; counts the frames of the first
| button held and of the second button down into two score bytes during a game of 60 frames; ends it
| with the game-end byte and a new first high-score record; moves sprite entry 1 with the stick; and
| sends a sound command every 48th frame from frame 320 on through the capture instruction.
|
| Screen (tile row, columns): row 1 cols 1-4 the frame counter (low word); row 3 cols 1-2 input byte
| 0xD0000, cols 4-5 stick byte 0xE0001; row 5 col 1-2 the game-start byte, 4-5 the game-end byte,
| 7-8, 10-11, 13-14, 16-17 the score bytes 0x60393, 0x60395, 0x60373, 0x60399; rows 8-11 the seven
| values of high-score records 0-3, two digits each at columns 1, 4, 7, 10, 13, 16, 19.

        .equ FRAMES,    0x60000         | long: frame interrupts taken
        .equ SOUNDINDEX,0x60008         | long: next entry of sound_table
        .equ SOUNDCMD,  0x6000C         | byte: command for the capture instruction
        .equ IDLEFLAG,  0x60010
        .equ STATE,     0x60012         | byte: 0 between games, 1 in a game
        .equ GAMETIME,  0x60014         | word: frames of the game so far
        .equ SOUNDWAIT, 0x60016         | word: frames to the next sound command
        .equ GAMESTART, 0x60144
        .equ GAMEEND,   0x6053E
        .equ SCORE0,    0x60393         | counts 1000
        .equ SCORE1,    0x60395         | counts 1005
        .equ SCORE2,    0x60373         | frames of the first button held
        .equ SCORE3,    0x60399         | frames of the second button down
        .equ TABLE,     0x62CF0         | 40 records of 20 bytes, values at the odd offsets 1-13
        .equ PLAYFIELD, 0x70000         | 32 x 32 entries of 4 bytes, the code in byte 1
        .equ SPRITE1,   0x80008         | sprite entry 1: y, flags, code, x in bytes 1, 3, 5, 7
        .equ PALETTE,   0x90000
        .equ INPUTS,    0xD0000
        .equ STICKS,    0xE0001
        .equ GAMEFRAMES,60
        .equ CODE_RC,   PLAYFIELD+1     | + 4 * (32 row + column): the code byte of a tile

        .text
        .org 0
        .long 0x00068000                | supervisor stack
        .long start
        .org 0x64
        .long frame_interrupt           | level 1 autovector

        .org 0x400
start:
        lea     palette_table,%a0
        lea     PALETTE,%a1
        move.w  #63,%d0
1:      move.w  (%a0)+,(%a1)+
        dbra    %d0,1b
        | colour bank 1 in every tile's attribute byte
        lea     PLAYFIELD+3,%a0
        move.w  #1023,%d0
3:      move.b  #0x10,(%a0)
        addq.l  #4,%a0
        dbra    %d0,3b
        | the initial high-score table: values 0-2 of every record 0x24, the rest 0
        lea     TABLE,%a0
        move.w  #39,%d0
2:      move.b  #0x24,1(%a0)
        move.b  #0x24,3(%a0)
        move.b  #0x24,5(%a0)
        lea     20(%a0),%a0
        dbra    %d0,2b
        | sprite entry 1: y 60, colour bank 2 (palette entries 0x10-0x13), sprite 1, x 100
        move.b  #60,SPRITE1+1
        move.b  #0x02,SPRITE1+3
        move.b  #1,SPRITE1+5
        move.b  #100,SPRITE1+7
        move.w  #320,SOUNDWAIT
        move.w  #0x2000,%sr             | all interrupt levels enabled
        bra     idle

| d0.b the value, a1 the code byte of its high digit's tile; the low digit goes one tile right.
draw_byte:
        move.b  %d0,%d1
        lsr.b   #4,%d1
        move.b  %d1,(%a1)
        and.b   #15,%d0
        move.b  %d0,4(%a1)
        rts

frame_interrupt:
        movem.l %d0-%d3/%d7/%a0-%a2,-(%sp)
        addq.l  #1,FRAMES
        move.w  FRAMES+2,%d2
        move.w  %d2,%d0
        lsr.w   #8,%d0
        lea     CODE_RC+4*(32+1),%a1
        bsr     draw_byte
        move.b  %d2,%d0
        lea     CODE_RC+4*(32+3),%a1
        bsr     draw_byte
        move.b  INPUTS,%d0
        lea     CODE_RC+4*(3*32+1),%a1
        bsr     draw_byte
        move.b  STICKS,%d0
        lea     CODE_RC+4*(3*32+4),%a1
        bsr     draw_byte
        | the stick moves the sprite: right (low nibble 15) one step right, left (7) one step left
        move.b  STICKS,%d0
        and.b   #15,%d0
        cmp.b   #15,%d0
        bne.s   1f
        addq.b  #1,SPRITE1+7
1:      cmp.b   #7,%d0
        bne.s   2f
        subq.b  #1,SPRITE1+7
2:      tst.b   STATE
        bne     playing
        btst    #0,INPUTS
        bne     game_done
        move.b  #1,STATE
        move.b  #1,GAMESTART
        clr.b   GAMEEND
        clr.b   SCORE0
        clr.b   SCORE1
        clr.b   SCORE2
        clr.b   SCORE3
        clr.w   GAMETIME
        bra     game_done
playing:
        btst    #5,INPUTS
        bne.s   3f
        addq.b  #1,SCORE2
3:      btst    #4,INPUTS
        bne.s   4f
        addq.b  #1,SCORE3
4:      addq.w  #1,GAMETIME
        cmp.w   #GAMEFRAMES,GAMETIME
        bne     game_done
        move.b  #2,SCORE0
        move.b  #1,SCORE1
        clr.b   GAMESTART
        move.b  #1,GAMEEND
        clr.b   STATE
        bsr     insert_record
game_done:
        move.b  GAMESTART,%d0
        lea     CODE_RC+4*(5*32+1),%a1
        bsr     draw_byte
        move.b  GAMEEND,%d0
        lea     CODE_RC+4*(5*32+4),%a1
        bsr     draw_byte
        move.b  SCORE0,%d0
        lea     CODE_RC+4*(5*32+7),%a1
        bsr     draw_byte
        move.b  SCORE1,%d0
        lea     CODE_RC+4*(5*32+10),%a1
        bsr     draw_byte
        move.b  SCORE2,%d0
        lea     CODE_RC+4*(5*32+13),%a1
        bsr     draw_byte
        move.b  SCORE3,%d0
        lea     CODE_RC+4*(5*32+16),%a1
        bsr     draw_byte
        | records 0-3, one tile row each
        lea     TABLE+1,%a0
        lea     CODE_RC+4*(8*32+1),%a2
        moveq   #3,%d2
5:      move.l  %a2,%a1
        moveq   #6,%d3
6:      move.b  (%a0),%d0
        addq.l  #2,%a0
        bsr     draw_byte
        lea     12(%a1),%a1
        dbra    %d3,6b
        lea     6(%a0),%a0
        lea     128(%a2),%a2
        dbra    %d2,5b
        | a sound every 48th frame from frame 320 on (the session has loaded the clips of the low
        | numbers by then), the commands of sound_table in turn
        subq.w  #1,SOUNDWAIT
        bne.s   7f
        move.w  #48,SOUNDWAIT
        move.l  SOUNDINDEX,%d0
        lea     sound_table,%a0
        move.b  (%a0,%d0.l),SOUNDCMD
        addq.l  #1,%d0
        and.l   #3,%d0
        move.l  %d0,SOUNDINDEX
        jsr     send_sound
7:      movem.l (%sp)+,%d0-%d3/%d7/%a0-%a2
        rte

| The finished game's record goes first, the others one place down (the last one drops out):
| values "A", "B", "C" and the four score bytes.
insert_record:
        lea     TABLE+39*20,%a0
        lea     TABLE+40*20,%a1
        move.w  #39*20-1,%d0
1:      move.b  -(%a0),-(%a1)
        dbra    %d0,1b
        lea     TABLE,%a0
        moveq   #19,%d0
2:      clr.b   (%a0)+
        dbra    %d0,2b
        move.b  #0x41,TABLE+1
        move.b  #0x42,TABLE+3
        move.b  #0x43,TABLE+5
        move.b  SCORE0,TABLE+7
        move.b  SCORE1,TABLE+9
        move.b  SCORE2,TABLE+11
        move.b  SCORE3,TABLE+13
        rts

| Non-looping numbers only (the board's capture precedes a looping one with a stop entry).
sound_table:
        .byte   9, 12, 20, 33

        .even
palette_table:
        .set i,0
        .rept 64
        .word   (i*37+5)&0x1FF
        .set i,i+1
        .endr

| The boot skip patches the ROM from here on: the code must end before it.
        .org 0x1AD8

| The idle loop: the BCLR that leaves pc at 0x3520 ends the slice.
        .org 0x3518
idle:
        bclr    #0,IDLEFLAG
        bra.s   idle

| The capture instruction: the MOVE.B into D7 that leaves pc at 0xBB7A.
        .org 0xBB74
send_sound:
        move.b  SOUNDCMD,%d7
        rts
