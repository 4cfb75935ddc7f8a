/*
 * Builds a small static font in code, so that layout results can be worked out by hand. The
 * constructor registers the classes, produces the font object, sets its metrics, fills the glyph
 * and kerning records in place and rebuilds the lookup last. The destructor destroys the object,
 * so references taken from font() end with the fixture.
 */
#include "Runtime/Text/Tests/TextTestFonts.h"

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/Tests/DynamicFontTestSupport.h"

namespace TextTesting
{
void EnsureTextClassesRegistered()
{
    // A function-local static runs the lambda once, however many fixtures call this.
    static const bool registered = [] {
        // Before the font classes initialise all classes.
        Mesh::RegisterClassCallbacks();
        EnsureDynamicFontClassesRegistered();
        return true;
    }();
    (void)registered;
}

namespace
{
CharacterInfo Glyph(UInt32 code, float advance, const Rectf& vert, const Rectf& uv, bool flipped = false)
{
    CharacterInfo record;
    record.index = code;
    record.width = advance;
    record.vert = vert;
    record.uv = uv;
    record.flipped = flipped;
    return record;
}
} // namespace

FixtureFont::FixtureFont()
{
    EnsureTextClassesRegistered();
    m_Font = static_cast<Font*>(Object::Produce(Font::ClassID, 0, kMemFont, kCreateAndRegister));
    // Defaults come first so that the chosen metrics are set on top of them.
    m_Font->ResetToDefaults();
    m_Font->SetFontSize(10);
    m_Font->SetLineSpacing(kFixtureLineHeight);
    m_Font->SetAscent(kFixtureAscent);
    dynamic_array<CharacterInfo>& records = m_Font->GetCharacterRects();
    records.push_back(Glyph('a', 6.0f, Rectf(1, -1, 4, -6), Rectf(0.0f, 0.5f, 0.25f, 0.25f)));
    // The one transposed glyph, there to test swapped uvs.
    records.push_back(Glyph('b', 7.0f, Rectf(0, -2, 6, -5), Rectf(0.25f, 0.5f, 0.25f, 0.25f), true));
    records.push_back(Glyph('c', 5.0f, Rectf(0, 0, 5, -8), Rectf(0.5f, 0.5f, 0.25f, 0.25f)));
    records.push_back(Glyph('W', 11.0f, Rectf(0, 0, 11, -8), Rectf(0.75f, 0.5f, 0.25f, 0.25f)));
    records.push_back(Glyph(' ', 4.0f, Rectf(0, 0, 0, 0), Rectf(0, 0, 0, 0)));
    FontKerningPair pair;
    pair.first = 'a';
    pair.second = 'b';
    pair.value = -1.5f;
    m_Font->GetKerningValues().push_back(pair);
    // Has to follow the last record, since the lists were filled directly.
    m_Font->RebuildCharacterLookup();
}

FixtureFont::~FixtureFont()
{
    DestroySingleObject(m_Font);
}

UTF16String Text(const std::u16string& text)
{
    // The length is passed in UTF-16 units, so a surrogate pair counts as two.
    return UTF16String(reinterpret_cast<const uint16_t*>(text.data()), (int)text.size());
}
} // namespace TextTesting
