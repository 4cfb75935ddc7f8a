| Home-made Morbrel alphanumerics, one byte per pixel: characters 0-63, pixel (i, j) of character c =
| (c + i + j) & 3.
        .text
        .set c,0
        .rept 64
        .set i,0
        .rept 8
        .set j,0
        .rept 8
        .byte (c+i+j)&3
        .set j,j+1
        .endr
        .set i,i+1
        .endr
        .set c,c+1
        .endr
