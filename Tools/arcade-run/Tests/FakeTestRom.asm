; A few known bytes that the runner test expects to see come through the embedding path.
        org 0
        ld a, 0x42
        out (1), a
        halt
