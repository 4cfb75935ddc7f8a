| The Morbrel session test program (68010), a self-running demo for the standard game and, with the
| byte at 0x300 set to 1, for the later program (which runs in mode 2). It uses no bank switching, so
| it runs the same in both modes.
|
| Every frame (video interrupt, level 4) it counts the frame, polls the coin counters (command 3,
| answered with level 6), starts a game at a start press (the player's input bit 0 going from
| released to pressed), scores a running game, sends its scheduled sound commands, changes the
| watched word every 64 frames outside a game (as the attract loop does), and draws in the
| alphanumerics (character 1 + d is the hex digit d, see MorbrelSessionFont.h):
|   row 1: frame counter (columns 1-4), the four players' input bits (NOT the input bytes;
|          columns 7, 10, 13, 16)
|   row 3: game running (column 1), its player (3), credits (5-6), watched word (8-11)
|   row 4: the game's score (columns 1-4)
|   rows 6-10: high-score records 0-4: score (columns 1-4), packed name (6-9)
| A game lasts 120 frames and scores 123 a frame. It writes the player's state (1 in a game, then 0),
| score and report values at both address sets (standard and later program); at its end the state
| goes to 0 before the watched word changes, and the score goes into the 40-record high-score table
| (5 bytes a record: 0, score high, score low, name packed in base 40) under the name "AAA", "BBB",
| "CCC" or "DDD" of the player. The score stays in RAM until the next game starts.
| ("|" starts a comment for this assembler.)

        .equ FRAMES,    0x800100
        .equ GAME,      0x800102
        .equ GPLAYER,   0x800104
        .equ GFRAMES,   0x800106
        .equ CREDITS,   0x800108
        .equ SCORE,     0x80010A
        .equ SCHEDIDX,  0x80010E
        .equ VARIANT,   0x800110
        .equ PREVIN,    0x800112        | four bytes: last raw input byte of each player

        .equ INPUTS,    0x803001
        .equ SOUND,     0x803170
        .equ RESPONSE,  0x80300F
        .equ WATCH,     0x904F76
        .equ STATE_A,   0x9048D6
        .equ SCORE_A,   0x9048EE
        .equ REP1_A,    0x904A3C
        .equ REP2_A,    0x904A34
        .equ STATE_B,   0x904980
        .equ SCORE_B,   0x904990
        .equ REP1_B,    0x904B32
        .equ REP2_B,    0x904B2A
        .equ TABLE,     0x904DE8
        .equ ALPHA,     0x905000
        .equ PALETTE,   0x910000
        .equ OPAQUE,    0x8000
        .equ GAMELEN,   120
        .equ PERFRAME,  123

        .text
        .org 0
        .long 0x00801F00                | supervisor stack
        .long start
        .org 0x70
        .long video_interrupt           | level 4 autovector
        .org 0x78
        .long sound_interrupt           | level 6 autovector

        .org 0x300
variant_flag:
        .byte 0                         | 1 in the later program's image
        .even

        .org 0x400
start:
        moveq   #0,%d0
        move.b  variant_flag,%d0
        move.w  %d0,VARIANT
        | Alphanumerics palette 0: black, white.
        move.w  #0x0000,PALETTE
        move.w  #0xFFFF,PALETTE+2
        move.w  #0x2000,%sr
idle:   bra.s   idle

video_interrupt:
        movem.l %d0-%d7/%a0-%a3,-(%sp)
        addq.w  #1,FRAMES
        move.w  #3,SOUND                | the coin request
        bsr     game_step
        bsr     sound_step
        bsr     attract_step
        bsr     draw
        movem.l (%sp)+,%d0-%d7/%a0-%a3
        rte

| The response to the coin request: four 2-bit counters, added up into the credits.
sound_interrupt:
        movem.l %d0-%d2,-(%sp)
        moveq   #0,%d0
        move.b  RESPONSE,%d0
        moveq   #3,%d2
        moveq   #0,%d1
1:      move.w  %d0,%d1
        and.w   #3,%d1
        add.w   %d1,CREDITS
        lsr.w   #2,%d0
        dbra    %d2,1b
        movem.l (%sp)+,%d0-%d2
        rte

| d0 = player: a0 -> its state at set A, a1 at set B (4 bytes a player); d1 = 4p.
player_slots:
        move.w  %d0,%d1
        lsl.w   #2,%d1
        lea     STATE_A,%a0
        lea     STATE_B,%a1
        rts

game_step:
        tst.w   GAME
        bne     in_game
        | Outside a game: a start press (bit 0 released in the last frame, pressed now) starts one.
        moveq   #0,%d0
        lea     INPUTS,%a0
        lea     PREVIN,%a1
1:      move.b  (%a0),%d2
        move.b  (%a1),%d3
        move.b  %d2,(%a1)+
        btst    #0,%d3
        beq.s   2f                      | was pressed (or never released)
        btst    #0,%d2
        beq.s   start_game
2:      addq.l  #2,%a0
        addq.w  #1,%d0
        cmp.w   #4,%d0
        bne.s   1b
        rts
start_game:
        | The other players' last bytes are kept for their next edge.
        move.w  %d0,GPLAYER
        move.w  #1,GAME
        clr.w   GFRAMES
        clr.l   SCORE
        bsr     player_slots
        move.l  #1,0(%a0,%d1.w)
        move.l  #1,0(%a1,%d1.w)
        lea     SCORE_A,%a0
        clr.l   0(%a0,%d1.w)
        lea     SCORE_B,%a0
        clr.l   0(%a0,%d1.w)
        | Report values: 7 at set A (one word), 7 + p at set B; the second ones 2 + p.
        move.w  #7,REP1_A
        lsr.w   #1,%d1                  | 2p
        move.w  %d0,%d2
        addq.w  #7,%d2
        lea     REP1_B,%a0
        move.w  %d2,0(%a0,%d1.w)
        move.w  %d0,%d2
        addq.w  #2,%d2
        lea     REP2_A,%a0
        move.w  %d2,0(%a0,%d1.w)
        lea     REP2_B,%a0
        move.w  %d2,0(%a0,%d1.w)
        addq.w  #1,WATCH                | a change while the state is 1
        rts

in_game:
        addq.w  #1,GFRAMES
        add.l   #PERFRAME,SCORE
        move.w  GPLAYER,%d0
        bsr     player_slots
        move.l  SCORE,%d2
        lea     SCORE_A,%a2
        move.l  %d2,0(%a2,%d1.w)
        lea     SCORE_B,%a2
        move.l  %d2,0(%a2,%d1.w)
        cmp.w   #GAMELEN,GFRAMES
        bne.s   9f
        | The end: the state goes to 0 first, then the watched word changes.
        clr.l   0(%a0,%d1.w)
        clr.l   0(%a1,%d1.w)
        addq.w  #1,WATCH
        clr.w   GAME
        bsr     insert_score
9:      rts

| The game's score (16 bits) into the table before the first record it beats; the records below
| move down one and the last drops out. Byte access only: the records start at odd addresses too.
insert_score:
        move.w  SCORE+2,%d3
        lea     TABLE,%a0
        moveq   #0,%d4
1:      cmp.w   #40,%d4
        beq.s   9f
        moveq   #0,%d5
        move.b  1(%a0),%d5
        lsl.w   #8,%d5
        move.b  2(%a0),%d5
        cmp.w   %d5,%d3
        bhi.s   2f
        addq.l  #5,%a0
        addq.w  #1,%d4
        bra.s   1b
2:      moveq   #39,%d6
        sub.w   %d4,%d6
        mulu.w  #5,%d6
        lea     TABLE+200,%a1
        lea     TABLE+195,%a2
        subq.w  #1,%d6
        bmi.s   4f
3:      move.b  -(%a2),-(%a1)
        dbra    %d6,3b
4:      clr.b   (%a0)
        move.w  %d3,%d5
        lsr.w   #8,%d5
        move.b  %d5,1(%a0)
        move.b  %d3,2(%a0)
        move.w  GPLAYER,%d5
        addq.w  #1,%d5
        mulu.w  #1641,%d5               | three equal letters: (1 + p) x (1600 + 40 + 1)
        move.w  %d5,%d6
        lsr.w   #8,%d6
        move.b  %d6,3(%a0)
        move.b  %d5,4(%a0)
9:      rts

| The schedule: (frame, command) pairs ending with frame 0.
sound_step:
        lea     schedule_a,%a0
        tst.w   VARIANT
        beq.s   1f
        lea     schedule_b,%a0
1:      move.w  SCHEDIDX,%d0
        lsl.w   #2,%d0
        move.w  0(%a0,%d0.w),%d1
        beq.s   9f
        cmp.w   FRAMES,%d1
        bne.s   9f
        move.w  2(%a0,%d0.w),SOUND
        addq.w  #1,SCHEDIDX
9:      rts

attract_step:
        tst.w   GAME
        bne.s   9f
        move.w  FRAMES,%d0
        and.w   #63,%d0
        cmp.w   #32,%d0
        bne.s   9f
        addq.w  #1,WATCH
9:      rts

| d0.w value, d2 digits - 1, a0 -> first cell (value's top digits first: d0 is rotated left so that
| its first digit is in the top nibble).
hex:    rol.w   #4,%d0
        move.w  %d0,%d1
        and.w   #15,%d1
        add.w   #OPAQUE+1,%d1
        move.w  %d1,(%a0)+
        dbra    %d2,hex
        rts

        .equ ROW1,  ALPHA+2*64*1
        .equ ROW3,  ALPHA+2*64*3
        .equ ROW4,  ALPHA+2*64*4
        .equ ROW6,  ALPHA+2*64*6

draw:
        move.w  FRAMES,%d0
        moveq   #3,%d2
        lea     ROW1+2*1,%a0
        bsr     hex
        | The input bits of players 0-3.
        lea     INPUTS,%a2
        lea     ROW1+2*7,%a0
        moveq   #3,%d4
1:      move.b  (%a2),%d0
        not.b   %d0
        lsl.w   #8,%d0
        moveq   #1,%d2
        bsr     hex
        addq.l  #2,%a0
        addq.l  #2,%a2
        dbra    %d4,1b
        | Game, player, credits, watched word.
        move.w  GAME,%d0
        ror.w   #4,%d0
        moveq   #0,%d2
        lea     ROW3+2*1,%a0
        bsr     hex
        move.w  GPLAYER,%d0
        ror.w   #4,%d0
        moveq   #0,%d2
        lea     ROW3+2*3,%a0
        bsr     hex
        move.w  CREDITS,%d0
        lsl.w   #8,%d0
        moveq   #1,%d2
        lea     ROW3+2*5,%a0
        bsr     hex
        move.w  WATCH,%d0
        moveq   #3,%d2
        lea     ROW3+2*8,%a0
        bsr     hex
        move.w  SCORE+2,%d0
        moveq   #3,%d2
        lea     ROW4+2*1,%a0
        bsr     hex
        | High-score records 0-4.
        lea     TABLE,%a2
        lea     ROW6+2*1,%a3
        moveq   #4,%d4
2:      moveq   #0,%d0
        move.b  1(%a2),%d0
        lsl.w   #8,%d0
        move.b  2(%a2),%d0
        moveq   #3,%d2
        move.l  %a3,%a0
        bsr     hex
        moveq   #0,%d0
        move.b  3(%a2),%d0
        lsl.w   #8,%d0
        move.b  4(%a2),%d0
        moveq   #3,%d2
        addq.l  #2,%a0
        bsr     hex
        addq.l  #5,%a2
        add.l   #2*64,%a3
        dbra    %d4,2b
        rts

        .even
| The first sound comes some 300 frames after the start-up skip, once the session has loaded its
| table (a file a frame).
| Standard game: a numbered sound, 36 (its shared file when its own is missing), another numbered
| one, the loop 50 and its stop 51, and 200.
schedule_a:
        .word 480,12, 540,36, 600,100, 660,50, 720,51, 780,200, 0,0
| Later program: a numbered sound, the speech samples 90 and 91 (queued: 91 waits for 90), the loop
| 32 and its stop 33, and the speech sample 190.
schedule_b:
        .word 480,12, 540,90, 542,91, 620,32, 680,33, 740,190, 0,0

        .org 0x5FFFF
        .byte   0
