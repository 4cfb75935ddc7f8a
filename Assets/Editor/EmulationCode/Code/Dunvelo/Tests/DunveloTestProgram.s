| Home-made Dunvelo test program (68000). It fills the palette, the playfield and six sprite entries from
| tables, starts timer 1 of the timer module with its interrupt (level 2), counts frame interrupts (level 1)
| and timer interrupts in RAM, copies the input bytes to RAM every frame, moves sprite entry 1 right one
| step every frame and sprite entry 5 by the low stick nibble of 0xE0001, sends a sound command every 16th
| frame through the capture instruction, and waits in the idle loop the board skips.
|
| RAM (at 0x60000 and above every write is stored):
|   0x60000 long  frame interrupts taken
|   0x60004 long  timer interrupts taken
|   0x60008 long  index of the next sound in sound_table
|   0x6000C byte  sound command for the capture instruction
|   0x60010 byte  idle flag
|   0x60020 byte  copy of input byte 0xD0000; 0x60021 copy of joystick byte 0xE0001; 0x60022 of 0xE0000

        .equ FRAMES,    0x60000
        .equ TICKS,     0x60004
        .equ SOUNDINDEX,0x60008
        .equ SOUNDCMD,  0x6000C
        .equ IDLEFLAG,  0x60010
        .equ INPUTCOPY, 0x60020
        .equ SPRITE1X,  0x8000F
        .equ SPRITE5X,  0x8002F

        .text
        .org 0
        .long 0x00068000                | supervisor stack
        .long start
        .org 0x64
        .long frame_interrupt           | level 1 autovector
        .long timer_interrupt           | level 2 autovector

        .org 0x400
start:
        | palette: 64 words from palette_table
        lea     palette_table,%a0
        lea     0x90000,%a1
        move.w  #63,%d0
1:      move.w  (%a0)+,(%a1)+
        dbra    %d0,1b
        | playfield: 1024 entries of 4 bytes
        lea     playfield_table,%a0
        lea     0x70000,%a1
        move.w  #1023,%d0
2:      move.l  (%a0)+,(%a1)+
        dbra    %d0,2b
        | sprite entries 0-5
        lea     sprite_table,%a0
        lea     0x80000,%a1
        move.w  #11,%d0
3:      move.l  (%a0)+,(%a1)+
        dbra    %d0,3b
        | timer 1: control register 2 bit 0 makes register 0 reach control register 1; reset, then
        | interrupt enable in continuous 16-bit mode; latch 0x03E8 = 1000 cycles
        move.b  #0x01,0xA0003
        move.b  #0x01,0xA0001
        move.b  #0x40,0xA0001
        move.b  #0x03,0xA0005
        move.b  #0xE8,0xA0007
        move.w  #0x2000,%sr             | all interrupt levels enabled
        bra     idle

frame_interrupt:
        movem.l %d0/%d7/%a0,-(%sp)
        addq.l  #1,FRAMES
        move.b  0xD0000,INPUTCOPY
        move.b  0xE0001,INPUTCOPY+1
        move.b  0xE0000,INPUTCOPY+2
        addq.b  #1,SPRITE1X             | sprite entry 1 drifts right a step every frame
        move.b  0xE0001,%d0             | stick nibble 7 moves sprite entry 5 right, 15 left
        and.b   #15,%d0
        cmp.b   #7,%d0
        bne.s   5f
        addq.b  #2,SPRITE5X
5:      cmp.b   #15,%d0
        bne.s   6f
        subq.b  #2,SPRITE5X
6:      move.l  FRAMES,%d0
        and.l   #15,%d0
        bne.s   4f
        move.l  SOUNDINDEX,%d0
        lea     sound_table,%a0
        move.b  (%a0,%d0.l),SOUNDCMD
        addq.l  #1,%d0
        and.l   #3,%d0
        move.l  %d0,SOUNDINDEX
        jsr     send_sound
4:      movem.l (%sp)+,%d0/%d7/%a0
        rte

timer_interrupt:
        tst.b   0xA0003                 | status read: arms the flags that are set
        tst.b   0xA0005                 | counter read of timer 1: clears its flag
        addq.l  #1,TICKS
        rte

sound_table:
        .byte   48, 49, 5, 0

        .even
palette_table:
        .set i,0
        .rept 64
        .word   (i*37+5)&0x1FF
        .set i,i+1
        .endr

| Sprite entries: bytes 1, 3, 5, 7 = y, flags, code, x. Entry 0 is never drawn; entry 4 (y = 1) is
| skipped; entry 5 uses the code bit in flag bit 3 (sprite 0x103).
sprite_table:
        .byte 0,100, 0,0x00, 0,1, 0,10
        .byte 0,200, 0,0x00, 0,1, 0,40
        .byte 0,150, 0,0x11, 0,2, 0,60
        .byte 0,2,   0,0x22, 0,1, 0,250
        .byte 0,1,   0,0x00, 0,1, 0,90
        .byte 0,60,  0,0x0B, 0,3, 0,180

| The idle loop: the BCLR that leaves pc at 0x3520 ends the slice.
        .org 0x3518
idle:
        bclr    #0,IDLEFLAG
        bra.s   idle

| Playfield entry k: code k & 15 in byte 1; attribute in byte 3 with the mirror bits from tile row bits
| 0-1 and the colour bits from tile row bits 2-3.
        .org 0x4000                     | clear of the ROM areas the boot skip patches
playfield_table:
        .set k,0
        .rept 1024
        .byte 0, k&15, 0, (((k>>5)&3)<<2)+(((k>>7)&3)<<4)   | "|" starts a comment here: add the disjoint bits
        .set k,k+1
        .endr

| The capture instruction: the MOVE.B into D7 that leaves pc at 0xBB7A.
        .org 0xBB74
send_sound:
        move.b  SOUNDCMD,%d7
        rts
