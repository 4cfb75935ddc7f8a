// The test calls of the font, gizmo and gradient topic: the font's texture-rebuilt callback called by name as
// the font system calls it, and how many native gradients the managed ones hold; a dynamic font
// over DejaVu Sans whose glyph texture keeps its pixel copy, its texels, and FreeType's own
// rendering of a glyph to compare them with.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/ImageReference.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/ScriptBindings/GradientBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Tools/managed-test-host/NativeTestCalls.h"

namespace
{
// The engine's method cache entry on this font; false when the cache has none.
int InvokeFontTextureRebuilt(MonoObject* font)
{
    ScriptingManager* scripting = GetScriptingManagerIfExists();
    ScriptingMethod* method = scripting ? scripting->GetCommonClasses().fontInvokeFontTextureRebuildCallback : nullptr;
    if (!method)
        return 0;
    ScriptingInvocation invocation(method);
    invocation.object = font;
    invocation.Invoke();
    return 1;
}

int LiveGradientCount()
{
    return GetLiveScriptGradientCount();
}

// Font size 16, names "Arial" (after load the embedded family comes first), no hinting, a
// 256 x 256 alpha texture. The pixel-copy path is chosen for the process so that tests can read
// what was written.
MonoObject* MakeDynamicFontFrom(const char* file, float ascent)
{
    GetGraphicsCaps().disableSubTextureUpload = true;
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::ClassID, 0, kMemTexture, kCreateAndRegister));
    texture->ResetToDefaults();
    texture->InitTexture(256, 256, kTexFormatAlpha8, 0, 1);
    auto* font = static_cast<Font*>(Object::Produce(Font::ClassID, 0, kMemFont, kCreateAndRegister));
    font->ResetToDefaults();
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(16);
    font->SetAscent(ascent);
    font->SetLineSpacing(19.0f);
    font->GetFontNames() = {"Arial"};
    font->GetFontDataArray().assign(data.data(), data.data() + data.size());
    font->SetTexture(PPtr<Texture>(texture));
    font->OnAfterLoad(0);
    return ScriptingWrapperFor(font);
}

MonoObject* MakeDynamicFont(float ascent)
{
    return MakeDynamicFontFrom(CORVA_BUILTIN_FONT_FILE, ascent);
}

// The same over DejaVu Sans Mono, whose characters all advance alike (the text editor's tests).
MonoObject* MakeMonospaceFont(float ascent)
{
    return MakeDynamicFontFrom(CORVA_MONOSPACE_FONT_FILE, ascent);
}

// -1 outside the texture or without a pixel copy.
int FontTexel(MonoObject* fontObject, int x, int y)
{
    Font* font = ScriptingObjectToObject<Font>(fontObject);
    auto* texture = font != nullptr ? dynamic_cast<Texture2D*>(font->GetTexture().Resolve()) : nullptr;
    ImageReference image;
    if (texture == nullptr || !texture->GetImageReference(&image, 0, 0) || x < 0 || y < 0 ||
        x >= image.GetWidth() || y >= image.GetHeight())
        return -1;
    return image.GetRowPtr(y)[x];
}

// The glyph as FreeType renders it from the same file at the size without hinting: metrics gets
// width, rows, bitmap left, bitmap top and the 26.6 advance; the result is the coverage, rows
// top to bottom, width bytes each.
MonoArray* FreeTypeGlyph(unsigned short code, int size, MonoArray* metrics)
{
    std::vector<unsigned char> bytes;
    int values[5] = {0, 0, 0, 0, 0};
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) == 0 && FT_New_Face(library, CORVA_BUILTIN_FONT_FILE, 0, &face) == 0 &&
        FT_Set_Char_Size(face, 0, size * 64, 72, 72) == 0 &&
        FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_NO_HINTING) == 0 &&
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0)
    {
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        values[0] = (int)bitmap.width;
        values[1] = (int)bitmap.rows;
        values[2] = face->glyph->bitmap_left;
        values[3] = face->glyph->bitmap_top;
        values[4] = (int)face->glyph->advance.x;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned column = 0; column < bitmap.width; ++column)
                bytes.push_back(bitmap.buffer[(long)row * bitmap.pitch + column]);
    }
    if (face != nullptr)
        FT_Done_Face(face);
    if (library != nullptr)
        FT_Done_FreeType(library);
    const int count = std::min(ScriptingArrayLength(metrics), 5);
    for (int i = 0; i < count; ++i)
        ScriptingArrayElements<int>(metrics)[i] = values[i];
    MonoArray* result = ScriptingArrayNew(mono_get_byte_class(), (int)bytes.size());
    if (!bytes.empty())
        std::memcpy(ScriptingArrayElements<unsigned char>(result), bytes.data(), bytes.size());
    return result;
}

// The device's largest texture side, which bounds the font sizes the engine lays out.
int MaxTextureSize()
{
    return GetGraphicsCaps().maxTextureSize;
}

const InternalCallEntry kNativeGraphicsCalls[] = {
    {"CorvaTests.Native::MaxTextureSize", (const void*)&MaxTextureSize},
    {"CorvaTests.Native::InvokeFontTextureRebuilt", (const void*)&InvokeFontTextureRebuilt},
    {"CorvaTests.Native::LiveGradientCount", (const void*)&LiveGradientCount},
    {"CorvaTests.Native::MakeDynamicFont", (const void*)&MakeDynamicFont},
    {"CorvaTests.Native::MakeMonospaceFont", (const void*)&MakeMonospaceFont},
    {"CorvaTests.Native::FontTexel", (const void*)&FontTexel},
    {"CorvaTests.Native::FreeTypeGlyph", (const void*)&FreeTypeGlyph},
};
} // namespace

void AddNativeGraphicsCalls()
{
    AddInternalCallTable(MakeInternalCallTable(kNativeGraphicsCalls));
}
