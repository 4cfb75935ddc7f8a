/*
 * Draws a texture as a screen-aligned rectangle whose borders keep their pixel size while the
 * middle stretches. Each element owns a property sheet that binds its texture for the shared GUI
 * shader; UpdatePropertySheet rebuilds it after loading, when the texture or colour is set, and
 * when RenderGUIElement finds that the texture's size or mip skip has changed. Drawing goes from
 * GetScreenRect to DrawNineSlice, which reads the recorded texture size and the sheet, so both
 * must be current by then. Colour and borders go into the vertices on each draw.
 */
#include "Runtime/IMGUI/GUITexture.h"

#include "Runtime/Camera/CameraDeviceSetup.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/ColorRGBAfSerialize.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/IMGUI/GUITextureDrawing.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Lumacrest/SubShader.h"
#include "Runtime/Shaders/Shader.h"

CORVA_IMPLEMENT_OBJECT_CLASS(GUITexture, false)

namespace
{
// The meta flag the element's first fields carry in the type tree.
constexpr UInt32 kElementFieldFlags = 2048;

// Wraps the rectangle by reference to give it its own type name, version and field order in the
// stored data; reading fills the element's inset directly.
struct InsetField
{
    Rectf& value;

    static const char* GetTypeString() { return "Rectf"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(2);
        transfer.Transfer(value.x, "x");
        transfer.Transfer(value.y, "y");
        transfer.Transfer(value.width, "width");
        transfer.Transfer(value.height, "height");
    }
};

// The master limit counts only for textures with mip maps; others skip nothing.
int MipSkipOf(const Texture& texture)
{
    return texture.HasMipMap() ? Texture::GetMasterTextureLimit() : 0;
}
} // namespace

template <class TransferFunction>
void GUITexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Comes before the remap check because it is the one object reference here, and remapping
    // needs nothing else.
    transfer.Transfer(m_Texture, "m_Texture", kElementFieldFlags);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    else
    {
        transfer.Transfer(m_Color, "m_Color", kElementFieldFlags);
        InsetField inset{m_PixelInset};
        transfer.Transfer(inset, "m_PixelInset");
        transfer.Transfer(m_LeftBorder, "m_LeftBorder");
        transfer.Transfer(m_RightBorder, "m_RightBorder");
        transfer.Transfer(m_TopBorder, "m_TopBorder");
        transfer.Transfer(m_BottomBorder, "m_BottomBorder");
    }
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(GUITexture)

GUITexture::GUITexture(int memoryLabel, ObjectCreationMode mode)
    : GUIElement(memoryLabel, mode), m_MipSkip(Texture::GetMasterTextureLimit())
{
}

GUITexture::~GUITexture()
{
    ReleaseSheet();
}

void GUITexture::ResetToDefaults()
{
    GUIElement::ResetToDefaults();
    m_Color = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    m_LeftBorder = m_RightBorder = m_TopBorder = m_BottomBorder = 0;
    m_PixelInset = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
}

// The recorded texture size is not among the transferred fields, so the first draw compares it
// with the real one and rebuilds the sheet if they differ.
void GUITexture::OnAfterLoad(int mode)
{
    GUIElement::OnAfterLoad(mode);
    UpdatePropertySheet();
}

Texture* GUITexture::GetTexture() const
{
    return m_Texture.Resolve();
}

void GUITexture::SetTexture(Texture* texture)
{
    m_Texture.SetInstanceID(texture != nullptr ? texture->GetInstanceID() : 0);
    if (texture != nullptr)
    {
        // Size and mip skip are recorded before the sheet is rebuilt, since the binding takes the
        // recorded size. Setting null leaves the old size in place.
        m_TextureWidth = texture->GetDataWidth();
        m_TextureHeight = texture->GetDataHeight();
        m_MipSkip = MipSkipOf(*texture);
    }
    else
        m_MipSkip = Texture::GetMasterTextureLimit();
    UpdatePropertySheet();
}

void GUITexture::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    UpdatePropertySheet();
}

// No sheet update is needed, because the borders are read only when the vertices are built.
void GUITexture::SetBorders(int left, int right, int top, int bottom)
{
    m_LeftBorder = left;
    m_RightBorder = right;
    m_TopBorder = top;
    m_BottomBorder = bottom;
}

void GUITexture::ReleaseSheet()
{
    if (m_Sheet != nullptr)
    {
        m_Sheet->Release();
        // Cleared so that a second call does nothing; both the destructor and UpdatePropertySheet
        // come through here.
        m_Sheet = nullptr;
    }
}

void GUITexture::UpdatePropertySheet()
{
    GetGUITextureMaterial();
    Texture* texture = m_Texture.Resolve();
    // Without a texture the present sheet is kept; RenderGUIElement returns before it would be
    // used.
    if (texture == nullptr)
        return;
    ReleaseSheet();
    Shader* shader = GetGUITextureShader();
    const Lumacrest::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    // The old sheet is already gone here, so m_Sheet stays null and DrawNineSlice draws nothing
    // until a later update succeeds.
    if (runtime == nullptr || runtime->defaultProperties == nullptr)
        return;
    // Starts from the shader's default properties, and the texture is then bound on this element's
    // sheet, which ReleaseSheet gives up later.
    m_Sheet = new Lumacrest::PropertySheet(*runtime->defaultProperties);
    BindGUITextureToSheet(*m_Sheet, *texture, m_TextureWidth, m_TextureHeight, false);
}

// The transform gives centre and size as fractions of the camera rectangle, and the inset adds
// pixels. With position 0.5, scale 0, width 800 and an inset of x -32 and width 64, x runs from
// 368 to 432: at zero scale the inset alone sets the size.
Rectf GUITexture::GetScreenRect(const Rectf& cameraRect)
{
    Vector3f p(0.0f, 0.0f, 0.0f), s(1.0f, 1.0f, 1.0f);
    if (Corva::GameObject* gameObject = GetGameObject())
        if (Transform* transform = gameObject->GetTransform())
        {
            p = transform->GetPosition();
            s = transform->GetLossyScale();
        }
    const Rectf& inset = m_PixelInset;
    const float w = cameraRect.width, h = cameraRect.height;
    const float xMin = (p.x - s.x / 2.0f) * w + inset.x;
    const float xMax = (p.x + s.x / 2.0f) * w + inset.x + inset.width;
    const float yMin = (p.y - s.y / 2.0f) * h + inset.y;
    const float yMax = (p.y + s.y / 2.0f) * h + inset.y + inset.height;
    return Rectf(xMin, yMin, xMax - xMin, yMax - yMin);
}

void GUITexture::RenderGUIElement(const Rectf& cameraRect)
{
    Texture* texture = m_Texture.Resolve();
    if (texture == nullptr)
        return;
    const int width = texture->GetDataWidth(), height = texture->GetDataHeight(), mipSkip = MipSkipOf(*texture);
    // Catches a texture that changed without SetTexture being called, at the cost of three
    // comparisons per draw.
    if (width != m_TextureWidth || height != m_TextureHeight || mipSkip != m_MipSkip)
    {
        m_TextureWidth = width;
        m_TextureHeight = height;
        m_MipSkip = mipSkip;
        UpdatePropertySheet();
    }
    GfxDevice& device = GetGfxDevice();
    const SavedDeviceMatrices saved = SaveDeviceMatrices(device);
    SetupPixelOrthoProjection(Rectf(0.0f, 0.0f, cameraRect.width, cameraRect.height), device, true, 0);
    // The vertices are already in pixels of the camera rectangle, so the world matrix must add
    // nothing.
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetWorldMatrix(&identity[0]);
    DrawNineSlice(GetScreenRect(cameraRect));
    RestoreDeviceMatrices(device, saved);
}

void GUITexture::DrawNineSlice(const Rectf& rect)
{
    const float tw = (float)m_TextureWidth, th = (float)m_TextureHeight;
    // The border coordinates divide by the size: a zero-sized texture shows nothing.
    if (!(tw > 0.0f && th > 0.0f) || m_Sheet == nullptr)
        return;
    Shader* shader = GetGUITextureShader();
    Lumacrest::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || runtime->GetSubShaderCount() == 0)
        return;
    const GUISnappedRect r = SnapGUIRect(rect);
    DynamicVBO& buffer = GetGfxDevice().GetDynamicVBO();
    void* vertexSpace = nullptr;
    uint16_t* indices = nullptr;
    // If the buffer has no room, the element is left out for this draw.
    if (!buffer.GetChunk(kGUIQuadChannels, kNineSliceVertexCount, kNineSliceIndexCount, kDrawIndexedTriangles,
                         &vertexSpace, &indices) ||
        vertexSpace == nullptr || indices == nullptr)
        return;
    const ColorRGBA32 color = GUIColorToBytes(m_Color);
    const float L = (float)m_LeftBorder, R = (float)m_RightBorder, T = (float)m_TopBorder, B = (float)m_BottomBorder;
    // Positions move in by the border in pixels, texture coordinates by the same border as a share
    // of the texture. For x from 100 to 300, borders 10 and 20 and a texture 64 wide, xs is 100,
    // 110, 280, 300 and us is 0, 0.15625, 0.6875, 1.
    const float xs[4] = {r.xMin, r.xMin + L, r.xMax - R, r.xMax};
    const float us[4] = {0.0f, L / tw, 1.0f - R / tw, 1.0f};
    // Rows start at yMin, so the bottom border comes first and the top border last.
    const float ys[4] = {r.yMin, r.yMin + B, r.yMax - T, r.yMax};
    const float vs[4] = {0.0f, B / th, 1.0f - T / th, 1.0f};
    GUIQuadVertex* vertices = static_cast<GUIQuadVertex*>(vertexSpace);
    // Writes a 4 by 4 grid row by row, 16 vertices in all, which the chunk requested above has to
    // hold.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            vertices[4 * row + column] = GUIQuadVertex{xs[column], ys[row], 0.0f, color, us[column], vs[row]};
    WriteNineSliceIndices(indices);
    // The chunk is handed back with its final counts once all writing is done, and only then
    // drawn; every pass below draws the same chunk.
    buffer.ReleaseChunk(kNineSliceVertexCount, kNineSliceIndexCount);

    const int subShader = runtime->GetActiveSubShaderIndex();
    const int passCount = runtime->GetSubShader(subShader).GetPassCount();
    for (int pass = 0; pass < passCount; ++pass)
        if (const ShaderChannelBindings* channels = shader->ApplyPass(subShader, pass, 0, m_Sheet))
            buffer.DrawChunk(*channels);
}

void GUITexture::CleanupClass()
{
    ForgetGUITextureMaterial();
}
