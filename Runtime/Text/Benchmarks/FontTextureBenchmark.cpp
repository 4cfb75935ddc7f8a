// The dynamic font's glyph texture against FreeType and the standard library in the same run:
// - CacheFontForText of 1,000 distinct characters at 16 pixels on a fresh font, on the copy path
//   (goal: within 1.25 times) and on the direct path (goal: within 2 times) of a real ES device on
//   llvmpipe, beside FreeType's own loop over the same characters (FT_Get_Char_Index,
//   FT_Load_Glyph, FT_Render_Glyph). Direct-path iterations end in glFinish, so the driver's copies
//   are inside the figure.
// - IsCharacterCached of ASCII characters (goal: under 5 ns) and of 2,000 cached glyphs (goal:
//   under 60 ns), beside std::lower_bound over the same keys in the same order.
// The device is the ES 2.0 one; run with MESA_GLES_VERSION_OVERRIDE=3.0 and --es=3 for the ES 3.0 one.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Platform/Fonts/FakeSystemFontFolders.h"
#include "Platform/Fonts/SystemFontFolders.h"
#include "Platform/Graphics/HeadlessGLContext.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontFaceSearch.h"
#include "Runtime/Text/FreeTypeLibrary.h"

namespace
{
constexpr int kCharacters = 1000;
constexpr int kSize = 16;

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

const std::vector<unsigned char>& FontBytes()
{
    static const std::vector<unsigned char> bytes = Read(CORVA_DEJAVU_SANS);
    return bytes;
}

// The first 1,000 characters from '!' on that DejaVu Sans draws, so that every glyph comes from
// the font's own face and no search reaches the system's folders.
const std::vector<UInt16>& DrawnCharacters()
{
    static const std::vector<UInt16> characters = [] {
        std::vector<UInt16> found;
        FT_Library library;
        FT_Face face;
        if (FT_Init_FreeType(&library) != 0 ||
            FT_New_Memory_Face(library, FontBytes().data(), (FT_Long)FontBytes().size(), 0, &face) != 0)
            std::abort();
        for (unsigned code = '!'; code < 0xFFFF && found.size() < (size_t)kCharacters; ++code)
            if (FT_Get_Char_Index(face, code) != 0)
                found.push_back((UInt16)code);
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return found;
    }();
    return characters;
}

struct FreshFont
{
    Font* font = nullptr;
    Texture2D* texture = nullptr;

    FreshFont()
    {
        font = static_cast<Font*>(Object::Produce(Font::ClassID, 0, kMemFont, kCreateAndRegister));
        font->ResetToDefaults();
        font->SetConvertCase(Font::kDynamicFont);
        font->SetFontSize(kSize);
        font->SetAscent(15.0f);
        font->SetCharacterSpacing(1);
        dynamic_array<char>& data = font->GetFontDataArray();
        data.resize_uninitialized(FontBytes().size());
        std::copy(FontBytes().begin(), FontBytes().end(), data.begin());
        font->GetFontNames() = {"DejaVu Sans"};
        LoadFontFromMemory(*font);
        texture = CreateTexture2D(kMemTexture);
        font->SetTexture(PPtr<Texture>(texture));
        font->RebuildTexture();
    }
    ~FreshFont()
    {
        DestroySingleObject(font);
        DestroySingleObject(texture);
    }
};

void CacheOnFreshFonts(benchmark::State& state, bool pixelCopy)
{
    GetGraphicsCaps().disableSubTextureUpload = pixelCopy;
    const std::vector<UInt16>& characters = DrawnCharacters();
    size_t rebuiltTo = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            FreshFont fresh;
            glFinish();
            state.ResumeTiming();
            bool ok = fresh.font->CacheFontForText(characters.data(), (int)characters.size(), kSize, 0, nullptr, 0);
            glFinish();
            state.PauseTiming();
            if (!ok || fresh.font->GetCharacterRects().size() < characters.size())
                state.SkipWithError("not every character was cached");
            rebuiltTo = fresh.font->GetGlyphPacker().GetTextureWidth() * fresh.font->GetGlyphPacker().GetTextureHeight();
        }
        state.ResumeTiming();
    }
    GetGraphicsCaps().disableSubTextureUpload = false;
    state.counters["texels"] = (double)rebuiltTo;
    state.SetItemsProcessed(state.iterations() * (int64_t)characters.size());
}

void BM_CacheFontForTextCopyPath(benchmark::State& state)
{
    CacheOnFreshFonts(state, true);
}

void BM_CacheFontForTextDirectPath(benchmark::State& state)
{
    CacheOnFreshFonts(state, false);
}

// What any glyph cache must pay at least: FreeType finding, loading and rendering each glyph.
void BM_FreeTypeRenderLoop(benchmark::State& state)
{
    const std::vector<UInt16>& characters = DrawnCharacters();
    FT_Face face;
    if (FT_New_Memory_Face(GetFreeTypeLibrary(), FontBytes().data(), (FT_Long)FontBytes().size(), 0, &face) != 0)
    {
        state.SkipWithError("no face");
        return;
    }
    FT_Set_Char_Size(face, 0, kSize * 64, 72, 72);
    for (auto _ : state)
    {
        for (UInt16 code : characters)
        {
            const FT_UInt glyph = FT_Get_Char_Index(face, code);
            FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING);
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    }
    FT_Done_Face(face);
    state.SetItemsProcessed(state.iterations() * (int64_t)characters.size());
}

// The printable ASCII characters, cached at the font's size, asked in a shuffled order.
std::vector<int> ShuffledCodes(std::vector<int> codes)
{
    std::mt19937 random(12345);
    std::shuffle(codes.begin(), codes.end(), random);
    return codes;
}

std::vector<int> AsciiCodes()
{
    std::vector<int> codes;
    for (int code = 32; code < 127; ++code)
        codes.push_back(code);
    return codes;
}

// 2,000 codes beyond the ASCII table, every one a glyph-cache entry.
std::vector<int> WideCodes()
{
    std::vector<int> codes;
    for (int code = 0x400; code < 0x400 + 2000; ++code)
        codes.push_back(code);
    return codes;
}

void LookUpCached(benchmark::State& state, const std::vector<int>& codes)
{
    FreshFont fresh;
    for (int code : codes)
        fresh.font->AddCharacterRecord(Rectf(0, 0, 0.01f, -0.01f), Rectf(0, 0, 8, -8), 9.0f, code, false, 0, 0);
    const std::vector<int> queries = ShuffledCodes(codes);
    for (auto _ : state)
        for (int code : queries)
            benchmark::DoNotOptimize(fresh.font->IsCharacterCached(code, kSize, 0));
    state.SetItemsProcessed(state.iterations() * (int64_t)queries.size());
}

void BM_IsCharacterCachedAscii(benchmark::State& state)
{
    LookUpCached(state, AsciiCodes());
}

void BM_IsCharacterCached2000Glyphs(benchmark::State& state)
{
    LookUpCached(state, WideCodes());
}

struct Key
{
    UInt32 index;
    int size;
    int style;
};

void LowerBoundOver(benchmark::State& state, const std::vector<int>& codes)
{
    std::vector<Key> keys;
    for (int code : codes)
        keys.push_back({(UInt32)code, 0, 0});
    auto less = [](const Key& a, const Key& b) {
        if (a.index != b.index)
            return a.index < b.index;
        if (a.size != b.size)
            return a.size < b.size;
        return a.style < b.style;
    };
    std::sort(keys.begin(), keys.end(), less);
    const std::vector<int> queries = ShuffledCodes(codes);
    for (auto _ : state)
        for (int code : queries)
        {
            const Key key{(UInt32)code, 0, 0};
            auto found = std::lower_bound(keys.begin(), keys.end(), key, less);
            benchmark::DoNotOptimize(found != keys.end() && !less(key, *found));
        }
    state.SetItemsProcessed(state.iterations() * (int64_t)queries.size());
}

void BM_LowerBoundAscii(benchmark::State& state)
{
    LowerBoundOver(state, AsciiCodes());
}

void BM_LowerBound2000Glyphs(benchmark::State& state)
{
    LowerBoundOver(state, WideCodes());
}
} // namespace

BENCHMARK(BM_CacheFontForTextCopyPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CacheFontForTextDirectPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeTypeRenderLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsCharacterCachedAscii);
BENCHMARK(BM_LowerBoundAscii);
BENCHMARK(BM_IsCharacterCached2000Glyphs);
BENCHMARK(BM_LowerBound2000Glyphs);

int main(int argc, char** argv)
{
    int api = 2;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i)
    {
        if (std::string(argv[i]) == "--es=3")
            api = 3;
        if (std::string(argv[i]).rfind("--es=", 0) != 0)
            args.push_back(argv[i]);
    }
    HeadlessGLContext context(api);
    if (!context.Valid())
    {
        fprintf(stderr, "FontTextureBenchmark: no GL context: %s\n", context.Error().c_str());
        return 1;
    }
    if (const char* missing = LoadGLFunctions())
    {
        fprintf(stderr, "FontTextureBenchmark: %s is missing\n", missing);
        return 1;
    }
    LoadGLExtensionEntryPoints();
    GfxDevice* device = api == 3 ? static_cast<GfxDevice*>(CreateGfxDeviceGLES30()) : CreateGfxDeviceGLES20();
    SetGfxDevice(device);
    // No system folders: every glyph of the run comes from the font's own face.
    static FakeSystemFontFolders folders;
    SetSystemFontFolderSource(&folders);
    RegisterTextureClasses();
    RegisterMaterialClass();
    RegisterShaderClasses();
    RegisterFontClass();
    RegisterEngineClassCallbacks();
    Object::InitializeAllClasses();
    // The font class's start, as the engine's class initialisation runs it.
    InitFreeType();
    printf("FontTextureBenchmark: ES %d device on %s\n", api, reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
