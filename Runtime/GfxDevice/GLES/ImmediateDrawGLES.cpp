#include "Runtime/GfxDevice/GLES/ImmediateDrawGLES.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "Runtime/GfxDevice/GLES/DrawGLES2Buffers.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// Per primitive type: vertices a strip shares with its neighbours, and vertices per primitive; a batch
// of n vertices holds max(0, n - shared) / per primitives (quads count their two triangles).
struct PrimitiveCounting
{
    int shared;
    int per;
};
constexpr PrimitiveCounting kCounting[] = {
    {0, 3}, // triangles
    {2, 1}, // triangle strip
    {0, 2}, // quads
    {0, 2}, // lines
    {1, 1}, // line strip
    {0, 1}, // points
};
} // namespace

void DrawImmediateBatchGLES(GfxDevice& device, GfxPrimitiveType type, int vertexCount)
{
    int primitives = 0;
    if (type >= kPrimitiveTriangles && type <= kPrimitivePoints)
    {
        const GLenum mode = GLPrimitiveModeGLES2(type);
        // Indices past the last whole quad would name vertices that were never queued.
        if (type == kPrimitiveQuads)
            GL().DrawElements(mode, vertexCount / 4 * 6, GL_UNSIGNED_SHORT, nullptr);
        else
            GL().DrawArrays(mode, 0, vertexCount);
        const PrimitiveCounting& counting = kCounting[type];
        primitives = std::max(0, vertexCount - counting.shared) / counting.per;
    }
    device.GetFrameStats().AddDrawCallPrimitives(primitives, vertexCount);
}
