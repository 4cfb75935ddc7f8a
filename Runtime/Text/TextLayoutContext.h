#pragma once
// Lays one UTF-16 text out in one font: a quad of four vertices for every character position,
// per-material triangle lists, every character's caret position and advance and every line's
// start and height. x grows to the right and y downwards from the top of the first line.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Text/FormatChange.h"
#include "Runtime/Text/UIVertex.h"
#include "Runtime/Text/UTF16String.h"

class Font;

// A triangle list that starts in a buffer its owner lends (so short texts need no heap block)
// and moves to its own labelled storage when it outgrows it.
class TextIndexList
{
public:
    void SetBuffer(uint16_t* buffer, size_t capacity);
    void push_back(uint16_t index)
    {
        if (m_Lent != nullptr && m_LentSize < m_LentCapacity)
            m_Lent[m_LentSize++] = index;
        else
            PushToOwned(index);
    }
    const uint16_t* data() const { return m_Lent != nullptr ? m_Lent : m_Owned.data(); }
    size_t size() const { return m_Lent != nullptr ? m_LentSize : m_Owned.size(); }
    void Truncate(size_t count);

private:
    void PushToOwned(uint16_t index);

    uint16_t* m_Lent = nullptr;
    size_t m_LentSize = 0;
    size_t m_LentCapacity = 0;
    dynamic_array<uint16_t> m_Owned{kMemFont};
};

// Anchors: 0 upper left, 1 upper centre, 2 upper right, 3-5 middle, 6-8 lower; above 8 as 0.
Vector3f ComputeAnchorOffset(const Vector2f& extents, float freeHeight, int anchor, const Vector2f& pivot,
                             bool pixelSnapping);

class TextLayoutContext
{
public:
    static constexpr int kMaxMaterials = 8;
    // So that every vertex index (4 per character) fits in 16 bits.
    static constexpr int kMaxCharacters = 16382;

    // extents: (wrap width, max height); wrapping only with a wrap width above 0. The byte
    // setting has no effect on the layout. The vertices belong to the caller.
    TextLayoutContext(const UTF16String& text, Font& font, ColorRGBA32 color, int fontSize, const Vector2f& extents,
                      bool richText, int style, float lineSpacing, int alignment, int tabSize, bool pixelSnapping,
                      float scale, uint8_t unused, dynamic_array<UIVertex>& outputVertices);
    ~TextLayoutContext();
    TextLayoutContext(const TextLayoutContext&) = delete;
    TextLayoutContext& operator=(const TextLayoutContext&) = delete;

    // Markup, materials, glyph caching and sizing; true when the first line fits the max height.
    bool Prepare();
    // True when the whole text fits. Prepares first when Prepare has not run since the last layout.
    bool Layout();
    bool Generate(bool force);
    Rectf GetBounds() const;
    // Adds (dx, dy) to the 4 vertices and the caret position of each of count characters.
    void OffsetCharacters(float dx, float dy, int firstVertex, int firstCharacter, int count);

    // The markup of a text as format changes in text order; size tags are multiplied by scale.
    // A text whose markup does not nest gets none.
    static void ParseRichTextTags(const uint16_t* text, int length, std::vector<FormatChange>& changes, float scale);
    // The space-separated attributes of a quad tag, up to '>' or the end.
    static void ParseTagAttributes(const uint16_t* text, int length, int& position, FormatChange& change);

    // Outputs.
    const dynamic_array<Vector2f>& GetCharacterPositions() const { return m_CharacterPositions; }
    const dynamic_array<float>& GetCharacterAdvances() const { return m_CharacterAdvances; }
    const dynamic_array<int>& GetLineStarts() const { return m_LineStarts; }
    const dynamic_array<float>& GetLineHeights() const { return m_LineHeights; }
    // Vertices written (4 per character position laid out).
    int GetVertexCount() const { return m_VertexCount; }
    dynamic_array<UIVertex>& GetVertices() { return m_Vertices; }
    int GetMaterialCount() const { return m_MaterialCount; }
    // The triangle list (16-bit vertex indices) of a material 0-7.
    const uint16_t* GetIndexData(int material) const { return m_Indices[material].data(); }
    size_t GetIndexCount(int material) const { return m_Indices[material].size(); }
    // Gives material 0's list a buffer for count indices that the caller owns and that outlives
    // the layout (a stack buffer for short texts); a longer list moves to the heap.
    void SetInitialIndexBuffer(uint16_t* buffer, size_t count) { m_Indices[0].SetBuffer(buffer, count); }
    const std::vector<FormatChange>& GetFormatChanges() const { return m_FormatChanges; }
    int GetCharacterCount() const { return m_CharacterCount; }
    int GetPixelSize() const { return m_PixelSize; }
    float GetBaseLineHeight() const { return m_BaseLineHeight; }
    float GetCurrentLineHeight() const { return m_CurrentLineHeight; }
    float GetFirstLineAscentAdjustment() const { return m_FirstLineAscentAdjustment; }
    Font& GetFont() const { return m_Font; }

private:
    void ApplyFormatChanges(int& i);
    bool AddCharacter(int i, uint16_t c);
    void AddSpace(int i);
    void AddTab(int i);
    bool NewLine(int i);
    void AlignLine(float width, int firstCharacter, int count);
    void AppendCollapsedQuad();
    void AppendQuadIndices(int material, int base);
    float LineHeightAtSize(int size) const;
    float Round(float value) const;
    // The largest per-character line height of [first, end); first's own when the range is empty.
    float MaxCharacterLineHeight(int first, int end) const;
    float FirstLineAscentAdjustment(float lineHeight) const;
    void RemoveQuadsFrom(int firstCharacter);
    const TextFormat& TopFormat() const { return m_FormatStack.back(); }

    // Settings.
    UTF16String m_Text;
    Font& m_Font;
    ColorRGBA32 m_Color;
    int m_FontSize;
    float m_Scale;
    float m_WrapWidth;
    float m_MaxHeight;
    bool m_RichText;
    bool m_PixelSnapping;
    int m_Style;
    int m_TabSize;
    float m_LineSpacing;
    int m_Alignment;
    dynamic_array<UIVertex>& m_Vertices;

    // Derived.
    int m_PixelSize;
    std::vector<TextFormat> m_FormatStack;

    // Working state.
    std::vector<FormatChange> m_FormatChanges;
    size_t m_NextFormatChange = 0;
    TextIndexList m_Indices[kMaxMaterials];
    int m_MaterialCount = 1;
    int m_CharacterCount = 0;
    float m_CursorX = 0.0f;
    float m_CursorY = 0.0f;
    float m_CursorZ = 0.0f;
    int m_LineStart = 0;
    int m_WordStart = 0;
    int m_FirstSpaceIndex = 0;
    float m_CurrentLineWidth = 0.0f;
    float m_CurrentWordWidth = 0.0f;
    float m_EndOfLastWordX = 0.0f;
    float m_StartOfCurrentWordX = 0.0f;
    float m_PendingSpaces = 0.0f;
    float m_WidestLineWidth = 0.0f;
    float m_CurrentLineHeight = 0.0f;
    float m_BaseLineHeight = 0.0f;
    float m_FirstLineAscentAdjustment = 0.0f;
    bool m_FirstLine = true;
    int m_PreviousCharacter = -1;
    dynamic_array<float> m_CharacterLineHeights;
    int m_VertexCount = 0;
    bool m_Prepared = false;

    // Outputs.
    dynamic_array<Vector2f> m_CharacterPositions;
    dynamic_array<float> m_CharacterAdvances;
    dynamic_array<int> m_LineStarts;
    dynamic_array<float> m_LineHeights;
};
