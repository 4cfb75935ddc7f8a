#pragma once
// The engine-supplied shader values: where each built-in lives in the device's value store,
// and where a program takes its per-object matrices.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

enum BuiltinShaderVectorParam
{
    kShaderVecLight0Diffuse = 0,
    kShaderVecLight0Position = 8,
    kShaderVecLight0SpotDirection = 16,
    kShaderVecLight0Atten = 24,
    kShaderVecLightModelAmbient = 32,
    kShaderVecProjectionParams = 36,
    kShaderVecScreenParams = 37,
    kBuiltinVectorParamCount = 118,
};

enum BuiltinShaderMatrixParam
{
    kShaderMatView = 0,
    kShaderMatProj = 1,
    kShaderMatViewProj = 2,
    kBuiltinMatrixParamCount = 15,
};

constexpr int kBuiltinTextureParamCount = 14;
constexpr int kBuiltinObjectMatrixParamCount = 15;
// The per-object indices: 15 matrices, then corva_Scale.
constexpr int kBuiltinIndexCount = kBuiltinObjectMatrixParamCount + 1;
constexpr int kBuiltinIndexScale = kBuiltinObjectMatrixParamCount;

// A built-in texture slot: what a texture environment holds before a texture is assigned.
// The textures subsystem's environment record replaces this type.
struct BuiltinTexEnv
{
    TextureID textureID;
    // 5 = any dimension.
    int dimension = 5;
    float texelScale[2] = {1.0f, 1.0f};
    Matrix4x4f matrix;
    float tiling[2] = {1.0f, 1.0f};
    float offset[2] = {0.0f, 0.0f};
    void* owner = nullptr;

    BuiltinTexEnv() { matrix.SetIdentity(); }
};

class BuiltinShaderParamValues
{
public:
    BuiltinShaderParamValues();

    Vector4f& GetWritableVectorParam(int index) { return m_Vectors[index]; }
    const Vector4f& GetVectorParam(int index) const { return m_Vectors[index]; }
    Matrix4x4f& GetWritableMatrixParam(int index) { return m_Matrices[index]; }
    const Matrix4x4f& GetMatrixParam(int index) const { return m_Matrices[index]; }
    BuiltinTexEnv& GetWritableTexEnvParam(int index) { return m_Textures[index]; }
    const BuiltinTexEnv& GetTexEnvParam(int index) const { return m_Textures[index]; }
    Vector4f& GetWritableScale() { return m_Scale; }
    const Vector4f& GetScale() const { return m_Scale; }

    void SetVectorParam(int index, const Vector4f& value) { m_Vectors[index] = value; }
    void SetMatrixParam(int index, const Matrix4x4f& value) { m_Matrices[index] = value; }

private:
    Vector4f m_Vectors[kBuiltinVectorParamCount];
    Matrix4x4f m_Matrices[kBuiltinMatrixParamCount];
    BuiltinTexEnv m_Textures[kBuiltinTextureParamCount];
    Vector4f m_Scale;
};

struct BuiltinShaderParamIndices
{
    struct MatrixParamData
    {
        int32_t gpuIndex = -1;
        uint16_t rows = 0;
        uint16_t cols = 0;
        int32_t cbID = -1;
    };

    MatrixParamData mat[kBuiltinIndexCount];

    // When name is a per-object matrix (or corva_Scale), records where the program reads it.
    bool CheckMatrixParam(const char* name, int index, int rowCount, int colCount, int cbID);
    bool CheckVectorParam(const char* name, int index, int dim, int cbID);
};
