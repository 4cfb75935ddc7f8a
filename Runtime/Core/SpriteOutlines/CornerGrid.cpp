/*
 * Sizing, writing and searching of the packed corner bits.
 */
#include "Runtime/Core/SpriteOutlines/CornerGrid.h"

void CornerGrid::Resize(int width, int height)
{
    // One bad dimension empties the whole grid, so Inside then rejects every position.
    if (width <= 0 || height <= 0)
        width = height = 0;
    m_Width = width;
    m_Height = height;
    // Rounds up to whole words: 33 bits take two.
    m_Bits.assign(((size_t)width * (size_t)height + 31) / 32, 0u);
}

void CornerGrid::Change(int x, int y, int how)
{
    if (!Inside(x, y))
        return;
    const size_t bit = (size_t)x + (size_t)y * (size_t)m_Width;
    const UInt32 mask = 1u << (bit & 31);
    UInt32& word = m_Bits[bit >> 5];
    if (how == 0)
        word &= ~mask;
    else if (how == 1)
        word |= mask;
    else
        word ^= mask;
}

bool CornerGrid::FindFirstSet(int& x, int& y) const
{
    for (size_t w = 0; w < m_Bits.size(); ++w)
    {
        // __builtin_ctz is undefined for zero, so empty words must be skipped.
        if (!m_Bits[w])
            continue;
        const size_t bit = w * 32 + (size_t)__builtin_ctz(m_Bits[w]);
        x = (int)(bit % (size_t)m_Width);
        y = (int)(bit / (size_t)m_Width);
        return true;
    }
    return false;
}
