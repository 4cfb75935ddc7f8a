| Home-made Morbrel test program (68010), run in mode 0 (bank-chip variant 0). It switches banks with the
| chip's sequences and records what the window shows, fills the palettes, the playfield map, three motion
| objects in two lists and a few alphanumerics, sets the scroll registers, then waits. The video interrupt
| (level 4) counts frames, sends sound command 59 and the coin request 3 in turn, and copies player 0's
| input; the sound response interrupt (level 6) records the response byte.
|
| RAM:
|   0x800100 long  video interrupts taken
|   0x800104 byte  last sound response
|   0x800108 long  sound response interrupts taken
|   0x800110-0x800114  first window byte after each bank change (banks fill with 0xB0 + bank)
|   0x800120 byte  copy of player 0's input byte
| ("|" starts a comment for this assembler: expressions add disjoint bits with "+".)

        .equ FRAMES,    0x800100
        .equ RESPONSE,  0x800104
        .equ RESPONSES, 0x800108
        .equ MARKERS,   0x800110
        .equ INPUTCOPY, 0x800120
        .equ WINDOW,    0x38000

        .text
        .org 0
        .long 0x00801F00                | supervisor stack
        .long start
        .org 0x70
        .long video_interrupt           | level 4 autovector
        .org 0x78
        .long sound_interrupt           | level 6 autovector

        .org 0x400
start:
        | Bank chip, variant 0. A selector read switches; a second selector is ignored until word 0.
        lea     WINDOW+2*0x28,%a0
        move.b  (%a0),%d0               | MOVE.B (A0),D0 reports its read: bank 1
        move.b  WINDOW,MARKERS
        lea     WINDOW+2*0x30,%a0
        move.b  (%a0),%d0               | ignored in state 1
        move.b  WINDOW,MARKERS+1
        lea     WINDOW,%a0
        move.b  (%a0),%d0               | word 0: back to idle
        | The long sequence pends bank 2, which the next selector (of bank 0) applies.
        lea     WINDOW+2*0x69,%a0
        move.b  (%a0),%d0
        lea     WINDOW+2*0x3735,%a0
        move.b  (%a0),%d0
        lea     WINDOW+2*0x3766,%a0
        move.b  (%a0),%d0
        lea     WINDOW+2*0x20,%a0
        move.b  (%a0),%d0
        move.b  WINDOW,MARKERS+2
        | Writes into the bank region are accesses too (and change no ROM byte).
        move.w  #0,WINDOW
        move.w  #0,WINDOW+2*0x38        | selector of bank 3
        move.b  WINDOW,MARKERS+3
        move.w  #0,WINDOW
        lea     WINDOW+2*0x20,%a0
        move.b  (%a0),%d0               | bank 0
        move.b  WINDOW,MARKERS+4

        | Palette RAM 0x910000-0x9105FF.
        lea     palette_table,%a0
        lea     0x910000,%a1
        move.w  #0x17F,%d0
1:      move.l  (%a0)+,(%a1)+
        dbra    %d0,1b
        | Playfield map 0x900000-0x901FFF.
        lea     map_table,%a0
        lea     0x900000,%a1
        move.w  #2047,%d0
2:      move.l  (%a0)+,(%a1)+
        dbra    %d0,2b
        | Motion objects 1-3: code, position, size, link.
        move.w  #16,0x902002
        move.w  #0x1903,0x902802
        move.w  #0xC609,0x903002
        move.w  #2,0x903802
        move.w  #40,0x902004
        move.w  #0xA785,0x902804
        move.w  #0xB100,0x903004
        move.w  #1,0x903804
        move.w  #50,0x902006
        move.w  #0xFE07,0x902806
        move.w  #0xF208,0x903006
        move.w  #3,0x903806
        | Start table: lists 1 and 3; the repeated 3s are skipped.
        lea     0x905F80,%a1
        move.w  #1,(%a1)+
        move.w  #62,%d0
3:      move.w  #3,(%a1)+
        dbra    %d0,3b
        | Alphanumerics: row 2 columns 3-6, row 29 column 41.
        move.w  #0x9407,0x905000+2*(64*2+3)
        move.w  #0x5009,0x905000+2*(64*2+4)
        move.w  #0x8000,0x905000+2*(64*2+5)
        move.w  #0x0C00,0x905000+2*(64*2+6)
        move.w  #0xFC0C,0x905000+2*(64*29+41)
        | Scroll: x 5, y 3 (bits 7-15 of the vertical register).
        move.w  #5,0x930000
        move.w  #3*128,0x905F6E
        move.w  #0x2000,%sr
idle:   bra.s   idle

video_interrupt:
        movem.l %d0,-(%sp)
        addq.l  #1,FRAMES
        move.l  FRAMES,%d0
        and.w   #7,%d0
        cmp.w   #1,%d0
        bne.s   4f
        move.w  #59,0x803170            | a looping sound
4:      cmp.w   #5,%d0
        bne.s   5f
        move.w  #3,0x803170             | the coin request: answered with level 6
5:      move.b  0x803001,INPUTCOPY
        movem.l (%sp)+,%d0
        rte

sound_interrupt:
        move.b  0x80300F,RESPONSE
        addq.l  #1,RESPONSES
        rte

        .even
palette_table:
        .set a,0
        .rept 0x300
        .word   (a*0x2F1B+0x1357)&0xFFFF
        .set a,a+1
        .endr

map_table:
        .set n,0
        .rept 4096
        .word   ((3*(n>>6)+(n&63))&63)+((((n>>6)+(n&63))&7)<<12)+(((n>>6)&1)<<15)
        .set n,n+1
        .endr

| The banked ROM: four 8 KB banks, each filled with 0xB0 + its number.
        .org 0x38000
        .fill   0x2000,1,0xB0
        .fill   0x2000,1,0xB1
        .fill   0x2000,1,0xB2
        .fill   0x2000,1,0xB3
        .org 0x5FFFF
        .byte   0
