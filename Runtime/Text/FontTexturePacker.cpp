/*
 * Packs glyph rectangles into the square cells of a texture. Place takes a corner from
 * FindFreeCandidate, which tests candidates with IsRectFree, and replaces it by two new corners
 * beside and below the placed rectangle. Rectangles and candidates are relative to the current
 * cell; the cell's origin is added when Place returns.
 */
#include "Runtime/Text/FontTexturePacker.h"

#include <algorithm>
#include <iterator>

// For example 16 stays 16 and 17 gives 32. The doubling stops at 0x40000000, the largest power of
// two that an int holds.
int FontPackerNextPowerOfTwo(int n)
{
    if (n <= 0)
        return 0;
    unsigned value = 1;
    while (value < (unsigned)n && value < 0x40000000u)
        value <<= 1;
    return (int)value;
}

FontTexturePacker::FontTexturePacker()
{
    Reset();
}

void FontTexturePacker::Reset()
{
    m_Placed.clear();
    m_Candidates.clear();
    m_Cursor = m_Candidates.insert(FontPackerPosition{0, 0}).first;
}

// The comparisons are strict, so rectangles may share an edge: one covering columns 0 to 9 leaves
// x = 10 free.
bool FontTexturePacker::IsRectFree(int x, int y, int width, int height) const
{
    if (x < 0 || y < 0 || x + width > m_CellSize || y + height > m_CellSize)
        return false;
    for (const FontPackerRect& p : m_Placed)
        if (p.x + p.width > x && p.y + p.height > y && p.x < x + width && p.y < y + height)
            return false;
    return true;
}

int FontTexturePacker::GetCellCount() const
{
    if (m_CellSize <= 0)
        return 0;
    return (int)((m_TextureWidth / (unsigned)m_CellSize) * (m_TextureHeight / (unsigned)m_CellSize));
}

// With a texture width of 512 and cells of 256, cell 3 starts 768 texels along, which wraps to
// (256, 256).
FontPackerPosition FontTexturePacker::GetCellOrigin(int cellIndex) const
{
    const unsigned along = (unsigned)cellIndex * (unsigned)m_CellSize;
    return FontPackerPosition{(int)(along % m_TextureWidth), m_CellSize * (int)(along / m_TextureWidth)};
}

FontTexturePacker::Candidates::iterator FontTexturePacker::FindFreeCandidate(int width, int height)
{
    for (auto it = m_Cursor; it != m_Candidates.end(); ++it)
        if (IsRectFree(it->x, it->y, width, height))
            return it;
    // Corners added by Place may sort before the cursor, so the skipped front part is searched as
    // well.
    if (m_Cursor != m_Candidates.begin())
        for (auto it = m_Candidates.begin(); it != m_Cursor; ++it)
            if (IsRectFree(it->x, it->y, width, height))
                return it;
    return m_Candidates.end();
}

bool FontTexturePacker::Place(int width, int height, int& textureX, int& textureY)
{
    auto found = FindFreeCandidate(width, height);
    while (found == m_Candidates.end())
    {
        if (m_CellIndex + 1 >= GetCellCount())
            return false;
        ++m_CellIndex;
        Reset();
        found = FindFreeCandidate(width, height);
    }

    // Slide into the open space left and above, one texel at a time while the rectangle stays
    // free; the slide stops at column and row 1. The position is free, so the first texel that
    // would collide is the right (lower) edge of the nearest rectangle beside (above) it: found in
    // one pass over the rectangles instead of one pass per texel.
    int x = found->x;
    int y = found->y;
    if (x >= 2)
    {
        int stop = 1;
        for (const FontPackerRect& p : m_Placed)
            if (p.y + p.height > y && p.y < y + height && p.x + p.width <= x)
                stop = std::max(stop, p.x + p.width);
        x = stop;
    }
    if (y >= 2)
    {
        // Uses the x already moved by the left slide, so the two slides cannot be swapped without
        // changing the result.
        int stop = 1;
        for (const FontPackerRect& p : m_Placed)
            if (p.x + p.width > x && p.x < x + width && p.y + p.height <= y)
                stop = std::max(stop, p.y + p.height);
        y = stop;
    }

    m_Placed.push_back(FontPackerRect{x, y, width, height});
    // Step past the found entry before erasing it; a set keeps its other iterators valid.
    m_Cursor = std::next(found);
    m_Candidates.erase(found);
    m_Candidates.insert(FontPackerPosition{x + width, y});
    m_Candidates.insert(FontPackerPosition{x, y + height});

    const FontPackerPosition origin = GetCellOrigin(m_CellIndex);
    textureX = x + origin.x;
    textureY = y + origin.y;
    return true;
}

void FontTexturePacker::Restart(int cellSizeAtLeast)
{
    Reset();
    m_CellIndex = 0;
    m_CellSize = std::min((int)m_TextureWidth, std::max(m_CellSize, FontPackerNextPowerOfTwo(cellSizeAtLeast)));
}

void FontTexturePacker::Grow(int cellSizeAtLeast)
{
    // 256x256 grows to 256x512, then to 512x512. Placed rectangles and the cell index are kept,
    // unlike in Restart.
    if (m_TextureWidth < m_TextureHeight)
        m_TextureWidth *= 2;
    else
        m_TextureHeight *= 2;
    m_CellSize = std::min((int)m_TextureWidth, std::max(m_CellSize, FontPackerNextPowerOfTwo(cellSizeAtLeast)));
}
