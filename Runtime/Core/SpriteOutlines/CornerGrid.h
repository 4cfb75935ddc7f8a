#pragma once
// A bit grid of corner points, packed in 32-bit words (bit x + y * width, least significant bit
// first). Positions outside the grid read as clear and ignore writes.

#include <cstddef>
#include <vector>

#include "Runtime/Core/BaseTypes.h"

class CornerGrid
{
public:
    void Resize(int width, int height);
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

    bool Get(int x, int y) const
    {
        if (!Inside(x, y))
            return false;
        const size_t bit = (size_t)x + (size_t)y * (size_t)m_Width;
        return (m_Bits[bit >> 5] >> (bit & 31)) & 1u;
    }
    void Set(int x, int y) { Change(x, y, 1); }
    void Clear(int x, int y) { Change(x, y, 0); }
    void Toggle(int x, int y) { Change(x, y, 2); }
    // The first set position in bit order (lowest y, then lowest x); false when none is set.
    bool FindFirstSet(int& x, int& y) const;

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }
    // 0 clears, 1 sets, 2 toggles.
    void Change(int x, int y, int how);

    int m_Width = 0;
    int m_Height = 0;
    std::vector<UInt32> m_Bits;
};
