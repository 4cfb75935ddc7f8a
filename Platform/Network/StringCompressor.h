#pragma once
// Texts of the database messages: the byte length in the fewest bits that can hold the field's
// maximum, then the bytes themselves (no terminator). See README.md.

#include <string>

class BitStream;

namespace StringCompressor
{
// Bits of the length field for a text of at most maxLength bytes.
int LengthBits(unsigned maxLength);
// A text longer than the field's maximum is cut to it.
void EncodeString(const std::string& text, unsigned maxLength, BitStream& out);
// False, the stream's read position where it stood, when the length is cut off, exceeds the
// field's maximum or names more bytes than the stream holds.
bool DecodeString(std::string& text, unsigned maxLength, BitStream& in);
} // namespace StringCompressor
