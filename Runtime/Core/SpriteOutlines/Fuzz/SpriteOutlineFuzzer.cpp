// Small random alpha masks and parameters through outline generation and tessellation: nothing
// may read or write outside the grids or the pixels, and every step must end.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Core/SpriteOutlines/SpriteOutline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6)
        return 0;
    // Sizes may be 0 or negative; pixels are exactly width x height x 4 bytes.
    const int width = (int)(data[0] % 40) - 2;
    const int height = (int)(data[1] % 40) - 2;
    const unsigned tolerance = data[2];
    const unsigned extrude = data[3] % 34;
    const int mode = data[4] & 1;
    const bool holes = (data[4] & 2) != 0;
    const float detail = (float)((int)data[5] - 32) / 150.0f;
    data += 6;
    size -= 6;
    std::vector<UInt8> pixels(width > 0 && height > 0 ? (size_t)width * (size_t)height * 4 : 0);
    for (size_t i = 0; i < pixels.size() / 4 && size > 0; ++i)
        pixels[i * 4 + 3] = data[i % size];
    SpriteOutlineSet set;
    GenerateSpriteOutlines(set, pixels.empty() ? nullptr : pixels.data(), width, height, detail, tolerance, holes,
                           extrude, 1.0f, mode);
    std::vector<Vector2f> vertices;
    std::vector<int> indices;
    TessellateOutlines(set, vertices, indices);
    for (int index : indices)
    {
        if ((size_t)index >= vertices.size())
            __builtin_trap();
    }
    for (int i = 0; i < (int)set.outlines.size(); ++i)
        (void)GetOutlinePath(set, i);
    Rectf bounds;
    GetOutlinesBounds(set, bounds);
    return 0;
}
