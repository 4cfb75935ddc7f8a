#pragma once
// What a GL ES device remembers of one texture unit, so it can skip GL calls that change nothing.

#include "Runtime/Core/Math/Matrix4x4.h"

#include <cstdint>

// Texture-coordinate generation of a unit.
enum TexGenMode
{
    kTexGenNone = 0,
    kTexGenSphereMap = 1,
    kTexGenObject = 2,
    kTexGenEyeLinear = 3,
    kTexGenCubeReflect = 4,
    kTexGenCubeNormal = 5,
    kTexGenModeCount = 6
};

struct TextureUnitStateGLES20
{
    Matrix4x4f textureMatrix;
    float combinerColor[4];
    // The last mip bias given with a texture; the reset value matches no bias a caller sends.
    float cachedBias;
    int boundTexture;
    int colorCombiner;
    int alphaCombiner;
    int dimension; // 2 = 2D, 4 = cube
    int texGen;
    uint8_t identityMatrix;
    uint8_t projected;
    uint8_t needsPosition;
    uint8_t needsNormal;

    TextureUnitStateGLES20() { Invalidate(); }
    // Forgets everything, so the next state set on the unit reaches GL.
    void Invalidate();
    void SetTexGen(int mode);
};
