/*
 * Two pure lookups that turn a chunk's render mode into what the draw code needs.
 */
#include "Runtime/GfxDevice/GLES/DynamicDrawModeGLES.h"

#include "Runtime/GfxDevice/DynamicVBO.h"

GfxPrimitiveType PrimitiveForDynamicDrawModeGLES(int renderMode)
{
    switch (renderMode)
    {
    case kDrawTriangleStrip:
    // Indexed or not, a strip is one primitive type; only the draw call differs.
    case kDrawIndexedTriangleStrip: return kPrimitiveTriangleStripDeprecated;
    case kDrawIndexedLines: return kPrimitiveLines;
    case kDrawIndexedPoints: return kPrimitivePoints;
    default: return kPrimitiveTriangles;
    }
}

bool DynamicDrawModeTakesIndicesGLES(int renderMode)
{
    return renderMode != kDrawTriangleStrip && renderMode != kDrawQuads;
}
