/*
 * Each override stores what it was given and returns, without calling the null device it replaces.
 * Some append a name to one ordered list, others append their arguments to a list of their own,
 * and the world matrix and normalization settings keep just the latest values. Nothing here clears
 * a list, so a test sees all that was recorded since construction.
 */
#pragma once
// A device without GL for the base-class tests: it records the abstract calls the base makes.
// Later device tests reuse it.

#include <string>
#include <vector>

#include "Runtime/GfxDevice/NullGfxDevice.h"

struct RecordedVertex
{
    float x, y, z;
};

class RecordingGfxDevice : public NullGfxDevice
{
public:
    void SetWorldMatrix(const float matrix[16]) override;
    void SetNormalizationBackface(int mode, bool backface) override;
    void SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, int dim, float bias) override;
    void SetTextureTransform(int unit, int dim, int texGen, bool identity, const float matrix[16]) override;
    void InvalidateState() override { calls.push_back("InvalidateState"); }
    void ImmediateVertex(float x, float y, float z) override { vertices.push_back({x, y, z}); }
    void ImmediateNormal(float x, float y, float z) override { normals.push_back({x, y, z}); }
    void ImmediateBegin(GfxPrimitiveType type) override;
    void ImmediateEnd() override { calls.push_back("ImmediateEnd"); }

    // Holds the relative order of the named calls only; vertices, normals, textures and transforms
    // can't be placed between them.
    std::vector<std::string> calls;
    std::vector<RecordedVertex> vertices;
    std::vector<RecordedVertex> normals;
    float lastWorld[16] = {};
    // Stays -1 until the first SetNormalizationBackface, which overwrites it.
    int normalizationMode = -1;
    bool backfaceFlip = false;
    struct TextureCall
    {
        int shaderType, unit, samplerUnit, texture, dim;
        float bias;
    };
    std::vector<TextureCall> textureCalls;
    struct TransformCall
    {
        int unit, dim, texGen;
        bool identity;
        float matrix[16];
    };
    std::vector<TransformCall> transformCalls;
};
