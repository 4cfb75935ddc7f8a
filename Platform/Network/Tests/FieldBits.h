#pragma once
// Expected message bytes, written field by field from the protocol's layout: each field is a
// value and its width in bits, packed most significant bit first. Independent of BitStream, so
// that a fault there cannot hide in both the message and its expectation.

#include <cstdint>
#include <string>
#include <vector>

namespace NetTesting
{
class FieldBits
{
public:
    FieldBits& Bits(uint64_t value, int width)
    {
        for (int bit = width - 1; bit >= 0; --bit)
            m_Bits.push_back(((value >> bit) & 1u) != 0);
        return *this;
    }
    FieldBits& U8(uint8_t value) { return Bits(value, 8); }
    FieldBits& U32(uint32_t value) { return Bits(value, 32); }
    FieldBits& Text(const std::string& text, int lengthBits)
    {
        Bits(text.size(), lengthBits);
        for (unsigned char c : text)
            U8(c);
        return *this;
    }
    FieldBits& Raw(const std::vector<uint8_t>& bytes)
    {
        for (uint8_t b : bytes)
            U8(b);
        return *this;
    }
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> out((m_Bits.size() + 7) / 8, 0);
        for (size_t i = 0; i < m_Bits.size(); ++i)
            if (m_Bits[i])
                out[i / 8] |= (uint8_t)(0x80u >> (i % 8));
        return out;
    }

private:
    std::vector<bool> m_Bits;
};
} // namespace NetTesting
