/*
 * Calls that take a matrix copy its 16 floats at once, so a test can still check them after the
 * caller changes or frees its array. Texture bindings and texture transforms go to their own lists
 * and leave no entry in the list of call names.
 */
#include "Runtime/GfxDevice/Tests/RecordingGfxDevice.h"

#include <cstring>

void RecordingGfxDevice::SetWorldMatrix(const float matrix[16])
{
    calls.push_back("SetWorldMatrix");
    std::memcpy(lastWorld, matrix, sizeof(lastWorld));
}

void RecordingGfxDevice::SetNormalizationBackface(int mode, bool backface)
{
    calls.push_back("SetNormalizationBackface");
    normalizationMode = mode;
    backfaceFlip = backface;
}

void RecordingGfxDevice::SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, int dim, float bias)
{
    textureCalls.push_back({shaderType, unit, samplerUnit, texture.m_ID, dim, bias});
}

void RecordingGfxDevice::SetTextureTransform(int unit, int dim, int texGen, bool identity, const float matrix[16])
{
    // The matrix starts zeroed and is filled by the copy below, because an array parameter is only
    // a pointer and can't initialise an array member.
    TransformCall call{unit, dim, texGen, identity, {}};
    std::memcpy(call.matrix, matrix, sizeof(call.matrix));
    transformCalls.push_back(call);
}

void RecordingGfxDevice::ImmediateBegin(GfxPrimitiveType type)
{
    calls.push_back("ImmediateBegin " + std::to_string((int)type));
}
