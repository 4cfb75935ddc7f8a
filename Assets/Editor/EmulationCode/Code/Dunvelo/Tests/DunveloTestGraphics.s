| Home-made Dunvelo graphics, pre-decoded one byte per pixel: sprites of 32 x 32 from 0, tiles of 8 x 8
| from 0x100000. The tests compute the same pixels from the formulas noted at each block.
        .text
        .org 0x400                      | sprite 1: (3i + j) & 0x1F
        .set i,0
        .rept 32
        .set j,0
        .rept 32
        .byte (3*i+j)&0x1F
        .set j,j+1
        .endr
        .set i,i+1
        .endr
                                        | sprite 2: (i ^ j) & 0xF
        .set i,0
        .rept 32
        .set j,0
        .rept 32
        .byte (i^j)&0xF
        .set j,j+1
        .endr
        .set i,i+1
        .endr
        .org 0x40C00                    | sprite 0x103: 9 in columns 0-15, 0 elsewhere
        .rept 32
        .fill 16,1,9
        .fill 16,1,0
        .endr
        .org 0x100000                   | tiles 0-15: (t + 2i + j) & 0xF
        .set t,0
        .rept 16
        .set i,0
        .rept 8
        .set j,0
        .rept 8
        .byte (t+2*i+j)&0xF
        .set j,j+1
        .endr
        .set i,i+1
        .endr
        .set t,t+1
        .endr
