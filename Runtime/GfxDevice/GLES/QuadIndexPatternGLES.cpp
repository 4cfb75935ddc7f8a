/*
 * Writes six 16-bit indices per quad, both triangles ending on the quad's first corner: quad 1 has
 * v = 4 and gets 5, 6, 4, 6, 7, 4.
 */
#include "Runtime/GfxDevice/GLES/QuadIndexPatternGLES.h"

void FillQuadIndexPatternGLES(uint16_t* indices, uint32_t quads)
{
    for (uint32_t q = 0; q < quads; ++q)
    {
        // Sixteen bits reach as far as quad 16383, whose last corner is 65535.
        const uint16_t v = static_cast<uint16_t>(4 * q);
        uint16_t* quad = indices + 6 * q;
        quad[0] = static_cast<uint16_t>(v + 1);
        quad[1] = static_cast<uint16_t>(v + 2);
        quad[2] = v;
        quad[3] = static_cast<uint16_t>(v + 2);
        quad[4] = static_cast<uint16_t>(v + 3);
        quad[5] = v;
    }
}
