/*
 * Resets a unit's remembered state to values that differ from real settings where possible, and
 * derives the vertex inputs from the generation mode.
 */
#include "Runtime/GfxDevice/GLES/TextureUnitStateGLES20.h"

void TextureUnitStateGLES20::Invalidate()
{
    textureMatrix.SetIdentity();
    for (float& channel : combinerColor)
        channel = -1.0f;
    cachedBias = 1000000.0f;
    boundTexture = -1;
    colorCombiner = -1;
    alphaCombiner = -1;
    dimension = 0;
    texGen = -1;
    identityMatrix = 1;
    projected = 0;
    needsPosition = 0;
    needsNormal = 0;
}

void TextureUnitStateGLES20::SetTexGen(int mode)
{
    texGen = mode;
    // No mode sets both flags; kTexGenNone clears both.
    needsPosition = mode == kTexGenObject || mode == kTexGenEyeLinear;
    needsNormal = mode == kTexGenSphereMap || mode == kTexGenCubeReflect || mode == kTexGenCubeNormal;
}
