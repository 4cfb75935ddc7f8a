// Font file bytes through the embedded-font loader and the glyph renderer: whatever the bytes, the
// load either stores faces or reports the file, and rendering gives a bitmap that lies within the
// sizes it reports, or null.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Fonts/FakeSystemFontFolders.h"
#include "Runtime/Text/FontFaceCache.h"
#include "Runtime/Text/FontFaceOwner.h"
#include "Runtime/Text/FontFaceSearch.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Text/GlyphRendering.h"

namespace
{
class NoFallbacks : public FallbackFontList
{
public:
    size_t GetFallbackFontCount() const override { return 0; }
    FontFaceCache* GetLoadedFallbackFaceCache(size_t) const override { return nullptr; }
};

class FuzzFont : public FontFaceOwner
{
public:
    FuzzFont(const uint8_t* bytes, size_t length) : data(bytes), size(length) {}
    const unsigned char* GetFontData() const override { return data; }
    size_t GetFontDataSize() const override { return size; }
    std::vector<std::string>& GetFontNames() override { return names; }
    const FallbackFontList& GetFallbackFonts() const override { return fallbacks; }
    int GetFontSize() const override { return 16; }
    float GetAscent() const override { return 12; }
    int GetFontRenderingMode() const override { return renderingMode; }
    FontFaceCache& GetFontFaceCache() override { return cache; }

    const uint8_t* data;
    size_t size;
    std::vector<std::string> names = {"Fuzz"};
    NoFallbacks fallbacks;
    int renderingMode = 0;
    FontFaceCache cache;
};

// No system fonts: only the fuzzed bytes are drawn from.
FakeSystemFontFolders g_NoFolders;
volatile unsigned g_Sink;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetSystemFontFolderSource(&g_NoFolders);
    InitFreeType();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (GetFreeTypeLibrary() == nullptr)
        LLVMFuzzerInitialize(nullptr, nullptr);
    FuzzFont font(data, size);
    LoadFontFromMemory(font);
    const int last = size >= 2 ? (data[size - 2] << 8 | data[size - 1]) : 'x';
    for (int mode = 0; mode < 4; ++mode)
    {
        font.renderingMode = mode;
        for (int style : {0, 3})
            for (int pixels : {0, 40})
                for (int code : {(int)'A', last})
                {
                    int width = 0, height = 0, pitch = 0;
                    Rectf vert;
                    float advance = 0;
                    const unsigned char* bitmap =
                        RenderGlyphBitmap(font, width, height, pitch, vert, advance, code, pixels, style);
                    if (bitmap == nullptr)
                        continue;
                    // Every byte the caller is told of must be readable.
                    unsigned sum = 0;
                    const int rowBytes = pitch < 0 ? -pitch : pitch;
                    for (int y = 0; y < height; ++y)
                        for (int x = 0; x < width && x < rowBytes; ++x)
                            sum += bitmap[y * rowBytes + x];
                    g_Sink = sum;
                }
    }
    DestroyFontFaceCache(font.cache);
    return 0;
}
