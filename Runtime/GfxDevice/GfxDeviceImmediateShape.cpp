// The device's debug shapes: a cube of quads and a dodecahedron of triangles.
#include "Runtime/GfxDevice/GfxDevice.h"

#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
// Signs of (x, y, z) per vertex, four per face: z-, z+, x-, x+, y-, y+.
const signed char kCubeCorners[24][3] = {
    {+1, -1, -1}, {-1, -1, -1}, {-1, +1, -1}, {+1, +1, -1}, {-1, -1, +1}, {+1, -1, +1}, {+1, +1, +1}, {-1, +1, +1},
    {-1, +1, -1}, {-1, -1, -1}, {-1, -1, +1}, {-1, +1, +1}, {+1, -1, -1}, {+1, +1, -1}, {+1, +1, +1}, {+1, -1, +1},
    {-1, -1, -1}, {+1, -1, -1}, {+1, -1, +1}, {-1, -1, +1}, {+1, +1, -1}, {-1, +1, -1}, {-1, +1, +1}, {+1, +1, +1},
};

// Each vertex lies on the unit sphere, for example 0.607² + 0.795² is about 1, so the radius
// passed to the draw is the only scale. The first five share z = 0.795, which makes them one face.
const float kDodecahedron[20][3] = {
    {0.607f, 0.0f, 0.795f},     {0.188f, 0.577f, 0.795f},   {-0.491f, 0.357f, 0.795f},  {-0.491f, -0.357f, 0.795f},
    {0.188f, -0.577f, 0.795f},  {0.982f, 0.0f, 0.188f},     {0.795f, 0.577f, -0.188f},  {0.304f, 0.934f, 0.188f},
    {-0.304f, 0.934f, -0.188f}, {-0.795f, 0.577f, 0.188f},  {-0.982f, 0.0f, -0.188f},   {-0.795f, -0.577f, 0.188f},
    {-0.304f, -0.934f, -0.188f}, {0.304f, -0.934f, 0.188f}, {0.795f, -0.577f, -0.188f}, {0.491f, 0.357f, -0.795f},
    {-0.188f, 0.577f, -0.795f}, {-0.607f, 0.0f, -0.795f},   {-0.188f, -0.577f, -0.795f}, {0.491f, -0.357f, -0.795f},
};

// Each row walks the rim of a face, counter-clockwise seen from outside. Neighbouring faces run
// their shared edge in opposite directions, so a reordered row would break the fan or flip that
// face.
const unsigned char kPentagons[12][5] = {
    {0, 1, 2, 3, 4},      {0, 5, 6, 7, 1},      {1, 7, 8, 9, 2},      {2, 9, 10, 11, 3},
    {3, 11, 12, 13, 4},   {4, 13, 14, 5, 0},    {15, 16, 8, 7, 6},    {16, 17, 10, 9, 8},
    {17, 18, 12, 11, 10}, {18, 19, 14, 13, 12}, {19, 15, 6, 5, 14},   {15, 19, 18, 17, 16},
};

// Scales the unit dodecahedron so that its faces enclose a sphere of radius size.
constexpr float kSphereScale = 1.258408f;
}

// Both shapes are centred on (x, y, z). The cube reaches size to either side, so its edge is 2 *
// size long. An unknown shape only logs, with no primitive begun.
void GfxDevice::ImmediateShape(float x, float y, float z, float size, int shape)
{
    if (shape == 0)
    {
        ImmediateBegin(kPrimitiveQuads);
        ImmediateNormal(0.0f, 0.0f, 0.0f);
        for (const signed char* corner : kCubeCorners)
            ImmediateVertex(x + corner[0] * size, y + corner[1] * size, z + corner[2] * size);
        ImmediateEnd();
    }
    else if (shape == 1)
    {
        // With size 2, r is 2.516816 and the face at z = 0.795 lands at about 2.0, touching the
        // sphere from outside.
        const float r = size * kSphereScale;
        ImmediateBegin(kPrimitiveTriangles);
        ImmediateNormal(0.0f, 0.0f, 0.0f);
        for (const unsigned char* face : kPentagons)
        {
            // Three triangles cover a pentagon, (0,1,2), (0,2,3) and (0,3,4), which gives 12 * 3 *
            // 3 = 108 vertices in all.
            for (int fan = 1; fan <= 3; ++fan)
            {
                for (int corner : {0, fan, fan + 1})
                {
                    // The lookup has two steps: in face {0, 5, 6, 7, 1}, fan 2 takes corners 0, 2,
                    // 3 and so vertices 0, 6, 7.
                    const float* v = kDodecahedron[face[corner]];
                    ImmediateVertex(x + r * v[0], y + r * v[1], z + r * v[2]);
                }
            }
        }
        ImmediateEnd();
    }
    else
    {
        LogEngineMessage("Unknown ImmediateShape", 0, __FILE__, __LINE__, kLogModeError, 0, 0);
    }
}
