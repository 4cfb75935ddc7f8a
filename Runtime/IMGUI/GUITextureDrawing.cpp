/*
 * Turns a screen rectangle and a texture into indexed triangles and draws them with the GUI
 * texture material or one the caller passes. DrawGUITexture snaps the rectangle to whole pixels,
 * writes a quad or a nine-slice grid into the device's shared dynamic vertex buffer, binds the
 * texture to the material's property sheet and then draws the same chunk once per pass. The two
 * wrappers below it only fill in the whole texture as source. The built-in material and its shader
 * are cached in two file-level pointers from first use until ForgetGUITextureMaterial clears them,
 * after which the next request builds them again.
 */
#include "Runtime/IMGUI/GUITextureDrawing.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Objects/ObjectDefines.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Serialize/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Shaders/EmbeddedShader.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/TexEnv.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

// Shader text linked into the program, used when the built-in resources do not supply the shader.
extern "C" const unsigned char corva_builtin_gui_texture_shader[];
extern "C" const size_t corva_builtin_gui_texture_shader_size;

namespace
{
constexpr const char* kGUITextureShaderName = "Internal-GUITexture.shader";

// Plain cached pointers: clearing them does not destroy the objects.
Corva::Material* g_GUITextureMaterial = nullptr;
Shader* g_GUITextureShader = nullptr;

// Zero passes as a power of two, since 0 & -1 is 0.
bool IsPowerOfTwo(int value)
{
    return (value & (value - 1)) == 0;
}

// Share of the stored size that the texture's own data fills at the given mip. Both sizes are
// shifted as integers before dividing, so the ratio can differ between mips: 5 in 8 gives 0.625 at
// shift 0, but 1 / 2 = 0.5 at shift 2. A stored size shifted down to zero gives 1 instead of a
// division by zero.
float TextureSizeRatio(int dataSize, int storedSize, int shift)
{
    const int stored = storedSize >> shift;
    return stored < 1 ? 1.0f : (float)(dataSize >> shift) / (float)stored;
}
} // namespace

ColorRGBA32 GUIColorToBytes(const ColorRGBAf& color)
{
    // Clamping comes before the cast because converting a float outside the byte range is
    // undefined. 0.5 becomes 127.5 + 0.5 = 128, and 1 becomes 255.5, cut to 255.
    auto channel = [](float value) -> uint8_t {
        // Also NaN: neither comparison holds, so it stays at 0.
        float clamped = 0.0f;
        if (value >= 1.0f)
            clamped = 1.0f;
        else if (value > 0.0f)
            clamped = value;
        return (uint8_t)(clamped * 255.0f + 0.5f);
    };
    return ColorRGBA32(channel(color.r), channel(color.g), channel(color.b), channel(color.a));
}

// Unlike std::round, which moves halves away from zero, this shifts in one direction throughout:
// 2.5 gives 3 and -2.5 gives -2.
float SnapGUICoordinate(float value)
{
    return std::floor(value + 0.5f);
}

// Snaps the edges and not the size, so two rectangles that share an edge still meet after
// snapping. With x = 0.4 and width = 10.2 the edges 0.4 and 10.6 become 0 and 11, and a neighbour
// starting at 10.6 also starts at 11.
GUISnappedRect SnapGUIRect(const Rectf& rect)
{
    return GUISnappedRect{SnapGUICoordinate(rect.x), SnapGUICoordinate(rect.x + rect.width), SnapGUICoordinate(rect.y),
                          SnapGUICoordinate(rect.y + rect.height)};
}

void WriteNineSliceIndices(uint16_t* indices)
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            // Writes 9 cells of 6 indices, so the caller provides room for 54. Row 1, column 2
            // gives k = 6 and the triangles 6, 10, 7 and 7, 10, 11, wound the same way as the
            // plain quad in DrawGUITexture.
            const uint16_t k = (uint16_t)(4 * row + column);
            const uint16_t cell[6] = {k, (uint16_t)(k + 4), (uint16_t)(k + 1),
                                      (uint16_t)(k + 1), (uint16_t)(k + 4), (uint16_t)(k + 5)};
            std::copy(cell, cell + 6, indices);
            indices += 6;
        }
}

int GUIMainTexPropertyID()
{
    // The name is looked up on the first call only; later calls return the stored ID.
    static const int id = [] {
        ShaderPropertyName name;
        name.Init("_MainTex");
        return name.index;
    }();
    return id;
}

Corva::Material* GetGUITextureMaterial()
{
    // Only a finished material ends the search. If no shader was found, the next call tries again
    // from the start.
    if (g_GUITextureMaterial != nullptr)
        return g_GUITextureMaterial;
    Shader* shader = nullptr;
    BuiltinResourceManager& resources = GetBuiltinResourceManager();
    if (resources.IsBuilt())
    {
        Object* object = resources.GetResource(Shader::ClassID, kGUITextureShaderName);
        // The class is checked before the cast because the lookup hands back a plain Object.
        if (object != nullptr && Object::IsDerivedFrom(object->GetClassID(), Shader::ClassID))
            shader = static_cast<Shader*>(object);
    }
    if (shader == nullptr)
        shader = CreateEmbeddedShader(corva_builtin_gui_texture_shader, corva_builtin_gui_texture_shader_size);
    if (shader == nullptr)
        return nullptr;
    g_GUITextureShader = shader;
    g_GUITextureMaterial = Corva::Material::CreateMaterial(*shader, kHideFlagsInternal);
    return g_GUITextureMaterial;
}

Shader* GetGUITextureShader()
{
    // Called for its side effect: it fills the shader pointer along with the material.
    GetGUITextureMaterial();
    return g_GUITextureShader;
}

void ForgetGUITextureMaterial()
{
    g_GUITextureMaterial = nullptr;
    g_GUITextureShader = nullptr;
}

void BindGUITextureToSheet(Lumacrest::PropertySheet& sheet, Texture& texture, int width, int height, bool plainUsesUVScale)
{
    const int id = GUIMainTexPropertyID();
    // The texture is set first so that the property exists when it is looked up; its scale-offset
    // is then written in place.
    sheet.SetTexture(id, &texture);
    const Lumacrest::PropertySheet::TextureProperty* property = sheet.FindTextureProperty(id);
    if (property == nullptr || property->scaleOffset == nullptr)
        return;
    float* scaleOffset = property->scaleOffset;
    // The caller's width and height decide whether the padded path is taken, while the scale
    // itself comes from the texture's own data and stored sizes. For 100 x 60 data in 128 x 64
    // storage, no skipped mips and a UV scale of 1, u is 0.78125 and v is 0.9375.
    if (texture.GetDimension() == Lumacrest::kTexDim2D && !(IsPowerOfTwo(width) && IsPowerOfTwo(height)) &&
        !texture.IsNonPowerOfTwoAllowed())
    {
        // The unscaled copy holds the texture in the lower-left part of its padded storage; with
        // mip levels skipped both sizes shrink by the same shift.
        int shift = texture.HasMipMap() ? (Texture::GetMasterTextureLimit() & 0xFF) : 0;
        // The mask lets through values up to 255, but shifting a 32-bit int by 32 or more is
        // undefined.
        shift = std::min(shift, 31);
        const float fx = TextureSizeRatio(texture.GetDataWidth(), texture.GetGLWidth(), shift);
        const float fy = TextureSizeRatio(texture.GetDataHeight(), texture.GetGLHeight(), shift);
        const float u = fx * texture.GetUVScaleX(), v = fy * texture.GetUVScaleY();
        sheet.SetTextureFromID(id, texture.GetUnscaledTextureID(), texture.GetGLWidth(), texture.GetGLHeight(),
                               texture.GetTexelSizeX(), texture.GetTexelSizeY(), u, v);
        scaleOffset[0] = u;
        scaleOffset[1] = v;
    }
    else if (plainUsesUVScale)
    {
        scaleOffset[0] = texture.GetUVScaleX();
        scaleOffset[1] = texture.GetUVScaleY();
    }
    else
    {
        scaleOffset[0] = 1.0f;
        scaleOffset[1] = 1.0f;
    }
    scaleOffset[2] = 0.0f;
    scaleOffset[3] = 0.0f;
    // The four floats were written through a raw pointer, so the sheet has to be told that it
    // changed.
    sheet.NoteChanged();
}

void SetGUITextureProperties(Lumacrest::PropertySheet& sheet, Texture& texture)
{
    BindGUITextureToSheet(sheet, texture, texture.GetDataWidth(), texture.GetDataHeight(), true);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder, int rightBorder,
                    int topBorder, int bottomBorder, ColorRGBA32 color, Corva::Material* material)
{
    Corva::Material* guiMaterial = GetGUITextureMaterial();
    if (texture == nullptr)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    const float tw = (float)texture->GetDataWidth(), th = (float)texture->GetDataHeight();
    // Border coordinates divide by the size; a zero-sized texture has nothing to show.
    if (!(tw > 0.0f && th > 0.0f))
        return;
    const GUISnappedRect r = SnapGUIRect(screenRect);
    const float uLo = sourceRect.x, vLo = sourceRect.y;
    const float uHi = uLo + sourceRect.width, vHi = vLo + sourceRect.height;
    const bool plain = leftBorder == 0 && rightBorder == 0 && topBorder == 0 && bottomBorder == 0;
    const uint32_t vertexCount = plain ? 4 : kNineSliceVertexCount;
    const uint32_t indexCount = plain ? 6 : kNineSliceIndexCount;

    DynamicVBO& buffer = GetGfxDevice().GetDynamicVBO();
    void* vertexSpace = nullptr;
    uint16_t* indices = nullptr;
    // Without space for the vertices and indices the draw is dropped before anything is written.
    if (!buffer.GetChunk(kGUIQuadChannels, vertexCount, indexCount, kDrawIndexedTriangles, &vertexSpace, &indices) ||
        vertexSpace == nullptr || indices == nullptr)
        return;
    GUIQuadVertex* vertices = static_cast<GUIQuadVertex*>(vertexSpace);
    if (plain)
    {
        // Screen y grows downwards while v grows upwards, so the yMax edge takes vLo.
        vertices[0] = GUIQuadVertex{r.xMin, r.yMax, 0.0f, color, uLo, vLo};
        vertices[1] = GUIQuadVertex{r.xMax, r.yMax, 0.0f, color, uHi, vLo};
        vertices[2] = GUIQuadVertex{r.xMin, r.yMin, 0.0f, color, uLo, vHi};
        vertices[3] = GUIQuadVertex{r.xMax, r.yMin, 0.0f, color, uHi, vHi};
        const uint16_t quad[6] = {0, 2, 1, 1, 2, 3};
        std::copy(quad, quad + 6, indices);
    }
    else
    {
        // Borders are measured in screen pixels for the positions and in texture pixels for the
        // coordinates, which keeps the corners at their own size. With a left border of 10 on a
        // 64-wide texture, the first column is 10 pixels wide and covers 10 / 64 = 0.15625 of u.
        const float xs[4] = {r.xMin, r.xMin + leftBorder, r.xMax - rightBorder, r.xMax};
        const float us[4] = {uLo, uLo + leftBorder / tw, uHi - rightBorder / tw, uHi};
        const float ys[4] = {r.yMax, r.yMax - bottomBorder, r.yMin + topBorder, r.yMin};
        const float vs[4] = {vLo, vLo + bottomBorder / th, vHi - topBorder / th, vHi};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                vertices[4 * row + column] = GUIQuadVertex{xs[column], ys[row], 0.0f, color, us[column], vs[row]};
        WriteNineSliceIndices(indices);
    }
    // The chunk is released before the material checks, so the early returns below leave no chunk
    // open, and before the DrawChunk calls that use it.
    buffer.ReleaseChunk(vertexCount, indexCount);

    Corva::Material* drawMaterial = material != nullptr ? material : guiMaterial;
    if (drawMaterial == nullptr)
        return;
    Lumacrest::PropertySheet* sheet = drawMaterial->GetPropertySheet();
    if (sheet == nullptr)
        return;
    // Marked here as well because the bind can return early without marking the sheet.
    sheet->NoteChanged();
    SetGUITextureProperties(*sheet, *texture);
    Shader* shader = drawMaterial->GetShader();
    if (shader == nullptr)
        return;
    const int subShader = shader->GetActiveSubShaderIndex();
    const int passCount = drawMaterial->GetPassCount();
    // A pass for which SetPass gives no channel bindings is skipped; the others reuse the vertices
    // already written.
    for (int pass = 0; pass < passCount; ++pass)
        if (const ShaderChannelBindings* channels = drawMaterial->SetPass(pass, subShader))
            buffer.DrawChunk(*channels);
}

void DrawGUITextureWithDefaults(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Corva::Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf(0.0f, 0.0f, 1.0f, 1.0f), 0, 0, 0, 0, color, material);
}

void DrawGUITextureWithBorders(const Rectf& screenRect, Texture* texture, int leftBorder, int rightBorder, int topBorder,
                               int bottomBorder, ColorRGBA32 color, Corva::Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf(0.0f, 0.0f, 1.0f, 1.0f), leftBorder, rightBorder, topBorder, bottomBorder,
                   color, material);
}
