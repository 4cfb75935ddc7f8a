#pragma once
// What the end-to-end tests of the two TMS34010 sessions share: a session frame (512 x 480, the
// screen quad filling it) seen as the machine's picture through the session's coordinates, mirrored
// left to right (u' = (1 - u) x its width in texels / 512, v' = v x its rows in texels / 512, nearest
// texel), and the input byte the session test program draws (its sprite at column 64 + b of the
// cleared band at rows 64-87, columns 64-335); and the high-score table the session stores after
// the demo put its record first a number of times.

#include <string>

#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace EndToEnd
{
// The stored table as the preferences hold it: `records` copies of the demo's record first, then the
// seeded entries (100 x (entries - i) points, the initials ACE to JAY in turn) moved down as many.
inline std::string StoredTableText(int records, const std::string& initials, long score, int entries)
{
    static const char* const kSeededInitials[] = {"ACE", "BOB", "CAT", "DAN", "EVE", "FOX", "GUS", "HAL", "IVY", "JAY"};
    std::string text;
    for (int i = 0; i < entries; ++i)
    {
        const int seeded = i - records;
        text += std::string(i ? ", " : "[") + "\"" + (seeded < 0 ? initials : kSeededInitials[seeded % 10]) + "\", " +
                std::to_string(seeded < 0 ? score : 100L * (entries - seeded));
    }
    return text + "]";
}

struct Tms34010SessionPicture
{
    static constexpr int kWidth = 512, kRows = 480;
    static constexpr int kBandX = 64, kBandY = 64, kBandWidth = 272, kBandRows = 24, kSpriteRows = 16;

    int pictureWidth, pictureRows;
    double texelsAcross, texelsDown;   // the picture's extent in the texture, in texels

    // The machine's picture pixel a session pixel shows (pixel centres, nearest texel).
    int ColumnOf(int x) const { return int((1.0 - (x + 0.5) / kWidth) * texelsAcross); }
    int RowOf(int y) const { return int((y + 0.5) / kRows * texelsDown); }

    // The session frame shows the machine's picture `alone`.
    bool Shows(const Picture& frame, const Picture& alone) const
    {
        if (frame.width != kWidth || frame.height != kRows || alone.width != pictureWidth || alone.height != pictureRows)
            return false;
        for (int y = 0; y < kRows; ++y)
        {
            const int row = RowOf(y);
            for (int x = 0; x < kWidth; ++x)
            {
                const unsigned char* got = frame.At(x, y);
                const unsigned char* want = alone.At(ColumnOf(x), row);
                if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2])
                    return false;
            }
        }
        return true;
    }

    // The session pixel that shows picture column (row) first; -1 when none does.
    int SessionXOf(int column) const
    {
        for (int x = 0; x < kWidth; ++x)
            if (ColumnOf(x) == column)
                return x;
        return -1;
    }

    int SessionYOf(int row) const
    {
        for (int y = 0; y < kRows; ++y)
            if (RowOf(y) == row)
                return y;
        return -1;
    }

    // The input byte the program drew: the leftmost band column holding a sprite pixel, less 64 (the
    // sprite's first column has pixels in every row but its first); -1 when the band holds no sprite.
    long InputByteOf(const Picture& frame) const
    {
        const unsigned char* clear = frame.At(SessionXOf(kBandX + kBandWidth - 1), SessionYOf(kBandY + kBandRows - 1));
        for (int column = kBandX; column < kBandX + kBandWidth; ++column)
            for (int row = kBandY; row < kBandY + kSpriteRows; ++row)
            {
                const unsigned char* p = frame.At(SessionXOf(column), SessionYOf(row));
                if (p[0] != clear[0] || p[1] != clear[1] || p[2] != clear[2])
                    return column - kBandX;
            }
        return -1;
    }
};
} // namespace EndToEnd
