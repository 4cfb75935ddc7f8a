/*
 * Lays UTF-16 text out into quads, caret positions, advances, line records and a triangle index
 * list for each material. Prepare resets the state and sizes the buffers; Layout then walks the
 * text once with a cursor and hands tabs, spaces, line breaks and other characters to their own
 * handlers. Quads are written where the cursor stands and shifted later, when wrapping, alignment
 * or a taller line moves them. This works because character i owns vertices 4 * i to 4 * i + 3, so
 * characters without a glyph still append a collapsed quad. The cursor's y grows downwards from
 * line to line.
 */
#include "Runtime/Text/TextLayoutContext.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Text/Font.h"

namespace
{
constexpr uint16_t kTab = 9;
constexpr uint16_t kNewLine = 10;
constexpr uint16_t kSpace = 32;

// Halves go up, also below zero: 2.5 becomes 3 and -2.5 becomes -2.
float RoundToPixel(float value)
{
    return std::floor(value + 0.5f);
}
} // namespace

// Drops the current contents and writes into the caller's memory from here on. The list does not
// own that memory, so it must outlive its use here; a null buffer leaves the list on its own
// storage, whatever capacity was passed.
void TextIndexList::SetBuffer(uint16_t* buffer, size_t capacity)
{
    m_Owned.clear();
    m_Lent = buffer;
    m_LentSize = 0;
    m_LentCapacity = buffer != nullptr ? capacity : 0;
}

// Moves the list to its own storage for good: the lent entries are copied before the lent pointer
// is forgotten, so order and contents survive. After this the indices are no longer in the
// caller's buffer.
void TextIndexList::PushToOwned(uint16_t index)
{
    if (m_Lent != nullptr)
    {
        m_Owned.assign(m_Lent, m_Lent + m_LentSize);
        m_Lent = nullptr;
        m_LentSize = 0;
        m_LentCapacity = 0;
    }
    m_Owned.push_back(index);
}

// Only shortens. A count at or above the size is ignored, which is why the uninitialized resize
// can never expose unwritten entries.
void TextIndexList::Truncate(size_t count)
{
    if (count >= size())
        return;
    if (m_Lent != nullptr)
        m_LentSize = count;
    else
        m_Owned.resize_uninitialized(count);
}

// Anchors 0 to 8 run row by row, three columns to a row; other values act like 0. With extents 200
// by 100, a free height of 40, anchor 4 and pivot 0.5, 0.5, x is 100 - 100 = 0 and y is 20 - 50 =
// -30.
Vector3f ComputeAnchorOffset(const Vector2f& extents, float freeHeight, int anchor, const Vector2f& pivot,
                             bool pixelSnapping)
{
    float x = 0.0f;
    float y = 0.0f;
    switch (anchor)
    {
    case 1:
    case 4:
    case 7: x = extents.x * 0.5f; break;
    case 2:
    case 5:
    case 8: x = extents.x; break;
    default: break;
    }
    switch (anchor)
    {
    case 3:
    case 4:
    case 5: y = freeHeight * 0.5f; break;
    case 6:
    case 7:
    case 8: y = freeHeight; break;
    default: break;
    }
    // Only the anchor part is snapped. The pivot part is taken off afterwards, so the result can
    // still be fractional: a width of 101 with pivot 0.5 and anchor 0 gives -50.5.
    if (pixelSnapping)
    {
        x = RoundToPixel(x);
        y = RoundToPixel(y);
    }
    x -= extents.x * pivot.x;
    // The pivot's y is turned round because layout y runs downwards: a pivot y of 1 takes nothing
    // off, one of 0 the full height.
    y -= extents.y * (1.0f - pivot.y);
    return Vector3f(x, y, 0.0f);
}

TextLayoutContext::TextLayoutContext(const UTF16String& text, Font& font, ColorRGBA32 color, int fontSize,
                                     const Vector2f& extents, bool richText, int style, float lineSpacing,
                                     int alignment, int tabSize, bool pixelSnapping, float scale, uint8_t,
                                     dynamic_array<UIVertex>& outputVertices)
    : m_Text(text), m_Font(font), m_Color(color), m_FontSize(fontSize), m_Scale(scale), m_WrapWidth(extents.x),
      m_MaxHeight(extents.y), m_RichText(richText), m_PixelSnapping(pixelSnapping), m_Style(style),
      m_TabSize(tabSize), m_LineSpacing(lineSpacing), m_Alignment(alignment), m_Vertices(outputVertices),
      m_CharacterLineHeights(kMemFont), m_CharacterPositions(kMemFont), m_CharacterAdvances(kMemFont),
      m_LineStarts(kMemFont), m_LineHeights(kMemFont)
{
    // A requested size of 0 means the font's own size. The scaled size is rounded half up, so 15
    // at scale 1.5 is 22.5 and becomes 23.
    const int size = m_FontSize != 0 ? m_FontSize : m_Font.GetFontSize();
    m_PixelSize = FloorfToIntSaturated((float)size * m_Scale + 0.5f);
    TextFormat base;
    base.style = m_Style;
    base.color = m_Color;
    base.size = m_PixelSize;
    // The base format stays at the bottom of the stack; Prepare cuts the stack back to this one
    // entry before each layout.
    m_FormatStack.push_back(base);
}

TextLayoutContext::~TextLayoutContext() = default;

float TextLayoutContext::Round(float value) const
{
    return m_PixelSnapping ? RoundToPixel(value) : value;
}

// Expects a size that already includes m_Scale, such as m_PixelSize or the size of a format on the
// stack.
float TextLayoutContext::LineHeightAtSize(int size) const
{
    return Round(m_Font.GetLineSpacing(size) * m_LineSpacing);
}

// Answers whether one line of the base height fits the box. Even when it answers false, all
// buffers and state are ready, which is what lets Generate force a layout.
bool TextLayoutContext::Prepare()
{
    const uint16_t* text = m_Text.text;
    const int length = m_Text.length;
    m_FormatChanges.clear();
    m_NextFormatChange = 0;
    if (m_RichText)
        ParseRichTextTags(text, length, m_FormatChanges, m_Scale);

    m_MaterialCount = 1;
    int smallestSize = m_PixelSize;
    for (FormatChange& change : m_FormatChanges)
    {
        if (change.flags & kFormatSize)
        {
            // Tag sizes are unscaled, so they are multiplied by m_Scale before being compared with
            // m_PixelSize; 0 stands for the base size.
            const int s = change.size != 0 ? FloatToIntSaturated((float)change.size * m_Scale) : m_PixelSize;
            smallestSize = std::min(smallestSize, s);
        }
        if (change.flags & (kFormatMaterial | kFormatQuad))
        {
            // The material indexes m_Indices when quads are added, so one out of range is reported
            // and sent to material 0. This has to happen before the format changes are applied
            // during layout.
            if (change.material < 0 || change.material >= kMaxMaterials)
            {
                ErrorString(FormatString("Only %d materials are allowed per TextMesh.", kMaxMaterials).c_str());
                change.material = 0;
            }
            m_MaterialCount = std::max(m_MaterialCount, change.material + 1);
        }
    }

    if (length > 0)
        m_Font.CacheFontForText(text, length, m_PixelSize, m_Style, m_FormatChanges.data(), m_FormatChanges.size());

    // The base is the line height of the smallest size in use: a text of size 20 with a tag of
    // size 12 starts from the height for 12. Lines with taller characters are pushed down by the
    // difference when they end.
    m_BaseLineHeight = LineHeightAtSize(std::min(m_PixelSize, smallestSize));
    m_CurrentLineHeight = m_BaseLineHeight;

    // Everything a previous layout left behind goes, so that a context can be laid out again.
    m_CharacterLineHeights.clear();
    m_CursorX = 0.0f;
    m_CursorY = 0.0f;
    m_LineStart = m_WordStart = m_FirstSpaceIndex = 0;
    m_CurrentLineWidth = m_CurrentWordWidth = m_EndOfLastWordX = m_StartOfCurrentWordX = 0.0f;
    m_PendingSpaces = m_WidestLineWidth = m_FirstLineAscentAdjustment = 0.0f;
    m_FirstLine = true;
    // -1 marks that no character has been placed, so the first one looks up no kerning pair.
    m_PreviousCharacter = -1;
    m_LineStarts.clear();
    m_LineHeights.clear();
    for (TextIndexList& list : m_Indices)
        list.Truncate(0);
    m_FormatStack.resize(1);
    m_CharacterCount = std::min(length, kMaxCharacters);
    // One position more than there are characters, for the caret after the last one. Three
    // characters give 4 positions and 16 vertices; the handlers write into these by index and
    // never grow the array.
    const size_t positions = (size_t)m_CharacterCount + 1;
    m_CharacterPositions.resize_initialized(positions, Vector2f(0.0f, 0.0f));
    m_CharacterAdvances.resize_initialized(positions, 0.0f);
    UIVertex blank;
    blank.position = Vector3f(0.0f, 0.0f, 0.0f);
    blank.color = m_Color;
    blank.uv = Vector2f(0.0f, 0.0f);
    m_Vertices.resize_initialized(4 * positions, blank);
    m_VertexCount = 0;
    m_Prepared = true;
    return m_MaxHeight >= m_BaseLineHeight;
}

// Without force, a box too low for one line gives false and no vertices. With force the text is
// laid out anyway, until a handler finds no room for a further line.
bool TextLayoutContext::Generate(bool force)
{
    if (!Prepare() && !force)
        return false;
    return Layout();
}

// True means that the whole text was laid out. The prepared flag is used up here, so a second call
// resets the state first instead of continuing from the old cursor.
bool TextLayoutContext::Layout()
{
    if (!m_Prepared)
        Prepare();
    m_Prepared = false;
    const int n = m_CharacterCount;
    for (int i = 0; i <= n; ++i)
    {
        // This may move i past tag text, so the character and its caret are read only afterwards.
        ApplyFormatChanges(i);
        // Position n acts as a line break, so the last line is aligned and recorded by the same
        // code as the others.
        const uint16_t c = i < n ? m_Text.text[i] : kNewLine;
        // The ascent adjustment is taken off again, so the caret is stored against the line's top
        // and not the lowered glyphs.
        m_CharacterPositions[(size_t)i] = Vector2f(m_CursorX, m_CursorY - m_FirstLineAscentAdjustment);
        switch (c)
        {
        case kTab: AddTab(i); break;
        case kSpace: AddSpace(i); break;
        case kNewLine:
            // At position n a lack of room for another line is no failure, because no text
            // follows.
            if (!NewLine(i))
                return i == n;
            break;
        default:
            if (!AddCharacter(i, c))
                return false;
            break;
        }
    }
    return true;
}

void TextLayoutContext::AppendCollapsedQuad()
{
    const TextFormat& format = TopFormat();
    for (int k = 0; k < 4; ++k)
    {
        UIVertex& vertex = m_Vertices[(size_t)m_VertexCount++];
        vertex.position = Vector3f(m_CursorX, m_CursorY, m_CursorZ);
        vertex.color = format.color;
        vertex.uv = Vector2f(0.0f, 0.0f);
    }
}

// Adds two triangles that share the quad's first vertex; base 8 gives 9, 10, 8 and 10, 11, 8.
// RemoveQuadsFrom depends on the groups of six and on the base coming last. The 16-bit casts hold
// for bases up to 65532.
void TextLayoutContext::AppendQuadIndices(int material, int base)
{
    TextIndexList& list = m_Indices[material];
    list.push_back((uint16_t)(base + 1));
    list.push_back((uint16_t)(base + 2));
    list.push_back((uint16_t)base);
    list.push_back((uint16_t)(base + 2));
    list.push_back((uint16_t)(base + 3));
    list.push_back((uint16_t)base);
}

// Steps i over the tags that start at or before it and applies their formats, so on return i is
// the next character to draw, or n. Tag characters take up positions but no width.
void TextLayoutContext::ApplyFormatChanges(int& i)
{
    const int n = m_CharacterCount;
    while (m_NextFormatChange < m_FormatChanges.size() && m_FormatChanges[m_NextFormatChange].start <= i)
    {
        const FormatChange& change = m_FormatChanges[m_NextFormatChange];
        const int first = i;
        // Summed in 64 bits, so that a very large tag length cannot overflow.
        const long long end = (long long)i + change.length;
        // A tag left open at the end of the text (or past the characters laid out) covers what
        // is left; its characters still get their collapsed quads and line heights, so that
        // every position keeps its four vertices.
        const int covered = (int)std::min<long long>(end, n) - first;
        for (int k = 0; k < covered; ++k)
        {
            m_CharacterPositions[(size_t)(first + k)] = Vector2f(m_CursorX, m_CursorY - m_FirstLineAscentAdjustment);
            AppendCollapsedQuad();
            m_CharacterLineHeights.push_back(m_CurrentLineHeight);
        }
        i = first + covered;
        ++m_NextFormatChange;
        // With 10 characters, a change at 7 of length 5 would end at 12: three characters are
        // covered, i becomes 10, and neither this change nor a later one is applied.
        if (end > n)
        {
            m_NextFormatChange = m_FormatChanges.size();
            break;
        }
        // Applied after the tag's own characters are covered, so their collapsed quads keep the
        // colour that was in force before the tag.
        ApplyFormatChange(m_FormatStack, change);
        // A quad tag draws its image in the last collapsed quad of its own text, which puts it at
        // 4 * (i - 1). The test for covered characters ensures that this quad belongs to the tag.
        if ((change.flags & kFormatQuad) && !(change.flags & kFormatClosing) && covered > 0)
        {
            const TextFormat& format = TopFormat();
            const float ascent = m_Font.GetAscent();
            const int fontSize = m_Font.GetFontSize();
            float h = ascent;
            // The font's ascent is scaled to the current size: 16 at font size 20 becomes 32 at
            // size 40. The width then follows from the proportions of the uv rectangle, and a
            // rectangle without height gives width 0.
            if (fontSize != 0)
                h = ascent * (float)(format.size != 0 ? format.size : fontSize) / (float)fontSize;
            const Rectf& uv = change.uvRect;
            const float w = uv.height != 0.0f ? h * (uv.width / uv.height) : 0.0f;
            const float x = m_CursorX;
            const float y = m_CursorY;
            const int b = 4 * (i - 1);
            UIVertex* quad = &m_Vertices[(size_t)b];
            quad[0].position = Vector3f(x, y + ascent - h, m_CursorZ);
            quad[1].position = Vector3f(x + w, y + ascent - h, m_CursorZ);
            quad[2].position = Vector3f(x + w, y + ascent, m_CursorZ);
            quad[3].position = Vector3f(x, y + ascent, m_CursorZ);
            quad[0].uv = Vector2f(uv.x, uv.y + uv.height);
            quad[1].uv = Vector2f(uv.x + uv.width, uv.y + uv.height);
            quad[2].uv = Vector2f(uv.x + uv.width, uv.y);
            quad[3].uv = Vector2f(uv.x, uv.y);
            for (int k = 0; k < 4; ++k)
                quad[k].color = format.color;
            AppendQuadIndices(format.material, b);
            m_CursorX += Round(w);
            m_CurrentLineWidth = m_CursorX;
            if (m_CurrentLineHeight < w)
                m_CurrentLineHeight = w;
        }
    }
    // One entry for the character at i itself, after the tags have changed the size. With the
    // entries pushed for covered characters, this keeps the list indexed by character.
    m_CharacterLineHeights.push_back(LineHeightAtSize(TopFormat().size));
}

// The range excludes end. An empty one answers the height at first, which happens when a line's
// first character is already too wide for the box.
float TextLayoutContext::MaxCharacterLineHeight(int first, int end) const
{
    if (first >= end)
        return m_CharacterLineHeights[(size_t)first];
    float height = m_CharacterLineHeights[(size_t)first];
    for (int k = first + 1; k < end; ++k)
        height = std::max(height, m_CharacterLineHeights[(size_t)k]);
    return height;
}

// Tells how far the first line's glyphs must drop because its size differs from the font's own.
// With ascent 16 and font size 20, a line height that maps back to size 30 gives 16 * (30 / 20 -
// 1) = 8.
float TextLayoutContext::FirstLineAscentAdjustment(float lineHeight) const
{
    const int fontSize = m_Font.GetFontSize();
    if (fontSize == 0)
        return 0.0f;
    const float adjustment =
        Round(m_Font.GetAscent() * (m_Font.ScaleFromLineSpacing(lineHeight) / (float)fontSize - 1.0f));
    // A font without line spacing cannot say how tall the line is.
    return std::isfinite(adjustment) ? adjustment : 0.0f;
}

// Writes the quad at the cursor first and checks the width afterwards; on overflow the current
// word, this character included, is moved down a line. False means that there was no room for that
// line.
bool TextLayoutContext::AddCharacter(int i, uint16_t c)
{
    const TextFormat& format = TopFormat();
    Rectf vert, uv;
    bool flipped = false;
    m_Font.GetCharacterRenderInfo(c, format.size, format.style, vert, uv, flipped);
    float advance = m_Font.GetCharacterWidth(c, format.size, format.style);
    if (m_PixelSnapping)
    {
        // The advance is rounded before it is summed, so whole-pixel cursors stay whole and the
        // spacing of letters does not drift.
        advance = RoundToPixel(advance);
        vert = Rectf(RoundToPixel(vert.x), RoundToPixel(vert.y), RoundToPixel(vert.width), RoundToPixel(vert.height));
    }
    m_CharacterAdvances[(size_t)i] = advance;

    if (m_PreviousCharacter != -1 && m_Font.HasKerningPairs())
    {
        float k = 0.0f;
        if (m_Font.FindKerningPair((uint16_t)m_PreviousCharacter, c, k))
        {
            const int fontSize = m_Font.GetFontSize();
            // Pair values are in the font's own size: -2 at size 20 becomes -3 at a pixel size of
            // 30. The correction moves the cursor only; the stored advance stays unkerned.
            if (m_PixelSize != 0 && fontSize != 0)
                k = Round(k * (float)m_PixelSize / (float)fontSize);
            m_CursorX += k;
        }
    }

    const float x = m_CursorX;
    const float y = m_CursorY;
    const int b = m_VertexCount;
    UIVertex* quad = &m_Vertices[(size_t)b];
    quad[0].position = Vector3f(x + vert.x, y - vert.y, m_CursorZ);
    quad[1].position = Vector3f(x + vert.x + vert.width, y - vert.y, m_CursorZ);
    quad[2].position = Vector3f(x + vert.x + vert.width, y - vert.y - vert.height, m_CursorZ);
    quad[3].position = Vector3f(x + vert.x, y - vert.y - vert.height, m_CursorZ);
    quad[1].uv = Vector2f(uv.x + uv.width, uv.y + uv.height);
    quad[3].uv = Vector2f(uv.x, uv.y);
    // Corners 1 and 3 have the same uv either way. Exchanging 0 and 2 mirrors the image across
    // that diagonal, for a glyph held in the texture with its axes swapped.
    if (!flipped)
    {
        quad[0].uv = Vector2f(uv.x, uv.y + uv.height);
        quad[2].uv = Vector2f(uv.x + uv.width, uv.y);
    }
    else
    {
        quad[2].uv = Vector2f(uv.x, uv.y + uv.height);
        quad[0].uv = Vector2f(uv.x + uv.width, uv.y);
    }
    for (int k = 0; k < 4; ++k)
        quad[k].color = format.color;
    m_VertexCount += 4;
    AppendQuadIndices(format.material, b);

    if (m_CharacterLineHeights[(size_t)i] > m_CurrentLineHeight)
        m_CurrentLineHeight = m_CharacterLineHeights[(size_t)i];

    // A wrap width of 0 or less turns wrapping off. A character that ends exactly at the edge
    // stays: cursor 90 plus advance 10 fits a width of 100.
    if (m_WrapWidth > 0.0f && m_CursorX + advance > m_WrapWidth)
    {
        if (m_WordStart == m_LineStart)
        {
            // The line holds one word only: it breaks here.
            m_FirstSpaceIndex = m_LineStart;
            m_WordStart = i;
            m_CurrentWordWidth = 0.0f;
            m_EndOfLastWordX = m_CursorX;
            m_StartOfCurrentWordX = m_CursorX;
        }
        // Only the characters that stay on the ending line count; the word carried over starts at
        // m_WordStart and must not make this line taller.
        const float endingHeight = MaxCharacterLineHeight(m_LineStart, m_WordStart);
        if (m_FirstLine && m_Font.IsDynamic())
        {
            const float adjustment = FirstLineAscentAdjustment(endingHeight);
            m_FirstLineAscentAdjustment = adjustment;
            // The count runs to i, so the carried word drops with the line. Its own move further
            // down starts from there and needs no correction.
            OffsetCharacters(0.0f, adjustment, 4 * m_LineStart, m_LineStart, i - m_LineStart + 1);
            m_CursorY += adjustment;
            m_FirstLine = false;
        }
        else if (endingHeight > m_BaseLineHeight)
        {
            OffsetCharacters(0.0f, endingHeight - m_BaseLineHeight, 4 * m_LineStart, m_LineStart,
                             i - m_LineStart + 1);
            m_CursorY += endingHeight - m_BaseLineHeight;
        }
        m_CurrentLineHeight = MaxCharacterLineHeight(m_WordStart, i + 1);
        m_LineStarts.push_back(m_LineStart);
        m_LineHeights.push_back(m_CurrentLineHeight);
        // Aligned by the end of the last word, so spaces at the break do not shift the line. The
        // carried word is left out, since it will be aligned with its new line.
        AlignLine(m_EndOfLastWordX, m_LineStart, m_WordStart - m_LineStart);
        m_WidestLineWidth = std::max(m_WidestLineWidth, m_StartOfCurrentWordX);
        m_CursorY += m_CurrentLineHeight;
        if (m_CursorY + m_CurrentLineHeight - m_FirstLineAscentAdjustment > m_MaxHeight)
        {
            // The carried word has no line to go to, so its quads are taken back; the line just
            // ended stays.
            RemoveQuadsFrom(m_WordStart);
            return false;
        }
        // Brings the word to the left edge, one line down. For a word that began at 80 with the
        // cursor at 95, the cursor becomes 15.
        OffsetCharacters(-m_StartOfCurrentWordX, m_CurrentLineHeight, 4 * m_WordStart, m_WordStart,
                         i - m_WordStart + 1);
        m_CursorX -= m_StartOfCurrentWordX;
        m_CurrentLineWidth = m_CurrentWordWidth;
        m_LineStart = m_WordStart;
        m_FirstSpaceIndex = m_WordStart;
        m_StartOfCurrentWordX = 0.0f;
        m_PendingSpaces = 0.0f;
    }

    m_CurrentWordWidth += advance;
    m_CursorX += advance;
    // Spaces enter the line width only once a character follows them, so trailing spaces do not
    // affect alignment or bounds.
    m_CurrentLineWidth += m_PendingSpaces + advance;
    m_PendingSpaces = 0.0f;
    m_PreviousCharacter = c;
    return true;
}

// Lowers the vertex count and leaves the vertex data in place. Nothing happens if the character
// has no quad yet.
void TextLayoutContext::RemoveQuadsFrom(int firstCharacter)
{
    const int firstVertex = 4 * firstCharacter;
    if (firstVertex >= m_VertexCount)
        return;
    m_VertexCount = firstVertex;
    // The triangles of the removed quads go too, so that no list names a vertex not written.
    for (TextIndexList& list : m_Indices)
    {
        size_t count = list.size();
        const uint16_t* data = list.data();
        // The last index of each group of six is its quad's lowest vertex, and quads are added in
        // text order, so testing from the end is enough. With firstVertex 12, a group ending in 12
        // goes and one ending in 8 stops the loop.
        while (count >= 6 && data[count - 1] >= firstVertex)
            count -= 6;
        list.Truncate(count);
    }
}

// A space never wraps and may run past the edge; the next visible character decides on the break.
void TextLayoutContext::AddSpace(int i)
{
    AppendCollapsedQuad();
    const TextFormat& format = TopFormat();
    const float advance = m_Font.GetCharacterWidth(kSpace, format.size, format.style);
    m_CharacterAdvances[(size_t)i] = advance;
    // Only the first space of a run marks where the word ended. Further ones add to the pending
    // width, so a break after several spaces still aligns by the word.
    if (m_PendingSpaces == 0.0f)
    {
        m_EndOfLastWordX = m_CursorX;
        m_FirstSpaceIndex = i;
    }
    m_PendingSpaces += advance;
    m_WordStart = i + 1;
    m_CurrentWordWidth = 0.0f;
    m_CursorX += advance;
    m_StartOfCurrentWordX = m_CursorX;
}

// Goes to the next multiple of the tab size, at least one step on: with size 40, a cursor at 50
// goes to 80 and one already at 80 goes to 120.
void TextLayoutContext::AddTab(int i)
{
    if (m_PendingSpaces == 0.0f)
    {
        m_EndOfLastWordX = m_CursorX;
        m_FirstSpaceIndex = i;
    }
    m_PendingSpaces = 0.0f;
    // A tab size of 0 or less has no stops: the tab stays where it is.
    float nextStop = m_CursorX;
    if (m_TabSize > 0)
    {
        const double tab = (double)m_TabSize;
        nextStop = (float)(tab * (std::floor((double)m_CursorX / tab) + 1.0));
    }
    // A stop beyond the edge ends the line before the tab, and the next one starts indented by one
    // tab size. The tab's collapsed quad and zero advance are still stored to keep the indices in
    // step.
    if (m_WrapWidth > 0.0f && nextStop > m_WrapWidth)
    {
        AppendCollapsedQuad();
        m_CharacterAdvances[(size_t)i] = 0.0f;
        AlignLine(m_CurrentLineWidth, m_LineStart, i - m_LineStart);
        m_LineStarts.push_back(m_LineStart);
        m_LineHeights.push_back(m_CurrentLineHeight);
        m_CurrentLineHeight = m_BaseLineHeight;
        m_CursorY += m_BaseLineHeight;
        m_CursorX = (float)m_TabSize;
        m_CurrentLineWidth = (float)m_TabSize;
        m_LineStart = m_WordStart = m_FirstSpaceIndex = i + 1;
        m_WidestLineWidth = std::max(m_WidestLineWidth, (float)m_TabSize);
        return;
    }
    m_CharacterAdvances[(size_t)i] = nextStop - m_CursorX;
    m_CursorX = nextStop;
    // Unlike spaces, a tab counts towards the line width at once, even at the end of a line.
    m_CurrentLineWidth = nextStop;
    AppendCollapsedQuad();
    m_WordStart = i + 1;
    m_CurrentWordWidth = 0.0f;
    m_StartOfCurrentWordX = m_CursorX;
}

// Ends and records the current line in any case; false only says that the line after it would not
// fit.
bool TextLayoutContext::NewLine(int i)
{
    AppendCollapsedQuad();
    m_CharacterAdvances[(size_t)i] = 0.0f;
    AlignLine(m_CurrentLineWidth, m_LineStart, i - m_LineStart + 1);
    float recorded = 0.0f;
    if (m_FirstLine && m_Font.IsDynamic())
    {
        const float adjustment = FirstLineAscentAdjustment(m_CurrentLineHeight);
        m_FirstLineAscentAdjustment = adjustment;
        // Only the quads move: the carets stay on the line's top.
        for (int k = m_LineStart; k <= i; ++k)
            for (int v = 0; v < 4; ++v)
                m_Vertices[(size_t)(4 * k + v)].position.y += adjustment;
        m_FirstLine = false;
        // With base height 20 and adjustment 8 the cursor moves by 28. The adjustment is taken off
        // again in the height checks and in GetBounds, so it does not use up box height.
        m_CursorY += adjustment + m_BaseLineHeight;
        recorded = m_BaseLineHeight + adjustment;
    }
    else
    {
        // The line was placed for the base height, so a taller one moves down by the excess: 32
        // against 20 shifts it by 12, and the cursor then advances by 32.
        if (m_CurrentLineHeight > m_BaseLineHeight)
            OffsetCharacters(0.0f, m_CurrentLineHeight - m_BaseLineHeight, 4 * m_LineStart, m_LineStart,
                             i - m_LineStart + 1);
        recorded = m_CurrentLineHeight;
        // The line height is not raised by a bare line break, so an empty line takes the height of
        // the format in force at its break.
        if (!m_FirstLine && m_CurrentLineHeight == m_BaseLineHeight)
            recorded = m_CharacterLineHeights[(size_t)i];
        m_CursorY += recorded;
    }
    m_LineStarts.push_back(m_LineStart);
    m_LineHeights.push_back(recorded);
    m_CurrentLineHeight = m_BaseLineHeight;
    m_WidestLineWidth = std::max(m_WidestLineWidth, m_CurrentLineWidth);
    // Tests whether another line of base height fits before the per-line state is reset for it.
    if (m_CursorY + m_BaseLineHeight - m_FirstLineAscentAdjustment > m_MaxHeight)
        return false;
    m_CursorX = 0.0f;
    m_CurrentLineWidth = 0.0f;
    m_PendingSpaces = 0.0f;
    m_LineStart = m_WordStart = m_FirstSpaceIndex = i + 1;
    return true;
}

void TextLayoutContext::AlignLine(float width, int firstCharacter, int count)
{
    float dx = 0.0f;
    if (m_Alignment == 1)
        dx = -Round(width * 0.5f);
    else if (m_Alignment == 2)
        dx = -width;
    else
        return;
    OffsetCharacters(dx, 0.0f, 4 * firstCharacter, firstCharacter, count);
}

// Moves quads and carets together so that they stay matched. Characters beyond either array are
// skipped, so a range may run past the end.
void TextLayoutContext::OffsetCharacters(float dx, float dy, int firstVertex, int firstCharacter, int count)
{
    for (int k = 0; k < count; ++k)
    {
        const size_t vertex = (size_t)firstVertex + 4 * (size_t)k;
        if (vertex + 4 <= m_Vertices.size())
        {
            for (size_t v = vertex; v < vertex + 4; ++v)
            {
                m_Vertices[v].position.x += dx;
                m_Vertices[v].position.y += dy;
            }
        }
        const size_t character = (size_t)firstCharacter + (size_t)k;
        if (character < m_CharacterPositions.size())
        {
            m_CharacterPositions[character].x += dx;
            m_CharacterPositions[character].y += dy;
        }
    }
}

// The left edge mirrors the shifts in AlignLine. A centred text 101 wide with snapping gives x =
// -51 and width 101, as the half, 50.5, rounds up before the sign is applied. An unknown alignment
// yields width 0.
Rectf TextLayoutContext::GetBounds() const
{
    const float height = m_CursorY - m_FirstLineAscentAdjustment;
    float widest = m_WidestLineWidth;
    switch (m_Alignment)
    {
    case 0: return Rectf(0.0f, 0.0f, Round(widest), Round(height));
    case 1:
        if (m_PixelSnapping)
            return Rectf(-RoundToPixel(widest * 0.5f), 0.0f, RoundToPixel(widest), RoundToPixel(height));
        return Rectf(-(widest * 0.5f), 0.0f, widest, height);
    case 2: widest = Round(widest); return Rectf(-widest, 0.0f, widest, Round(height));
    default: return Rectf(0.0f, 0.0f, 0.0f, Round(height));
    }
}
