#pragma once
// The runtime value of one texture property: the bound texture (with a back-link when it comes from
// a texture object), the dimension the property requires, the placement (scale and offset or a full
// matrix, possibly from a matrix property), the texture's UV scale and mip bias, and the coordinate
// generation. A pass turns it into the binding record the device takes.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/TextureEnvironmentUser.h"

struct TexEnvBinding;

namespace Lumacrest
{
class PropertySheet;
struct ParserTextureOptions;

enum TextureDimensionKind
{
    kTexDimNone = 0,
    kTexDim1D = 1,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCube = 4,
    kTexDimAny = 5,
};

// "NONE", "1D", "2D", "3D", "cubemap", "any"; "any" for a value outside 0-5 as well.
const char* GetTextureDimensionName(int dimension);

class TexEnv final : public TextureEnvironmentUser
{
public:
    // No texture, any dimension accepted, identity placement, no default texture.
    TexEnv();
    explicit TexEnv(const ParserTextureOptions& options);
    // Everything but the owner sheet and the scale-offset vector; registers with the same texture.
    TexEnv(const TexEnv& other);
    TexEnv& operator=(const TexEnv&) = delete;
    ~TexEnv();

    void Unbind();
    void SetTexture(TextureID textureID, int dimension, Texture* texture, float* scaleOffsetVector);
    // texelSizeOut (four floats) and the device's built-in vector builtinIndex (unless -1) receive
    // (texel width, texel height, device width, device height).
    void SetTextureFromObject(Texture* texture, float* texelSizeOut, int builtinIndex);
    void SetRawTexture(TextureID textureID, float uvScaleX, float uvScaleY);

    void SetScale(float x, float y);
    void SetOffset(float x, float y);
    // 0, 1 scale x, y; 2, 3 offset x, y; any other index changes nothing.
    void SetScaleOffsetComponent(int index, float value);
    void SetMatrix(const float matrix[16]);
    // Back to the identity placement: identity matrix (no matrix property), scale (1, 1), offset (0, 0).
    void ResetPlacement();
    void SetTexGen(int mode);
    void SetMipBias(float bias) override;
    void SetUVScale(float x, float y) override;

    // matrixOverride -1: the environment's own matrix or matrix property. sheet may be null.
    void PrepareBinding(int textureUnit, int matrixOverride, const PropertySheet* sheet, TexEnvBinding& out) const;

    void SetOwnerSheet(PropertySheet* sheet) { m_OwnerSheet = sheet; }
    void SetScaleOffsetVector(float* vector) { m_ScaleOffsetVector = vector; }
    void SetRequiredDimension(int dimension);
    void SetDefaultTextureName(int propertyID);

    int GetDimension() const { return m_Dimension; }
    int GetRequiredDimension() const { return m_RequiredDimension; }
    TextureID GetTextureID() const { return m_TextureID; }
    TextureID GetEffectiveTextureID() const { return m_EffectiveTextureID; }
    PropertySheet* GetOwnerSheet() const { return m_OwnerSheet; }
    float* GetScaleOffsetVector() const { return m_ScaleOffsetVector; }
    float GetUVScaleX() const { return m_UVScale[0]; }
    float GetUVScaleY() const { return m_UVScale[1]; }
    float GetMipBias() const { return m_MipBias; }
    const float* GetMatrix() const { return m_Matrix; }
    int GetMatrixProperty() const { return m_MatrixProperty; }
    // Scale x, scale y, offset x, offset y.
    const float* GetScaleOffset() const { return m_ScaleOffset; }
    bool IsIdentity() const { return m_Identity; }
    int GetTexGen() const { return m_TexGen; }
    int GetDefaultTextureName() const { return m_DefaultTexture; }

private:
    // The owner sheet's version moves on: values prepared from it are stale.
    void NoteOwnerSheetChanged();
    void MarkOwnerChanged();
    void RecomputeScaleOffsetVector();

    int m_Dimension = kTexDimNone;
    int m_RequiredDimension = kTexDimAny;
    TextureID m_TextureID;
    TextureID m_EffectiveTextureID;
    PropertySheet* m_OwnerSheet = nullptr;
    float* m_ScaleOffsetVector = nullptr;
    float m_UVScale[2] = {1.0f, 1.0f};
    float m_MipBias = 0.0f;
    float m_Matrix[16];
    int m_MatrixProperty = -1;
    float m_ScaleOffset[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    bool m_Identity = true;
    int m_TexGen = 0;
    int m_DefaultTexture = -1;
};
} // namespace Lumacrest
