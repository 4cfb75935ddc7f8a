#pragma once
// The native side of a script's CorvaEngine.TextGenerator: one layout of a text in a box, its
// quads, carets and lines kept until the next populate. The three element records are copied as
// raw memory into managed arrays, so their layouts are fixed (checked against the managed ones).

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Text/UIVertex.h"

class Font;

struct UICharInfo
{
    Vector2f cursorPos;
    float charWidth;
};
static_assert(sizeof(UICharInfo) == 12, "UICharInfo is 12 bytes");
static_assert(offsetof(UICharInfo, charWidth) == 8, "the advance follows the caret");

struct UILineInfo
{
    int32_t startCharIdx;
    int32_t height;
};
static_assert(sizeof(UILineInfo) == 8, "UILineInfo is 8 bytes");
static_assert(offsetof(UILineInfo, height) == 4, "the height follows the first character");

static_assert(offsetof(UIVertex, color) == 12 && offsetof(UIVertex, uv) == 16, "UIVertex as the managed one");

// How populate fits the font size to the box.
enum TextFitMode
{
    kTextFitNone = 0,
    kTextFitToText = 1,
    kTextFitShrink = 2,
    kTextFitGrow = 3,
    kTextFitBest = 4,
};

class TextGenerator
{
public:
    // Lays the UTF-8 text out and keeps the result; false (and nothing reported) without a font
    // or when a shrink search reaches size 0. A size outside 0 up to the font texture limit is
    // clamped first; a grow search stops at that limit.
    bool Populate(const char* utf8, int byteLength, Font* font, const ColorRGBA32& color, int fontSize, int style,
                  bool richText, int fitMode, int anchor, const Vector2f& extents, const Vector2f& pivot);

    bool IsPopulated() const { return m_Populated; }
    const Vector2f& GetExtents() const { return m_Extents; }
    int GetVertexCount() const { return m_Populated ? m_VertexCount : 0; }
    int GetCharacterCount() const { return m_Populated ? (int)m_Characters.size() : 0; }
    int GetLineCount() const { return m_Populated ? (int)m_Lines.size() : 0; }
    const UIVertex* GetVertices() const { return m_Vertices.data(); }
    const UICharInfo* GetCharacters() const { return m_Characters.data(); }
    const UILineInfo* GetLines() const { return m_Lines.data(); }
    // The font size the last populate ended its search at.
    int GetGeneratedFontSize() const { return m_GeneratedFontSize; }

private:
    dynamic_array<UIVertex> m_Vertices{kMemFont};
    dynamic_array<UICharInfo> m_Characters{kMemFont};
    dynamic_array<UILineInfo> m_Lines{kMemFont};
    bool m_Populated = false;
    Vector2f m_Extents{0.0f, 0.0f};
    int m_VertexCount = 0;
    int m_GeneratedFontSize = 0;
};
