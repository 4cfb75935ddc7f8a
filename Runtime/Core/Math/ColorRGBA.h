#pragma once
// Colour records: four floats, and four bytes with r in the lowest byte of its 32-bit word.

#include <cstdint>

struct ColorRGBAf
{
    float r, g, b, a;

    ColorRGBAf() = default;
    constexpr ColorRGBAf(float inR, float inG, float inB, float inA = 1.0f) : r(inR), g(inG), b(inB), a(inA) {}

    bool operator==(const ColorRGBAf& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ColorRGBAf& c) const { return !(*this == c); }
};

struct ColorRGBA32
{
    uint8_t r, g, b, a;

    ColorRGBA32() = default;
    constexpr ColorRGBA32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}

    // The word form: r in bits 0-7, g 8-15, b 16-23, a 24-31, on every host.
    uint32_t GetUInt32() const
    {
        return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
    }
    static ColorRGBA32 FromUInt32(uint32_t v)
    {
        return ColorRGBA32(uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24));
    }

    bool operator==(const ColorRGBA32& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ColorRGBA32& c) const { return !(*this == c); }

    // Serialized as one 32-bit "rgba" word in the form above.
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        uint32_t rgba = GetUInt32();
        transfer.Transfer(rgba, "rgba");
        if constexpr (TransferFunction::IsReading())
            *this = FromUInt32(rgba);
    }
};

static_assert(sizeof(ColorRGBA32) == 4, "colour bytes are stored as one word");

// Quantises a float in [0, 1] to a byte: negatives and NaN give 0, values above 1 give 255.
uint8_t NormalizedFloatToByte(float x);
ColorRGBA32 ColorRGBAfToRGBA32(const ColorRGBAf& c);
ColorRGBAf ColorRGBA32ToRGBAf(const ColorRGBA32& c);
