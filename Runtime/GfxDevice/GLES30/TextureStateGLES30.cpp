/*
 * Binds textures to units through the GLES20 unit table, whose remembered GL name decides whether
 * GL is called at all. SetTextureGLES30 does the binding and the bookkeeping. BindOnUnit0GLES30
 * wraps it for unit 0, and SetTextureParamsGLES30 builds on that, so its sampler calls act on the
 * texture just bound.
 */
#include "Runtime/GfxDevice/GLES30/TextureStateGLES30.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES20/TextureStateGLES20.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

unsigned TextureTargetGLES30(int dimension)
{
    switch (dimension)
    {
    case 3:
        return GL_TEXTURE_3D;
    case 4:
        return GL_TEXTURE_CUBE_MAP;
    default:
        return GL_TEXTURE_2D;
    }
}

void SetActiveTextureUnitGLES30(TextureStateGLES20& textures, int unit)
{
    textures.ActivateUnit(unit);
}

void SetTextureGLES30(TextureStateGLES20& textures, int unit, TextureID texture, int dimension, float bias)
{
    if (!TextureStateGLES20::IsSetTextureUnitValid(unit, texture))
        return;
    const int name = static_cast<int>(TextureIdMap::Query(texture));
    if (dimension == 1 || name == 0)
        return;
    TextureUnitStateGLES20& state = textures.Unit(unit);
    // The remembered name counts only for units below the used count; a unit at or above it is
    // bound even when the names match.
    if (unit < textures.GetUsedUnits() && state.boundTexture == name)
        return;
    SetActiveTextureUnitGLES30(textures, unit);
    GL().BindTexture(TextureTargetGLES30(dimension), static_cast<GLuint>(name));
    // The count is one past the highest unit bound so far: binding unit 3 while the count is 1
    // makes it 4.
    textures.SetUsedUnits(std::max(textures.GetUsedUnits(), unit + 1));
    state.boundTexture = name;
    state.dimension = dimension;
    if (state.texGen == -1)
        state.texGen = 0;
    textures.UpdateTexGenMasks(unit);
    // Positive infinity means "leave the bias alone"; SetTextureParamsGLES30 passes it because it
    // has no bias to set.
    if (!(std::isinf(bias) && bias > 0.0f))
        state.cachedBias = bias;
}

void BindOnUnit0GLES30(TextureStateGLES20& textures, TextureID texture, int dimension, float bias)
{
    SetTextureGLES30(textures, 0, texture, dimension, bias);
    SetActiveTextureUnitGLES30(textures, 0);
}

void SetTextureParamsGLES30(TextureStateGLES20& textures, TextureID texture, int dimension, int filter, int wrap,
                            int anisoLevel, bool hasMipMaps)
{
    // The name must exist before the bind, which returns early on name 0 and would leave the
    // parameters to another texture.
    textures.GetOrCreateGLTextureName(texture);
    BindOnUnit0GLES30(textures, texture, dimension, INFINITY);
    TextureStateGLES20::ApplySamplerParams(TextureTargetGLES30(dimension), filter, wrap, anisoLevel, hasMipMaps);
}
