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
    // Each colour as a word whose low three bytes are R, G, B: every pixel but a row's last is one
    // four-byte store, the fourth byte overwritten by the next pixel.
    uint32_t words[256];
    for (int i = 0; i < 256; ++i)
    {
        const uint8_t bytes[4] = {rgb[i][0], rgb[i][1], rgb[i][2], 0};
        memcpy(&words[i], bytes, 4);
    }
    if (columns <= 0)
        return;
    for (int y = 0; y < rows; ++y)
    {
        const uint8_t* source = frame + y * TileSpriteVideo::kFrameWidth + 511;
        uint8_t* out = target.pixels + size_t(y) * target.rowBytes;
        for (int x = 0; x < columns - 1; ++x, out += 3)
            memcpy(out, &words[source[-x]], 4);
        memcpy(out, rgb[source[-(columns - 1)]], 3);
    }
}
