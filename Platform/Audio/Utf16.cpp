/*
 * Converts a zero-terminated UTF-16 string to zero-terminated UTF-8 in one pass, joining each
 * surrogate pair into one code point before writing it as one to four bytes.
 */
#include "Platform/Audio/Utf16.h"

#include <cstdint>
#include <cstring>

namespace AudioKit
{
bool Utf16ToUtf8(const char* utf16, KitVector<char>& utf8)
{
    utf8.clear();
    // Copied with memcpy because a char pointer need not be aligned for 16-bit reads.
    auto unitAt = [&](size_t i) {
        uint16_t u;
        std::memcpy(&u, utf16 + 2 * i, 2);
        return u;
    };
    for (size_t i = 0;; ++i)
    {
        uint32_t c = unitAt(i);
        if (c == 0)
            break;
        if (c >= 0xD800 && c <= 0xDBFF)
        {
            // At worst this reads the terminator, which the range check refuses.
            uint32_t low = unitAt(i + 1);
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        }
        else if (c >= 0xDC00 && c <= 0xDFFF)
            return false;
        if (c < 0x80)
            utf8.push_back(char(c));
        else if (c < 0x800)
        {
            utf8.push_back(char(0xC0 | (c >> 6)));
            utf8.push_back(char(0x80 | (c & 0x3F)));
        }
        else if (c < 0x10000)
        {
            utf8.push_back(char(0xE0 | (c >> 12)));
            utf8.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            utf8.push_back(char(0x80 | (c & 0x3F)));
        }
        else
        {
            utf8.push_back(char(0xF0 | (c >> 18)));
            utf8.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            utf8.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            utf8.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    // The terminator counts towards the vector's size.
    utf8.push_back('\0');
    return true;
}
} // namespace AudioKit
