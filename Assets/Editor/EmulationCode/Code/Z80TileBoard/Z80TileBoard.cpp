#include "Assets/Editor/EmulationCode/Code/Z80TileBoard/Z80TileBoard.h"

#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Video/TileSprite/TileSpriteVideo.h"

#include <cstring>

void BuildPaletteRgb(const TileSpriteVideo& video, uint8_t rgb[256][3])
{
    for (int n = 0; n < video.PaletteSize(); ++n)
    {
        int r, g, b;
        video.GetPaletteEntry(n, &r, &g, &b);
        rgb[n][0] = uint8_t(r);
        rgb[n][1] = uint8_t(g);
        rgb[n][2] = uint8_t(b);
    }
}

void CopyMirroredFrame(const TileSpriteVideo& video, const uint8_t rgb[256][3], int rows, int columns,
                       const RenderTarget& target)
{
    const uint8_t* frame = video.FrameBuffer();
    for (int y = 0; y < rows; ++y)
    {
        const uint8_t* source = frame + y * TileSpriteVideo::kFrameWidth;
        uint8_t* out = target.pixels + size_t(y) * target.rowBytes;
        for (int x = 0; x < columns; ++x, out += 3)
            memcpy(out, rgb[source[511 - x]], 3);
    }
}
