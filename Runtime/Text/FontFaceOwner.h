#pragma once
// What the FreeType glue reads and writes of a font: its embedded font file, its family names, its
// fallback fonts, its size, ascent and rendering mode, and its face cache. The font asset
// implements it; tests implement it over plain members.

#include <cstddef>
#include <string>
#include <vector>

class FontFaceCache;

// A font's fallback fonts as the face search sees them.
class FallbackFontList
{
public:
    virtual ~FallbackFontList() {}
    virtual size_t GetFallbackFontCount() const = 0;
    // The face cache of the fallback font at the index, or null when its reference does not
    // resolve to a loaded font.
    virtual FontFaceCache* GetLoadedFallbackFaceCache(size_t index) const = 0;
};

class FontFaceOwner
{
public:
    virtual ~FontFaceOwner() {}
    // The embedded font file; the faces opened from it point into it, so it stays where it is
    // for as long as the face cache holds them.
    virtual const unsigned char* GetFontData() const = 0;
    virtual size_t GetFontDataSize() const = 0;
    virtual std::vector<std::string>& GetFontNames() = 0;
    virtual const FallbackFontList& GetFallbackFonts() const = 0;
    virtual int GetFontSize() const = 0;
    virtual float GetAscent() const = 0;
    virtual int GetFontRenderingMode() const = 0;
    virtual FontFaceCache& GetFontFaceCache() = 0;
};

// The built-in font resource "Arial.ttf", the last resort of the glyph search; null when there is
// none. The font asset installs the lookup; until then there is no built-in font.
using BuiltinFontLookup = FontFaceOwner* (*)();
void SetBuiltinFontLookup(BuiltinFontLookup lookup);
FontFaceOwner* GetBuiltinFont();
