#pragma once
// A bit set sized at run time: bit i is bit (i mod 32) of word i / 32.

#include <vector>

#include "Runtime/Core/BaseTypes.h"

class dynamic_bitset
{
public:
    dynamic_bitset() = default;
    explicit dynamic_bitset(size_t bitCount, bool value = false) { resize(bitCount, value); }

    size_t size() const { return m_BitCount; }
    // Keeps the existing bits; new ones take value.
    void resize(size_t bitCount, bool value = false)
    {
        const size_t oldCount = m_BitCount;
        m_Words.resize((bitCount + 31) / 32, 0);
        m_BitCount = bitCount;
        for (size_t i = oldCount; i < bitCount; ++i)
            set(i, value);
        // Bits past the end stay clear so that whole-word tests see only real bits.
        if (bitCount % 32)
            m_Words.back() &= (1u << (bitCount % 32)) - 1u;
    }
    bool test(size_t bit) const { return bit < m_BitCount && ((m_Words[bit >> 5] >> (bit & 31)) & 1u); }
    void set(size_t bit, bool value = true)
    {
        if (bit >= m_BitCount)
            return;
        if (value)
            m_Words[bit >> 5] |= 1u << (bit & 31);
        else
            m_Words[bit >> 5] &= ~(1u << (bit & 31));
    }
    void reset()
    {
        for (UInt32& word : m_Words)
            word = 0;
    }
    bool any() const
    {
        for (UInt32 word : m_Words)
        {
            if (word)
                return true;
        }
        return false;
    }

private:
    std::vector<UInt32> m_Words;
    size_t m_BitCount = 0;
};
