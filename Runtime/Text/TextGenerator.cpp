#include "Runtime/Text/TextGenerator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextLayoutContext.h"
#include "Runtime/Text/UTF16String.h"

namespace
{
int AlignmentForAnchor(int anchor)
{
    switch (anchor)
    {
    case 1:
    case 4:
    case 7: return 1;
    case 2:
    case 5:
    case 8: return 2;
    default: return 0;
    }
}

// The largest glyph the font texture can hold; a grow search goes no further.
int FontSizeLimit()
{
    return std::min(GetGraphicsCaps().maxTextureSize, Font::kLargestFontSize);
}

// The layout sizes its own output; this only spares it regrowing. The layout never takes more
// characters than its limit, so a long text does not reserve for what it drops.
size_t VertexReserve(size_t byteLength)
{
    const size_t layoutLimit = 4 * ((size_t)TextLayoutContext::kMaxCharacters + 1);
    return std::min(4 * byteLength + 4, layoutLimit);
}
} // namespace

bool TextGenerator::Populate(const char* utf8, int byteLength, Font* font, const ColorRGBA32& color, int fontSize,
                             int style, bool richText, int fitMode, int anchor, const Vector2f& extents,
                             const Vector2f& pivot)
{
    m_Populated = false;
    if (font == nullptr)
        return false;
    if (!font->IsDynamic() && (fitMode == kTextFitShrink || fitMode == kTextFitGrow || fitMode == kTextFitBest))
        fitMode = kTextFitNone;
    const int alignment = AlignmentForAnchor(anchor);
    const Vector2f layoutExtents = fitMode == kTextFitToText ? Vector2f(FLT_MAX, FLT_MAX) : extents;
    fontSize = Font::ClampRequestedFontSize((double)fontSize);
    if (fontSize == 0)
        fontSize = font->GetFontSize();
    const int sizeLimit = FontSizeLimit();

    const size_t bytes = byteLength > 0 ? (size_t)byteLength : 0;
    m_Vertices.clear();
    m_Vertices.reserve(VertexReserve(bytes));
    const UTF16String text(utf8 != nullptr ? utf8 : "", (int)bytes);

    int size = fontSize;
    bool firstAttempt = true;
    bool steppedBack = false;
    std::unique_ptr<TextLayoutContext> layout;
    for (;;)
    {
        const float scale = (firstAttempt && size == 0) || fontSize == 0 ? 1.0f : (float)size / (float)fontSize;
        // The layout draws at its size times the scale: the requested size scaled to the current one.
        layout = std::make_unique<TextLayoutContext>(text, *font, color, fontSize, layoutExtents, richText, style, 1.0f,
                                                     alignment, 4, false, scale, 0, m_Vertices);
        bool finish = false;
        switch (fitMode)
        {
        case kTextFitShrink:
            if (layout->Generate(true))
                finish = true;
            else
                size -= 1;
            break;
        case kTextFitBest:
            if (layout->Generate(true))
            {
                fitMode = kTextFitGrow;
                size += 1;
            }
            else
            {
                fitMode = kTextFitShrink;
                size -= 1;
            }
            break;
        case kTextFitGrow:
        {
            const bool ok = layout->Generate(!firstAttempt);
            if (steppedBack)
                finish = true;
            else if (ok && size < sizeLimit)
                size += 1;
            else if (ok)
                finish = true; // the texture holds nothing larger: this size fitted, keep it
            else if (firstAttempt)
                finish = true;
            else
            {
                size -= 1;
                steppedBack = true;
            }
            break;
        }
        default:
            layout->Generate(false);
            finish = true;
            break;
        }
        if (finish)
            break;
        m_Vertices.clear();
        m_Vertices.reserve(VertexReserve(bytes));
        layout.reset();
        firstAttempt = false;
        if (size <= 0)
            return false;
        // Best fit that turned to growing starts above the texture limit: step back at once.
        if (size > sizeLimit)
        {
            size = sizeLimit;
            steppedBack = true;
        }
    }

    // A box lower than one line shows the text from its top edge.
    if (layout->GetCurrentLineHeight() > layoutExtents.y && anchor >= 3 && anchor <= 8)
        anchor %= 3;
    m_Extents = extents;
    const Rectf bounds = layout->GetBounds();
    if (fitMode == kTextFitToText)
        m_Extents = Vector2f(std::floor(bounds.width + 0.5f), std::floor(bounds.height + 0.5f));
    const float freeHeight = std::max(0.0f, m_Extents.y - bounds.height);
    const Vector3f offset = ComputeAnchorOffset(m_Extents, freeHeight, anchor, pivot, false);

    m_VertexCount = layout->GetVertexCount();
    for (int i = 0; i < m_VertexCount; ++i)
    {
        Vector3f& p = m_Vertices[(size_t)i].position;
        p.x += offset.x;
        p.y = -(p.y + offset.y);
        p.z += offset.z;
    }
    const dynamic_array<Vector2f>& carets = layout->GetCharacterPositions();
    const dynamic_array<float>& advances = layout->GetCharacterAdvances();
    m_Characters.resize_uninitialized(carets.size());
    for (size_t i = 0; i < carets.size(); ++i)
    {
        m_Characters[i].cursorPos = Vector2f(carets[i].x + offset.x, -(carets[i].y + offset.y));
        m_Characters[i].charWidth = i < advances.size() ? advances[i] : 0.0f;
    }
    const dynamic_array<int>& starts = layout->GetLineStarts();
    const dynamic_array<float>& heights = layout->GetLineHeights();
    m_Lines.resize_uninitialized(starts.size());
    for (size_t i = 0; i < starts.size(); ++i)
    {
        m_Lines[i].startCharIdx = starts[i];
        // Truncated towards zero: the managed record keeps whole units.
        m_Lines[i].height = i < heights.size() ? FloatToIntSaturated(heights[i]) : 0;
    }
    m_GeneratedFontSize = size;
    m_Populated = true;
    return true;
}
