/*
 * Converts UTF-8 to UTF-16 in one pass, one sequence at a time: the lead byte gives the length,
 * the length is compared with what remains, the bytes are checked, and then they are decoded into
 * one or two units. The order matters, because the checking and decoding helpers read as many
 * bytes as they are told without a bound of their own. The array version makes room for the worst
 * case first and shrinks to the real count afterwards.
 */
#include "Runtime/Player/Engine/UTF8ToUTF16.h"

#include "Runtime/Core/Containers/dynamic_array.h"

namespace
{
constexpr uint32_t kReplacementCharacter = 0xFFFD;
constexpr uint32_t kMaxBMP = 0xFFFF;
constexpr uint32_t kMaxUTF16 = 0x10FFFF;

// Bytes after the lead byte, by lead byte; leads of five and six bytes are counted so that a
// truncated one ends the conversion like any other, and refused as ill-formed otherwise.
int TrailingBytes(uint8_t lead)
{
    // Continuation bytes, 0x80 to 0xBF, also get length 1 here; IsWellFormed refuses them as
    // leads.
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

bool IsWellFormed(const uint8_t* bytes, int length)
{
    const uint8_t lead = bytes[0];
    // Also keeps Decode's index into its four masks in range.
    if (length > 4)
        return false;
    for (int i = length - 1; i >= 1; --i)
        if (bytes[i] < 0x80 || bytes[i] > 0xBF)
            return false;
    if (length >= 2)
    {
        const uint8_t second = bytes[1];
        // These leads narrow the second byte: E0 9F BF would decode to 0x7FF, which fits in two
        // bytes, ED from A0 up gives surrogates, F0 below 90 stays under 0x10000, and F4 above 8F
        // passes 0x10FFFF.
        switch (lead)
        {
        case 0xE0: if (second < 0xA0) return false; break;
        case 0xED: if (second > 0x9F) return false; break;
        case 0xF0: if (second < 0x90) return false; break;
        case 0xF4: if (second > 0x8F) return false; break;
        default: break;
        }
    }
    // Refuses stray continuation bytes, and C0 and C1, which could only encode values below 0x80.
    if (lead >= 0x80 && lead < 0xC2)
        return false;
    return lead <= 0xF4;
}

// Needs a length of 1 to 4 and bytes already checked. F0 9F 98 80 yields 0, 0x1F, 0x18 and 0,
// joined six bits at a time into 0x1F600.
uint32_t Decode(const uint8_t* bytes, int length)
{
    static const uint8_t kLeadMask[4] = {0x7F, 0x1F, 0x0F, 0x07};
    uint32_t value = bytes[0] & kLeadMask[length - 1];
    for (int i = 1; i < length; ++i)
        value = (value << 6) | (bytes[i] & 0x3F);
    return value;
}
} // namespace

bool ConvertUTF8ToUTF16(const char* utf8, int byteLength, uint16_t* output, int& unitCount)
{
    unitCount = 0;
    const uint8_t* source = reinterpret_cast<const uint8_t*>(utf8);
    const uint8_t* const end = source + (byteLength > 0 ? byteLength : 0);
    uint16_t* target = output;
    while (source < end)
    {
        const int length = TrailingBytes(*source) + 1;
        if (length > end - source)
            break; // cut short at the end: keep what was converted
        if (!IsWellFormed(source, length))
        {
            unitCount = 0;
            return false;
        }
        const uint32_t value = Decode(source, length);
        source += length;
        if (value <= kMaxBMP)
            *target++ = (value >= 0xD800 && value <= 0xDFFF) ? uint16_t(kReplacementCharacter) : uint16_t(value);
        else if (value <= kMaxUTF16)
        {
            // The 20 bits left are split in halves: 0x1F600 gives 0xF600, whose upper part 0x3D
            // and lower part 0x200 become D83D DE00.
            const uint32_t offset = value - 0x10000;
            *target++ = uint16_t(0xD800 + (offset >> 10));
            *target++ = uint16_t(0xDC00 + (offset & 0x3FF));
        }
        else
            *target++ = uint16_t(kReplacementCharacter);
    }
    unitCount = int(target - output);
    return true;
}

bool ConvertUTF8StringToUTF16Array(const std::string& text, dynamic_array<uint16_t>& output)
{
    output.resize_uninitialized(text.size());
    int units = 0;
    const bool converted = ConvertUTF8ToUTF16(text.data(), int(text.size()), output.data(), units);
    // On failure the count is 0, so this empties the array.
    output.resize_uninitialized(size_t(units));
    return converted;
}
