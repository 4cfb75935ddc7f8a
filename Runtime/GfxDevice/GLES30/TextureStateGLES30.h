#pragma once
// The ES 3.0 device's texture binding: 3D textures too, no GL call for an ID without a GL name or for
// dimension 1, and the unit's mip bias kept; sampler parameters leave the texture bound on unit 0.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class TextureStateGLES20;

// GL_TEXTURE_2D for 2, GL_TEXTURE_3D for 3, GL_TEXTURE_CUBE_MAP for 4 (2D for any other value).
unsigned TextureTargetGLES30(int dimension);
// glActiveTexture only when the unit is not the active one already.
void SetActiveTextureUnitGLES30(TextureStateGLES20& textures, int unit);
void SetTextureGLES30(TextureStateGLES20& textures, int unit, TextureID texture, int dimension, float bias);
// The texture bound on unit 0 and unit 0 active, for the GL calls that act on the active unit's binding
// (uploads, sampler parameters): a unit 0 that showed the texture already activates nothing by itself.
void BindOnUnit0GLES30(TextureStateGLES20& textures, TextureID texture, int dimension, float bias);
void SetTextureParamsGLES30(TextureStateGLES20& textures, TextureID texture, int dimension, int filter, int wrap,
                            int anisoLevel, bool hasMipMaps);
