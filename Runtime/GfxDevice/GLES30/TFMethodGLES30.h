#pragma once
// How bone rows reach the skinning shader: a uniform array, a uniform buffer from the pool, or a
// float texture cycled through three so a texture is not rewritten while an earlier skin reads it.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

class DataBufferGLES30;
class TextureStateGLES20;

enum TFMethodKind
{
    kTFMethodUniform = 0,
    kTFMethodUniformBuffer = 1,
    kTFMethodTexture = 2,
};

class TFMethod
{
public:
    explicit TFMethod(int kind) : m_Kind(kind) {}
    virtual ~TFMethod() = default;
    TFMethod(const TFMethod&) = delete;
    TFMethod& operator=(const TFMethod&) = delete;

    // A writable area of floatCount floats for the bone rows.
    virtual float* MapBones(int floatCount) = 0;
    virtual void CommitBones() = 0;
    virtual void BindBones(int location) = 0;
    virtual void AfterSkin() = 0;
    virtual bool SupportsBoneCount(int roundedBoneCount) const = 0;

    int GetKind() const { return m_Kind; }

private:
    int m_Kind;
};

class UniformTFMethod : public TFMethod
{
public:
    UniformTFMethod();
    float* MapBones(int floatCount) override;
    void CommitBones() override {}
    void BindBones(int location) override;
    void AfterSkin() override {}
    bool SupportsBoneCount(int roundedBoneCount) const override;

private:
    dynamic_array<float> m_Rows;
};

class UniformBufferTFMethod : public TFMethod
{
public:
    UniformBufferTFMethod() : TFMethod(kTFMethodUniformBuffer) {}
    ~UniformBufferTFMethod() override;
    float* MapBones(int floatCount) override;
    void CommitBones() override;
    void BindBones(int location) override;
    void AfterSkin() override;
    bool SupportsBoneCount(int roundedBoneCount) const override;

private:
    DataBufferGLES30* m_Buffer = nullptr;
    int m_Size = 0;
    bool m_Mapped = false;
};

class TextureTFMethod : public TFMethod
{
public:
    // `textures`: the device's texture-unit shadows, kept true to what this binds on unit 0.
    explicit TextureTFMethod(TextureStateGLES20& textures);
    ~TextureTFMethod() override;
    float* MapBones(int floatCount) override;
    void CommitBones() override;
    void BindBones(int location) override;
    void AfterSkin() override;
    bool SupportsBoneCount(int roundedBoneCount) const override;

private:
    TextureStateGLES20& m_TextureState;
    unsigned m_Textures[3] = {};
    int m_Current = 0;
    int m_Rows = 0;
    int m_AllocatedRows[3] = {};
};

// The choice for a rounded bone count under the current capabilities: uniform, else uniform buffer,
// else texture.
int ChooseTFMethodKind(int roundedBoneCount);
// Frees the process-wide staging arrays (device destruction).
void ReleaseTFStagingArrays();
