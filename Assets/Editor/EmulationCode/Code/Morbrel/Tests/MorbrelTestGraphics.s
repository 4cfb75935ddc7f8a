| Home-made Morbrel playfield and motion-object tiles, one byte per pixel: tiles 0-63, pixel (i, j) of
| tile t = (t + i + 2j) & 15.
        .text
        .set t,0
        .rept 64
        .set i,0
        .rept 8
        .set j,0
        .rept 8
        .byte (t+i+2*j)&15
        .set j,j+1
        .endr
        .set i,i+1
        .endr
        .set t,t+1
        .endr
