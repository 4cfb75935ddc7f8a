#pragma once
// Colour over a normalised time axis: up to eight colour keys and eight alpha keys, stored with
// 8-bit colours and 16-bit times and evaluated with integer arithmetic.

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA.h"

struct GradientColorKey
{
    ColorRGBAf color;  // alpha ignored
    float time;
};

struct GradientAlphaKey
{
    float alpha;
    float time;
};

// Precomputed lookup for per-particle colour: segment i covers times[i - 1] < t <= times[i] and
// its blend weight is (reciprocals[i] * (t - times[i - 1])) >> 16, without a division.
struct GradientOptimizedTable
{
    ColorRGBA32 colors[16];
    uint32_t times[16];
    uint32_t reciprocals[16];  // entry 0 unused
    uint32_t count;            // 1 ... 16
};

class Gradient
{
public:
    enum
    {
        kMaxKeys = 8
    };

    // Opaque white everywhere: two white keys at times 0 and 1 for colour and alpha.
    Gradient();

    void SetKeys(const GradientColorKey* colorKeys, int colorCount, const GradientAlphaKey* alphaKeys, int alphaCount);
    // Counts above eight are cut to eight; keys are sorted by time (equal times keep their order);
    // fewer than two keys make a constant.
    void SetColorKeys(const GradientColorKey* keys, int count);
    void SetAlphaKeys(const GradientAlphaKey* keys, int count);

    ColorRGBA32 Evaluate(float time) const;
    void BuildOptimizedTable(GradientOptimizedTable& table) const;

    // Serialized fields: key0-7 ("ColorRGBA"), ctime0-7 and atime0-7 ("UInt16"), m_NumColorKeys and
    // m_NumAlphaKeys ("UInt8"), each with meta flags 1, then alignment; 68 bytes. Script fields of
    // this type are typed "GradientNEW". Reading repairs the key counts.
    static const char* GetTypeString() { return "GradientNEW"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Repairs key counts read from data: below two becomes the constant of the first key, above
    // eight is cut to eight (beyond that the arrays would be read past their end).
    void RepairKeyCountsAfterRead();

    // Entry i holds colour key i in r, g, b and alpha key i in a.
    ColorRGBA32 m_Keys[kMaxKeys];
    uint16_t m_ColorTimes[kMaxKeys];
    uint16_t m_AlphaTimes[kMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;
};

template <class TransferFunction>
void Gradient::Transfer(TransferFunction& transfer)
{
    static const char* const kKeyNames[kMaxKeys] = {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"};
    static const char* const kColorTimeNames[kMaxKeys] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                          "ctime4", "ctime5", "ctime6", "ctime7"};
    static const char* const kAlphaTimeNames[kMaxKeys] = {"atime0", "atime1", "atime2", "atime3",
                                                          "atime4", "atime5", "atime6", "atime7"};
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_Keys[i], kKeyNames[i], 1);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_ColorTimes[i], kColorTimeNames[i], 1);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_AlphaTimes[i], kAlphaTimeNames[i], 1);
    transfer.Transfer(m_NumColorKeys, "m_NumColorKeys", 1);
    transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys", 1);
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
        RepairKeyCountsAfterRead();
}

// Quantises a time in [0, 1] to 16 bits: negatives and NaN give 0, values above 1 give 65535.
uint16_t NormalizedFloatToUInt16(float x);
