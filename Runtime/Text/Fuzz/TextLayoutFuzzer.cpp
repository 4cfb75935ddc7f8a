// Random UTF-16 texts with markup through the rich-text scanner, Prepare and Layout, on a static
// font with chosen glyphs and kerning and on DejaVu Sans as a dynamic font. Whatever the text and
// settings, the layout writes at most its 4 vertices per position, every triangle names a vertex
// it wrote, and the carets and lines stay within the text.
//
// Input: byte 0 the settings (bit 0 rich text, bit 1 snapping, bits 2-3 alignment, bit 4 the
// dynamic font, bit 5 a height limit, bit 6 a tab size of 0), byte 1 the wrap width, byte 2 the
// font size and scale, the rest the text as little-endian 16-bit units.
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Platform/Fonts/FakeSystemFontFolders.h"
#include "Platform/Fonts/SystemFontFolders.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontFaceSearch.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Text/TextLayoutContext.h"

namespace
{
FakeSystemFontFolders g_NoFolders;
Font* g_StaticFont = nullptr;
Font* g_DynamicFont = nullptr;

int Quiet(int, const char*, va_list)
{
    return 0;
}

std::vector<char> Read(const char* path)
{
    std::vector<char> bytes;
    if (FILE* file = std::fopen(path, "rb"))
    {
        char buffer[65536];
        size_t read;
        while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + read);
        std::fclose(file);
    }
    return bytes;
}

Font* MakeFont()
{
    Font* font = static_cast<Font*>(Object::Produce(Font::ClassID, 0, kMemFont, kCreateAndRegister));
    font->ResetToDefaults();
    return font;
}

void MakeFonts()
{
    g_StaticFont = MakeFont();
    g_StaticFont->SetFontSize(10);
    g_StaticFont->SetLineSpacing(12.0f);
    g_StaticFont->SetAscent(8.0f);
    for (UInt32 code : {(UInt32)'a', (UInt32)'b', (UInt32)'<', (UInt32)' ', 0x161u, 0xFFFFu})
    {
        CharacterInfo record;
        record.index = code;
        record.width = (float)(code % 7 + 3);
        record.vert = Rectf(0.0f, -1.0f, (float)(code % 5 + 2), -8.0f);
        record.uv = Rectf(0.0f, 0.5f, 0.25f, 0.25f);
        record.flipped = (code & 1) != 0;
        g_StaticFont->GetCharacterRects().push_back(record);
    }
    for (const FontKerningPair pair : {FontKerningPair{'a', 'b', -1.5f}, FontKerningPair{0x161, 'b', 2.0f},
                                       FontKerningPair{'b', 'a', 0.5f}})
        g_StaticFont->GetKerningValues().push_back(pair);
    g_StaticFont->RebuildCharacterLookup();

    g_DynamicFont = MakeFont();
    g_DynamicFont->SetConvertCase(Font::kDynamicFont);
    g_DynamicFont->SetFontSize(16);
    g_DynamicFont->SetAscent(15.0f);
    g_DynamicFont->SetLineSpacing(19.0f);
    const std::vector<char> bytes = Read(CORVA_DEJAVU_SANS);
    dynamic_array<char>& data = g_DynamicFont->GetFontDataArray();
    data.assign(bytes.data(), bytes.data() + bytes.size());
    g_DynamicFont->GetFontNames() = {"DejaVu Sans"};
    LoadFontFromMemory(*g_DynamicFont);
    g_DynamicFont->SetTexture(PPtr<Texture>(CreateTexture2D(kMemTexture)));
    g_DynamicFont->RebuildTexture();
}

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetConsoleOutputHook(&Quiet);
    SetSystemFontFolderSource(&g_NoFolders);
    // Small textures keep big sizes cheap and reach the texture's limit often.
    GetGraphicsCaps().maxTextureSize = 512;
    RegisterTextureClasses();
    RegisterMaterialClass();
    RegisterShaderClasses();
    RegisterFontClass();
    RegisterEngineClassCallbacks();
    Object::InitializeAllClasses();
    InitFreeType();
    MakeFonts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (g_StaticFont == nullptr)
        LLVMFuzzerInitialize(nullptr, nullptr);
    if (size < 3)
        return 0;
    const uint8_t settings = data[0];
    const float wrapWidth = data[1] < 16 ? 0.0f : (float)data[1];
    const int fontSize = data[2] & 0x3F;
    const float scale = (data[2] >> 6) == 3 ? 1.5f : 1.0f;
    std::vector<uint16_t> units((size - 3) / 2);
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = (uint16_t)(data[3 + 2 * i] | data[4 + 2 * i] << 8);
    const UTF16String text(units.data(), (int)units.size());

    // The scanner alone: every record lies at a '<' inside the text.
    std::vector<FormatChange> changes;
    TextLayoutContext::ParseRichTextTags(units.data(), (int)units.size(), changes, scale);
    for (const FormatChange& change : changes)
        Check(change.start >= 0 && change.start < (int)units.size() && units[(size_t)change.start] == '<');

    Font& font = (settings & 0x10) ? *g_DynamicFont : *g_StaticFont;
    dynamic_array<UIVertex> vertices(kMemFont);
    const float maxHeight = (settings & 0x20) ? 40.0f : FLT_MAX;
    TextLayoutContext layout(text, font, ColorRGBA32(255, 255, 255, 255), fontSize, Vector2f(wrapWidth, maxHeight),
                             (settings & 0x1) != 0, 0, 1.0f, (settings >> 2) & 0x3, (settings & 0x40) ? 0 : 16,
                             (settings & 0x2) != 0, scale, 0, vertices);
    layout.Generate(true);

    const int n = layout.GetCharacterCount();
    Check(n <= TextLayoutContext::kMaxCharacters);
    Check(layout.GetVertexCount() <= 4 * n + 4 && layout.GetVertexCount() % 4 == 0);
    Check(vertices.size() == (size_t)(4 * n + 4));
    Check(layout.GetCharacterPositions().size() == (size_t)n + 1);
    for (int m = 0; m < layout.GetMaterialCount(); ++m)
    {
        Check(layout.GetIndexCount(m) % 6 == 0);
        for (size_t i = 0; i < layout.GetIndexCount(m); ++i)
            Check(layout.GetIndexData(m)[i] < layout.GetVertexCount());
    }
    for (int start : layout.GetLineStarts())
        Check(start >= 0 && start <= n + 1);
    (void)layout.GetBounds();
    return 0;
}
