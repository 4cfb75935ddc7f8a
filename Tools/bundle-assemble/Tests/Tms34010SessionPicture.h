#pragma once
// What the end-to-end tests of the two TMS34010 sessions share: a session frame (the bundle's screen,
// the session's quad placed on it) seen as the machine's picture through the session's coordinates, mirrored
// left to right (u' = (1 - u) x its width in texels / 512, v' = v x its rows in texels / 512, nearest
// texel), and the input byte the session test program draws (its sprite at column 64 + b of the
// cleared band at rows 64-87, columns 64-335); and the high-score table the session stores after
// the demo put its record first a number of times.

#include <string>

#include "Tools/bundle-assemble/Tests/SessionView.h"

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

struct Tms34010SessionPicture : SessionView
{
    static constexpr int kBandX = 64, kBandY = 64, kBandWidth = 272, kBandRows = 24, kSpriteRows = 16;

    // The view of a scene's session on a bundle's own screen, mirrored, the quad placed as the scene's
    // description (NAME.scene in the scenes folder) places it.
    static Tms34010SessionPicture OnBundleScreen(const std::filesystem::path& bundle, const std::filesystem::path& scenes,
                                                 const std::string& scene, int pictureWidth, int pictureRows,
                                                 double texelsAcross, double texelsDown)
    {
        return {SessionView::OnBundleScreen(bundle, scenes, scene, pictureWidth, pictureRows, texelsAcross, texelsDown,
                                            true)};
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
