; A home-made workload for the Z80 benchmark when the exerciser is not at hand: arithmetic, loads and
; stores, calls, indexed accesses and a block move, looping forever.
        org 0x0100
start:  ld sp, 0xF000
        ld ix, data
        ld iy, data + 0x40
loop:   ld b, 64
inner:  ld a, (ix+0)
        add a, (iy+1)
        ld c, a
        xor b
        rlca
        ld (ix+2), a
        inc ix
        push bc
        call work
        pop bc
        djnz inner
        ld hl, data
        ld de, data + 0x100
        ld bc, 64
        ldir
        ld ix, data
        jr loop
work:   ld hl, 0x1234
        add hl, bc
        ld a, h
        and 0x0F
        or l
        sbc hl, de
        ret nz
        inc a
        ret
data:   ds 0x200
