#pragma once
// A game scene's frame seen as its machine's picture through the session's coordinates: the quad the
// scene's description places on the bundle's screen, the picture's extent in texels along it
// (mirrored left to right or not), nearest texel at each pixel's centre; and whether a frame shows a
// machine frame of arcade-run's there, the pixels a banner covers aside.

#include <filesystem>
#include <string>
#include <vector>

#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace EndToEnd
{
struct SessionView
{
    int pictureWidth = 0, pictureRows = 0;
    ScreenQuad quad{};
    int screenWidth = 0, screenRows = 0;
    std::filesystem::path scenes = {};  // the scene descriptions, for where a banner covers the picture

    // The view of a scene's session on a bundle's own screen, the quad placed as the scene's
    // description (NAME.scene in the scenes folder) places it.
    static SessionView OnBundleScreen(const std::filesystem::path& bundle, const std::filesystem::path& scenes,
                                      const std::string& scene, int pictureWidth, int pictureRows, double texelsAcross,
                                      double texelsDown, bool mirrored)
    {
        const ScreenSize screen = BundleScreen(bundle);
        return SessionView{pictureWidth, pictureRows,
                           BundleSceneQuad(bundle, scenes, scene, texelsAcross, texelsDown, mirrored), screen.width,
                           screen.height, scenes};
    }

    // The machine's picture pixel a session pixel shows (pixel centres, nearest texel).
    int ColumnOf(int x) const { return quad.ColumnOf(x); }
    int RowOf(int y) const { return quad.RowOf(y); }

    // The session pixel that shows picture column (row) first; -1 when none does.
    int SessionXOf(int column) const { return quad.WindowXOf(column); }
    int SessionYOf(int row) const { return quad.WindowYOf(row); }

    // The session frame shows the machine's picture `alone` in the quad: picture rows [skipFrom,
    // skipTo), rows the texture holds below the picture and a banner aside.
    bool Shows(const Picture& frame, const Picture& alone, int skipFrom = 0, int skipTo = 0) const
    {
        if (frame.width != screenWidth || frame.height != screenRows || alone.width != pictureWidth ||
            alone.height != pictureRows)
            return false;
        const BannerArea banner = BannerIn(frame, scenes);
        const std::vector<int> columns = quad.Columns(screenWidth);
        const int firstX = quad.FirstX(), endX = firstX + int(columns.size()), endY = quad.EndY(screenRows);
        for (int y = quad.FirstY(); y < endY; ++y)
        {
            const int row = RowOf(y);
            if (row >= pictureRows || (row >= skipFrom && row < skipTo))
                continue;
            for (int x = firstX; x < endX; ++x)
            {
                if (banner.Contains(x, y))
                    continue;
                const unsigned char* got = frame.At(x, y);
                const unsigned char* want = alone.At(columns[size_t(x - firstX)], row);
                if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2])
                    return false;
            }
        }
        return true;
    }
};
} // namespace EndToEnd
