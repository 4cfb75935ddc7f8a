/*
 * Writes and reads a string as a length field followed by its plain bytes. The field's width comes
 * from maxLength, so both sides must pass the same value.
 */
#include "Platform/Network/StringCompressor.h"

#include "Platform/Network/BitStream.h"

namespace StringCompressor
{
// 255 gives 8 bits, 256 gives 9, and 0 still gives 1.
int LengthBits(unsigned maxLength)
{
    int bits = 1;
    while (bits < 32 && (maxLength >> bits) != 0)
        ++bits;
    return bits;
}

void EncodeString(const std::string& text, unsigned maxLength, BitStream& out)
{
    const size_t length = text.size() < maxLength ? text.size() : maxLength;
    out.WriteBits(length, LengthBits(maxLength));
    out.WriteBytes(text.data(), length);
}

bool DecodeString(std::string& text, unsigned maxLength, BitStream& in)
{
    const size_t start = in.GetReadOffset();
    uint64_t length = 0;
    if (!in.ReadBits(length, LengthBits(maxLength)))
        return false;
    if (length > maxLength || length > in.GetNumberOfUnreadBits() / 8)
    {
        // Rewinds to where the string began; text is also left unchanged on failure.
        in.ResetReadPointer();
        in.IgnoreBits(start);
        return false;
    }
    std::string result((size_t)length, '\0');
    in.ReadBytes(result.data(), (size_t)length);
    text.swap(result);
    return true;
}
} // namespace StringCompressor
