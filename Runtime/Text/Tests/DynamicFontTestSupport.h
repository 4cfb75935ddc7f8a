#pragma once
// What the glyph-texture tests share: a dynamic font over DejaVu Sans (regular embedded, regular
// and bold in a fixture system folder, italic always synthetic) with a glyph texture, FreeType's
// own rendering of each glyph as the reference, and the texture a font's records describe,
// built from those references.

#include <memory>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Text/FormatChange.h"
#include "Runtime/Text/Tests/FontTestSupport.h"

class Font;
class Texture2D;

struct GlyphReference
{
    int width = 0;
    int rows = 0;
    int left = 0;
    int top = 0;
    long advance = 0; // 26.6
    // width bytes per row, rows top to bottom
    std::vector<unsigned char> bytes;
};

// FreeType with the face, transform and load flags the font search and the glue must choose for
// the style: bold alone is the bold file as it is; otherwise the regular file, stretched for bold
// and sheared for italic. Rendering mode 0 (no hinting).
GlyphReference RenderReferenceGlyph(int code, int size, int style);

// The font, texture, material and shader classes with their factories, once per test binary.
void EnsureDynamicFontClassesRegistered();
// Only their registration, for a binary whose host initialises the classes itself.
void RegisterDynamicFontClasses();

class DynamicFontFixture
{
public:
    // Font size 16, spacing 1, the margin given; the texture rebuilt once.
    explicit DynamicFontFixture(int padding = 0, float ascent = 15.0f);
    ~DynamicFontFixture();
    DynamicFontFixture(const DynamicFontFixture&) = delete;
    DynamicFontFixture& operator=(const DynamicFontFixture&) = delete;

    Font& font() { return *m_Font; }
    Texture2D& texture() { return *m_Texture; }

    std::string folder;
    std::unique_ptr<FreeTypeModuleFixture> module;

private:
    Font* m_Font = nullptr;
    Texture2D* m_Texture = nullptr;
};

// The text as UTF-16 code units (the test texts are ASCII with \u escapes written as code units).
std::vector<UInt16> Utf16(const std::u16string& text);

// The whole texture the font's records describe: zero everywhere but each record's image, read
// from FreeType, in the stored orientation inside its margin. Fails the running test for a
// record whose uv or vertex rectangle, advance or orientation disagrees with the reference, or
// whose packed rectangle (with spacing) overlaps another's in the same cell.
std::vector<unsigned char> ExpectedGlyphTexture(Font& font, int textureWidth, int textureHeight);

// Builds the tags of a rich text by hand: "<b>", "</b>", "<i>", "</i>", "<size=N>", "</size>".
// The returned text has the tags in place (the cache skips them by their length).
struct RichText
{
    std::vector<UInt16> text;
    std::vector<FormatChange> changes;
    RichText& Plain(const char* characters);
    RichText& Open(int flags, int size = 0);
    RichText& Close(int flags);
};

// A paragraph of plain, bold, italic and sized runs, each character's size and style written
// down as the text is built, so that the set of glyphs the cache must hold is known.
struct Paragraph
{
    RichText rich;
    std::set<std::tuple<int, int, int>> keys; // code, size (0 = the font's 16), style
    Paragraph& Run(const char16_t* characters, int size, int style);
};
// Plain, bold, sized, italic and bold italic runs at 16, 30 and 9 pixels, with glyphs wider than
// tall, letters beyond ASCII and control characters.
Paragraph MixedParagraph();

// Distinct letters DejaVu Sans draws (Latin, Latin-1, Greek, Cyrillic, Latin Extended-A), from
// the skip-th on.
std::vector<UInt16> Letters(size_t count, size_t skip = 0);
