#pragma once
// What the font tests share: a font over plain members, fixture folders of copied DejaVu files,
// a restart of the FreeType module, and a counting seam for opening font files.

#include <map>
#include <string>
#include <vector>

#include "Platform/Fonts/FakeSystemFontFolders.h"
#include "Runtime/Text/FontFaceCache.h"
#include "Runtime/Text/FontFaceOwner.h"

class TestFallbackFonts : public FallbackFontList
{
public:
    size_t GetFallbackFontCount() const override { return caches.size(); }
    FontFaceCache* GetLoadedFallbackFaceCache(size_t index) const override { return caches[index]; }
    // Null stands for a reference that does not resolve.
    std::vector<FontFaceCache*> caches;
};

class TestFont : public FontFaceOwner
{
public:
    const unsigned char* GetFontData() const override { return data.data(); }
    size_t GetFontDataSize() const override { return data.size(); }
    std::vector<std::string>& GetFontNames() override { return names; }
    const FallbackFontList& GetFallbackFonts() const override { return fallbacks; }
    int GetFontSize() const override { return fontSize; }
    float GetAscent() const override { return ascent; }
    int GetFontRenderingMode() const override { return renderingMode; }
    FontFaceCache& GetFontFaceCache() override { return cache; }

    std::vector<unsigned char> data;
    std::vector<std::string> names;
    TestFallbackFonts fallbacks;
    int fontSize = 16;
    float ascent = 0;
    int renderingMode = 0;
    FontFaceCache cache;
};

std::string DejaVuSansPath();
std::string DejaVuSansBoldPath();
std::vector<unsigned char> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// A fresh, empty folder under the test's scratch folder.
std::string MakeFixtureFolder(const std::string& name);
void CopyFile(const std::string& from, const std::string& to);

// Stops and starts the FreeType module, so that the OS face index is built again, with the given
// folders as the system's and every font file open counted.
class FreeTypeModuleFixture
{
public:
    explicit FreeTypeModuleFixture(std::vector<std::string> folders = {});
    ~FreeTypeModuleFixture();
    FreeTypeModuleFixture(const FreeTypeModuleFixture&) = delete;
    FreeTypeModuleFixture& operator=(const FreeTypeModuleFixture&) = delete;

    // Opens of each (path, face index) since the fixture started, failures included.
    static std::map<std::pair<std::string, long>, int>& Opens();
    static int OpenCount();
    // Opens of paths whose file name is listed fail as if the file were unreadable.
    static std::vector<std::string>& RefusedFileNames();

    FakeSystemFontFolders folders;
};
