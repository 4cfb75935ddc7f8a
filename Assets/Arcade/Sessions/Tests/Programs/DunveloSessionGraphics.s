| The Dunvelo session test program's graphics, one byte per pixel: sprite 1 (32 x 32) a pattern of
| 4 x 4 blocks of pixels ((i ^ j) >> 2) & 3, 0 transparent; tiles 0-15 (8 x 8) each filled with its
| own number.
        .text
        .org 0x400
        .set i,0
        .rept 32
        .set j,0
        .rept 32
        .byte ((i^j)>>2)&3
        .set j,j+1
        .endr
        .set i,i+1
        .endr
        .org 0x100000
        .set t,0
        .rept 16
        .fill 64,1,t
        .set t,t+1
        .endr
