// The GUI text-mesh cache against FreeType and the standard library in the same run:
// - a miss for a 1,000-character paragraph wrapped at 400 pixels, its glyphs already in the
//   font's texture (layout, mesh and carets), beside FreeType's FT_Get_Advance loop over the same
//   characters (goal: within 3 times);
// - a hit on the last of 200 entries (goal: under 5 us), beside a plain scan of 200
//   std::u16string for the same text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include "Platform/Fonts/FakeSystemFontFolders.h"
#include "Platform/Fonts/SystemFontFolders.h"
#include "Runtime/Camera/Mesh/Mesh.h"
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
#include "Runtime/Text/GUITextMeshCache.h"

namespace
{
// The font's own size and the FT_Set_Char_Size call both use this value, so the cache and the bare
// FreeType loop work at the same pixel size.
constexpr int kSize = 16;
// The hit benchmark fills the cache with this many entries and checks for the same number
// afterwards.
constexpr int kEntries = 200;
const ColorRGBA32 kWhite(255, 255, 255, 255);

// Reads in chunks of 64 KiB until fread returns 0. A file that can't be opened gives an empty
// vector rather than an error.
std::vector<unsigned char> Read(const char* path)
{
    std::vector<unsigned char> bytes;
    if (FILE* file = std::fopen(path, "rb"))
    {
        unsigned char buffer[65536];
        size_t read;
        while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + read);
        std::fclose(file);
    }
    return bytes;
}

// The static keeps the bytes in place for the whole run. FT_New_Memory_Face does not copy its
// buffer, so a face opened on these bytes relies on them staying where they are.
const std::vector<unsigned char>& FontBytes()
{
    static const std::vector<unsigned char> bytes = Read(CORVA_DEJAVU_SANS);
    return bytes;
}

const std::u16string& Paragraph()
{
    static const std::u16string text = [] {
        const std::u16string sentence = u"The quick brown fox jumps over the lazy dog; sphinxes of black quartz judge "
                                        u"my vow while five boxing wizards jump quickly. ";
        std::u16string paragraph;
        // The sentence has 123 characters, so nine copies make 1,107 and the resize cuts the text
        // to exactly 1,000, ending in mid-sentence.
        while (paragraph.size() < 1000)
            paragraph += sentence;
        paragraph.resize(1000);
        return paragraph;
    }();
    return text;
}

UTF16String Text(const std::u16string& text)
{
    return UTF16String(reinterpret_cast<const uint16_t*>(text.data()), (int)text.size());
}

// Built on the first call and then shared by both cache benchmarks, so main must have registered
// the classes and started FreeType before a benchmark runs. The steps depend on their order: font
// bytes before the faces are loaded, a texture before RebuildTexture, glyphs last.
Font& TheFont()
{
    static Font* font = [] {
        Font* made = static_cast<Font*>(Object::Produce(Font::ClassID, 0, kMemFont, kCreateAndRegister));
        made->ResetToDefaults();
        made->SetConvertCase(Font::kDynamicFont);
        made->SetFontSize(kSize);
        made->SetAscent(15.0f);
        made->SetLineSpacing(19.0f);
        dynamic_array<char>& data = made->GetFontDataArray();
        data.resize_uninitialized(FontBytes().size());
        std::copy(FontBytes().begin(), FontBytes().end(), data.begin());
        made->GetFontNames() = {"DejaVu Sans"};
        LoadFontFromMemory(*made);
        made->SetTexture(PPtr<Texture>(CreateTexture2D(kMemTexture)));
        made->RebuildTexture();
        const std::u16string& text = Paragraph();
        // RebuildTexture drops every glyph, so the paragraph's glyphs are cached after it. With
        // them already in the texture, the miss benchmark times layout and mesh building, not
        // glyph rendering.
        made->CacheFontForText(reinterpret_cast<const UInt16*>(text.data()), (int)text.size(), 0, 0, nullptr, 0);
        return made;
    }();
    return *font;
}

void BM_CacheMissParagraph(benchmark::State& state)
{
    Font& font = TheFont();
    const UTF16String text = Text(Paragraph());
    size_t vertices = 0;
    for (auto _ : state)
    {
        // Emptying the cache makes every timed Get a miss, and the pause keeps the cost of
        // clearing out of the result.
        state.PauseTiming();
        GUITextMeshCache::Clear();
        state.ResumeTiming();
        GUITextMeshCache::Entry* entry =
            GUITextMeshCache::Get(text, &font, 0, 0, 400.0f, 16.0f, 1.0f, false, true, kWhite, 0, 0);
        benchmark::DoNotOptimize(entry);
        vertices = entry->mesh != nullptr ? entry->mesh->GetVertexCount() : 0;
    }
    GUITextMeshCache::Clear();
    state.counters["vertices"] = (double)vertices;
    // Items are characters here and in the FreeType loop, so the two rates can be compared
    // directly.
    state.SetItemsProcessed(state.iterations() * (int64_t)Paragraph().size());
}

// What any layout must pay at least: the face's character index and advance of each character.
void BM_FreeTypeAdvanceLoop(benchmark::State& state)
{
    FT_Face face;
    if (FT_New_Memory_Face(GetFreeTypeLibrary(), FontBytes().data(), (FT_Long)FontBytes().size(), 0, &face) != 0)
    {
        state.SkipWithError("no face");
        return;
    }
    // The size is in 26.6 fixed point: 16 * 64 = 1024 is 16 points, and at 72 dpi a point is one
    // pixel. The width of 0 means the same as the height.
    FT_Set_Char_Size(face, 0, kSize * 64, 72, 72);
    const std::u16string& text = Paragraph();
    for (auto _ : state)
    {
        FT_Fixed sum = 0;
        for (char16_t c : text)
        {
            // Reset for each character, so a failed FT_Get_Advance adds 0 instead of the previous
            // advance.
            FT_Fixed advance = 0;
            FT_Get_Advance(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_HINTING, &advance);
            sum += advance;
        }
        benchmark::DoNotOptimize(sum);
    }
    FT_Done_Face(face);
    state.SetItemsProcessed(state.iterations() * (int64_t)text.size());
}

std::vector<std::u16string> Labels()
{
    std::vector<std::u16string> labels;
    for (int i = 0; i < kEntries; ++i)
    {
        // The numbers run from 1000 to 1199, so every label is 35 characters long and differs only
        // in its digits. A comparison can't reject a label by length and has to read the text.
        const std::string label = "Menu item number " + std::to_string(1000 + i) + " of the arcade";
        // Widens each char to one UTF-16 unit, which is correct because the labels are pure ASCII.
        labels.emplace_back(label.begin(), label.end());
    }
    return labels;
}

void BM_CacheHitAmong200(benchmark::State& state)
{
    Font& font = TheFont();
    GUITextMeshCache::Clear();
    const std::vector<std::u16string> labels = Labels();
    for (const std::u16string& label : labels)
        GUITextMeshCache::Get(Text(label), &font, 0, 0, 0.0f, 16.0f, 1.0f, false, true, kWhite, 0, 0);
    // The last one made: every other entry is compared first.
    const UTF16String wanted = Text(labels.back());
    for (auto _ : state)
    {
        // The third argument is 9 where the filling loop passed 0, and the request is still
        // expected to find the existing entry.
        GUITextMeshCache::Entry* entry =
            GUITextMeshCache::Get(wanted, &font, 9, 0, 0.0f, 16.0f, 1.0f, false, true, kWhite, 0, 0);
        benchmark::DoNotOptimize(entry);
    }
    // Checked once after the loop, so it adds nothing to the timing. A request that made its own
    // entry would leave more than 200.
    if (GUITextMeshCache::GetEntries().size() != (size_t)kEntries)
        state.SkipWithError("a request missed");
    GUITextMeshCache::Clear();
}

void BM_StringScan200(benchmark::State& state)
{
    const std::vector<std::u16string> labels = Labels();
    // A copy with its own storage, equal only to the last label, so each scan goes through all 200
    // strings.
    const std::u16string wanted = labels.back();
    for (auto _ : state)
    {
        const std::u16string* found = nullptr;
        for (const std::u16string& label : labels)
            if (label == wanted)
            {
                found = &label;
                break;
            }
        benchmark::DoNotOptimize(found);
    }
}

// The two paragraph benchmarks report in microseconds and the two lookup benchmarks in
// nanoseconds, so each pair reads in one unit.
BENCHMARK(BM_CacheMissParagraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreeTypeAdvanceLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CacheHitAmong200)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_StringScan200)->Unit(benchmark::kNanosecond);
} // namespace

int main(int argc, char** argv)
{
    // Font code takes this as the upper limit for glyph sizes, so it is set before any font
    // exists.
    GetGraphicsCaps().maxTextureSize = 4096;
    // No system folders: every glyph comes from the font's own face.
    static FakeSystemFontFolders folders;
    SetSystemFontFolderSource(&folders);
    // All classes are registered before InitializeAllClasses runs over them. TheFont creates its
    // objects later, when the first benchmark asks for it.
    Mesh::RegisterClassCallbacks();
    RegisterTextureClasses();
    RegisterMaterialClass();
    RegisterShaderClasses();
    RegisterFontClass();
    RegisterEngineClassCallbacks();
    Object::InitializeAllClasses();
    InitFreeType();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
