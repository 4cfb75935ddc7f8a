#pragma once
// What the Plenzo and Skyrax session test programs draw, read through the session's coordinates: hex
// digits as blocks of two column pairs by four rows, digit d in colour register d (d x 0x11 as the
// board's colour byte: red and green from three bits each, blue from two), and the input word as its
// three bytes at bitmap row 136.

#include "Tools/bundle-assemble/Tests/SessionView.h"

namespace EndToEnd
{
struct SessionDigitBlocks
{
    SessionView view;

    struct Rgb
    {
        int r, g, b;
    };

    static Rgb DigitColour(int d)
    {
        static const int levels3[8] = {0, 38, 81, 118, 137, 174, 217, 255};
        static const int levels2[4] = {0, 95, 160, 255};
        const int b = d * 0x11;
        return {levels3[b & 7], levels3[(b >> 3) & 7], levels2[b >> 6]};
    }

    // The digit block at column pair `pair`, bitmap row `row`, read at its centre; -1 when it is no digit.
    int DigitAt(const Picture& frame, int pair, int row) const
    {
        const int x = view.SessionXOf(2 * pair + 1), y = view.SessionYOf(row - 8 + 1);
        if (x < 0 || y < 0)
            return -1;
        const unsigned char* p = frame.At(x, y);
        for (int d = 0; d < 16; ++d)
        {
            const Rgb c = DigitColour(d);
            if (p[0] == c.r && p[1] == c.g && p[2] == c.b)
                return d;
        }
        return -1;
    }

    int ByteAt(const Picture& frame, int pair, int row) const
    {
        const int high = DigitAt(frame, pair, row), low = DigitAt(frame, pair + 2, row);
        return high < 0 || low < 0 ? -1 : high << 4 | low;
    }

    // The input word the program drew, -1 when unreadable.
    long InputWordOf(const Picture& frame) const
    {
        const int a = ByteAt(frame, 4, 136), b = ByteAt(frame, 12, 136), c = ByteAt(frame, 20, 136);
        return a < 0 || b < 0 || c < 0 ? -1 : long(a) | long(b) << 8 | long(c) << 16;
    }
};
} // namespace EndToEnd
