/*
 * Holds the state of one texture property and turns it into the binding for a texture unit. The
 * setters store values and, where the property belongs to a sheet, report the change to it;
 * PrepareBinding only reads. SetTexture resolves which texture is really shown, falling back to a
 * named default, and registers this object with the Texture so that it can be found as one of its
 * users. That registration belongs to the single object: copying adds a new one, and rebinding or
 * destruction removes it. Scale and offset are kept twice, as four components and inside the
 * matrix.
 */
#include "Runtime/Shaders/Lumacrest/TexEnv.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexLightParams.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/Lumacrest/ParserProperty.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"

namespace Lumacrest
{
namespace
{
// Translation sits in elements 12 and 13, which is where SetOffset writes.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const float kPlacementEpsilon = 1e-6f;
} // namespace

// A number outside 0 to kTexDimAny is named like kTexDimAny, so the table needs a name for each
// value up to it.
const char* GetTextureDimensionName(int dimension)
{
    static const char* const kNames[] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    return dimension >= 0 && dimension <= kTexDimAny ? kNames[dimension] : kNames[kTexDimAny];
}

TexEnv::TexEnv() { std::memcpy(m_Matrix, kIdentity, sizeof(m_Matrix)); }

TexEnv::TexEnv(const ParserTextureOptions& options) : TexEnv()
{
    if (!options.matrixName.empty())
    {
        ShaderPropertyName name;
        name.Init(options.matrixName.c_str());
        m_MatrixProperty = name.index;
        // The property's matrix can hold anything, so the identity shortcut must not apply.
        m_Identity = false;
    }
    m_TexGen = options.texGenMode;
    m_Dimension = options.dimension;
    m_RequiredDimension = options.dimension;
    if (!options.defaultTexture.empty())
    {
        ShaderPropertyName name;
        name.Init(options.defaultTexture.c_str());
        m_DefaultTexture = name.index;
    }
}

// The base is built fresh because the registration with a texture cannot be shared; the copy
// registers itself below. The owner sheet and the scale-offset pointer are not taken over from the
// other object.
TexEnv::TexEnv(const TexEnv& other)
    : TextureEnvironmentUser(),
      m_Dimension(other.m_Dimension),
      m_RequiredDimension(other.m_RequiredDimension),
      m_TextureID(other.m_TextureID),
      m_EffectiveTextureID(other.m_EffectiveTextureID),
      m_MipBias(other.m_MipBias),
      m_MatrixProperty(other.m_MatrixProperty),
      m_Identity(other.m_Identity),
      m_TexGen(other.m_TexGen),
      m_DefaultTexture(other.m_DefaultTexture)
{
    m_UVScale[0] = other.m_UVScale[0];
    m_UVScale[1] = other.m_UVScale[1];
    std::memcpy(m_Matrix, other.m_Matrix, sizeof(m_Matrix));
    std::memcpy(m_ScaleOffset, other.m_ScaleOffset, sizeof(m_ScaleOffset));
    if (Texture* texture = other.GetBoundTexture())
        texture->AddTexEnvUser(this);
}

TexEnv::~TexEnv() { Unbind(); }

// Ends the registration with the texture but leaves the stored ids, dimension and scale alone.
// Without a bound texture it does nothing.
void TexEnv::Unbind()
{
    if (Texture* texture = GetBoundTexture())
        texture->RemoveTexEnvUser(this, GetUserIndex());
}

// The id decides what is drawn, while the texture object, which may be null, supplies UV scale and
// mip bias. The scale-offset pointer is kept, not copied, so its four floats must outlive its use
// here.
void TexEnv::SetTexture(TextureID textureID, int dimension, Texture* texture, float* scaleOffsetVector)
{
    NoteOwnerSheetChanged();
    m_ScaleOffsetVector = scaleOffsetVector;
    m_TextureID = textureID;
    // Without a texture of its own the property shows its default, and draws with the default's
    // dimension: a fixed-function stage binds by it, and "none" would leave the stage unbound.
    if (textureID.IsValid())
        m_EffectiveTextureID = textureID;
    else if (m_DefaultTexture == -1)
        m_EffectiveTextureID = TextureID();
    else if (!IsBuiltinPropertyID(m_DefaultTexture))
    {
        // The default names a property of the global sheet. Its shown texture is read now, so a
        // later change there arrives only with another call.
        const PropertySheet* global = GetGlobalProperties();
        const TexEnv* fallback = global ? global->FindTexEnv(m_DefaultTexture) : nullptr;
        m_EffectiveTextureID = fallback ? fallback->m_EffectiveTextureID : TextureID();
        if (m_EffectiveTextureID.IsValid())
            dimension = fallback->m_Dimension;
    }
    else
    {
        // The top two bits of a built-in id hold its kind and the lower 30 its index. The masked
        // index cannot be negative, so only the upper bound needs a test.
        const int index = m_DefaultTexture & 0x3FFFFFFF;
        const bool isTexture = (static_cast<uint32_t>(m_DefaultTexture) & 0xC0000000u) == kShaderPropertyBuiltinTexture;
        if (isTexture && index < kBuiltinTextureParamCount)
        {
            const BuiltinTexEnv& builtin = GetGfxDevice().GetBuiltinParamValues().GetTexEnvParam(index);
            m_EffectiveTextureID = builtin.textureID;
            if (m_EffectiveTextureID.IsValid())
                dimension = builtin.dimension;
        }
        else
            m_EffectiveTextureID = TextureID();
    }
    m_Dimension = dimension;
    // Neutral values first, because they stay in force when there is no texture object.
    m_UVScale[0] = m_UVScale[1] = 1.0f;
    m_MipBias = 0.0f;
    if (!texture)
    {
        // A property that no longer shows the texture must not follow its UV scale and mip bias.
        Unbind();
        return;
    }

    m_UVScale[0] = texture->GetUVScaleX();
    m_UVScale[1] = texture->GetUVScaleY();
    m_MipBias = texture->GetSettings().m_MipBias;
    // Setting the same texture again keeps the registration, which avoids a second entry for this
    // object.
    if (texture != GetBoundTexture())
    {
        Unbind();
        texture->AddTexEnvUser(this);
    }
    // A sheet reports the mismatch itself, naming the property.
    const int textureDimension = texture->GetDimension();
    if (!m_OwnerSheet && m_RequiredDimension != kTexDimAny && m_RequiredDimension != textureDimension)
        ErrorString(FormatString("Error assigning %s texture to %s texture property: Dimensions must match",
                                 GetTextureDimensionName(textureDimension),
                                 GetTextureDimensionName(m_RequiredDimension)));
}

// Passes the object's own id and dimension on to SetTexture and publishes its texel size.
// texelSizeOut needs room for four floats. A null texture leaves both outputs as they were.
void TexEnv::SetTextureFromObject(Texture* texture, float* texelSizeOut, int builtinIndex)
{
    if (!texture)
    {
        SetTexture(TextureID(), kTexDimNone, nullptr, nullptr);
        return;
    }
    SetTexture(texture->GetTextureID(), texture->GetDimension(), texture, nullptr);
    const Vector4f texelSize(texture->GetTexelSizeX(), texture->GetTexelSizeY(), (float)texture->GetGLWidth(),
                             (float)texture->GetGLHeight());
    if (texelSizeOut)
        std::memcpy(texelSizeOut, &texelSize, sizeof(texelSize));
    if (builtinIndex >= 0 && builtinIndex < kBuiltinVectorParamCount)
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(builtinIndex, texelSize);
}

// Shows a texture known only by its id. The assigned id and the dimension stay, and the
// registration is dropped so that the former texture no longer counts this object among its users.
void TexEnv::SetRawTexture(TextureID textureID, float uvScaleX, float uvScaleY)
{
    NoteOwnerSheetChanged();
    m_EffectiveTextureID = textureID;
    m_MipBias = 0.0f;
    Unbind();
    m_UVScale[0] = uvScaleX;
    m_UVScale[1] = uvScaleY;
    m_ScaleOffsetVector = nullptr;
}

void TexEnv::SetScale(float x, float y)
{
    NoteOwnerSheetChanged();
    // Values within the epsilon are stored as exactly 1. m_Identity is not set to true here, since
    // the offset or other matrix elements may still differ from the identity.
    if (std::fabs(x - 1.0f) < kPlacementEpsilon && std::fabs(y - 1.0f) < kPlacementEpsilon)
    {
        m_ScaleOffset[0] = m_ScaleOffset[1] = 1.0f;
        m_Matrix[0] = m_Matrix[5] = 1.0f;
        return;
    }
    m_ScaleOffset[0] = x;
    m_ScaleOffset[1] = y;
    m_Matrix[0] = x;
    m_Matrix[5] = y;
    m_Identity = false;
}

void TexEnv::SetOffset(float x, float y)
{
    NoteOwnerSheetChanged();
    if (std::fabs(x) < kPlacementEpsilon && std::fabs(y) < kPlacementEpsilon)
    {
        m_ScaleOffset[2] = m_ScaleOffset[3] = 0.0f;
        m_Matrix[12] = m_Matrix[13] = 0.0f;
        return;
    }
    m_ScaleOffset[2] = x;
    m_ScaleOffset[3] = y;
    m_Matrix[12] = x;
    m_Matrix[13] = y;
    m_Identity = false;
}

// Components 0 and 1 are the scale, 2 and 3 the offset: index 2 with value 0.5 puts 0.5 into
// m_Matrix[12]. The four matrix elements are all rewritten, so they agree with the components
// again even after SetMatrix.
void TexEnv::SetScaleOffsetComponent(int index, float value)
{
    NoteOwnerSheetChanged();
    // The index comes from scripts and animation: outside the four components nothing changes.
    if (index < 0 || index > 3)
        return;
    m_Identity = false;
    m_ScaleOffset[index] = value;
    m_Matrix[0] = m_ScaleOffset[0];
    m_Matrix[5] = m_ScaleOffset[1];
    m_Matrix[12] = m_ScaleOffset[2];
    m_Matrix[13] = m_ScaleOffset[3];
}

void TexEnv::SetMatrix(const float matrix[16])
{
    NoteOwnerSheetChanged();
    // Drops the named matrix, which PrepareBinding would otherwise prefer to the one stored here.
    m_MatrixProperty = -1;
    std::memcpy(m_Matrix, matrix, sizeof(m_Matrix));
    m_Identity = false;
}

void TexEnv::ResetPlacement()
{
    m_MatrixProperty = -1;
    std::memcpy(m_Matrix, kIdentity, sizeof(m_Matrix));
    m_ScaleOffset[0] = m_ScaleOffset[1] = 1.0f;
    m_ScaleOffset[2] = m_ScaleOffset[3] = 0.0f;
    m_Identity = true;
}

void TexEnv::SetMipBias(float bias)
{
    m_MipBias = bias;
    MarkOwnerChanged();
}

void TexEnv::SetUVScale(float x, float y)
{
    m_UVScale[0] = x;
    m_UVScale[1] = y;
    RecomputeScaleOffsetVector();
    MarkOwnerChanged();
}

// Writes the combined placement to the caller's vector, if there is one. A UV scale of 0.5 with a
// scale of 2 gives 1; the offset is passed on unscaled.
void TexEnv::RecomputeScaleOffsetVector()
{
    if (!m_ScaleOffsetVector)
        return;
    m_ScaleOffsetVector[0] = m_UVScale[0] * m_ScaleOffset[0];
    m_ScaleOffsetVector[1] = m_UVScale[1] * m_ScaleOffset[1];
    m_ScaleOffsetVector[2] = m_ScaleOffset[2];
    m_ScaleOffsetVector[3] = m_ScaleOffset[3];
}

void TexEnv::SetTexGen(int mode)
{
    NoteOwnerSheetChanged();
    m_TexGen = mode;
}

void TexEnv::SetRequiredDimension(int dimension)
{
    NoteOwnerSheetChanged();
    m_RequiredDimension = dimension;
}

void TexEnv::SetDefaultTextureName(int propertyID)
{
    NoteOwnerSheetChanged();
    m_DefaultTexture = propertyID;
}

void TexEnv::NoteOwnerSheetChanged()
{
    if (m_OwnerSheet)
        m_OwnerSheet->NoteChanged();
}

void TexEnv::MarkOwnerChanged()
{
    if (m_OwnerSheet)
        m_OwnerSheet->MarkOwnerChanged();
}

// Fills the binding from scratch without changing the property. The matrix is chosen in the order
// override, named property, own matrix; a named one is looked up in the given sheet, or in the
// global sheet if none is given.
void TexEnv::PrepareBinding(int textureUnit, int matrixOverride, const PropertySheet* sheet, TexEnvBinding& out) const
{
    out = TexEnvBinding();
    TextureID texture = m_EffectiveTextureID;
    int dimension = m_Dimension;
    if (!texture.IsValid())
    {
        // The default's dimension is the one the property asks for; "any" and none draw as 2D.
        texture = GetDefaultTextureID(m_RequiredDimension);
        dimension = m_RequiredDimension;
        if (dimension == kTexDimNone || dimension == kTexDimAny)
            dimension = kTexDim2D;
    }
    out.textureID = texture;
    out.textureUnit = textureUnit;
    out.mipBias = m_MipBias;
    // Bits 0 to 3 hold the dimension, 4 to 7 the texgen mode and bit 8 the identity mark:
    // dimension 2 with mode 1 gives 0x12, or 0x112 with an identity matrix.
    uint16_t flags = static_cast<uint16_t>((dimension & 0xF) | ((m_TexGen & 0xF) << 4));

    bool identity = false;
    const int matrixID = matrixOverride != -1 ? matrixOverride : m_MatrixProperty;
    const float* matrix = m_Matrix;
    // Only the own matrix can count as identity; one from a sheet is not inspected.
    if (matrixID == -1)
        identity = m_Identity;
    else if (sheet)
        matrix = sheet->GetMatrixValue(matrixID);
    else if (const PropertySheet* global = GetGlobalProperties())
        matrix = global->GetMatrixValue(matrixID);
    std::memcpy(out.matrix.m_Data, matrix, sizeof(out.matrix.m_Data));

    if (m_UVScale[0] != 1.0f || m_UVScale[1] != 1.0f)
    {
        // Steps through the four columns and scales the first two rows, translation included: with
        // a UV scale of 0.5 an offset of 0.25 in element 12 becomes 0.125. This works on the copy
        // in the binding, so m_Matrix keeps its values.
        for (int i = 0; i < 16; i += 4)
        {
            out.matrix.m_Data[i] *= m_UVScale[0];
            out.matrix.m_Data[i + 1] *= m_UVScale[1];
        }
        identity = false;
    }
    if (identity)
        flags |= 0x100;
    out.flags = flags;
}
} // namespace Lumacrest
