/*
 * Provides string comparison, number and hex conversion, formatting, version packing, hashing and
 * UTF-8 validation. The functions keep no state between calls. Case folding and float parsing
 * handle plain ASCII by hand, so the C locale does not affect them. Functions that take a bare C
 * string expect it to be terminated, while the hashes, hex writers and IsValidUTF8 work from an
 * explicit length.
 */
#include "Runtime/Core/Strings/StringUtilities.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Folds ASCII letters only. Bytes from 0x80 up pass unchanged, so multi-byte UTF-8 sequences
// survive ToLower.
inline unsigned char FoldCase(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? (unsigned char)(c + ('a' - 'A')) : c;
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The codes fit the 4-bit field of the packed version and rise from d through a, b and f to p, so
// packed versions compare in that order. Unknown letters give 0.
int ReleaseKindCode(char kind)
{
    switch (kind)
    {
        case 'a': case 'A': return 4;
        case 'b': case 'B': return 6;
        case 'd': case 'D': return 2;
        case 'f': case 'F': return 8;
        case 'p': case 'P': return 10;
        case 'r': case 'R': return 8;
        default: return 0;
    }
}
} // namespace

bool BeginsWith(const char* s, const char* prefix)
{
    const size_t n = strlen(prefix);
    return strncmp(s, prefix, n) == 0;
}

int StrICmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        const unsigned char ca = FoldCase((unsigned char)*a);
        const unsigned char cb = FoldCase((unsigned char)*b);
        // Bytes are compared as signed, so those from 0x80 up sort before ASCII, unlike in strcmp:
        // 0xC3 counts as -61. StrCmp uses the same order.
        if (ca != cb)
            return (int)(signed char)ca - (int)(signed char)cb;
        if (ca == 0)
            return 0;
    }
}

int StrCmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        if (*a != *b)
            return (int)(signed char)*a - (int)(signed char)*b;
        if (*a == 0)
            return 0;
    }
}

int StringToInt(const char* s)
{
    return (int)atol(s);
}

std::string IntToString(int n)
{
    // The longest result, "-2147483648", needs 12 bytes with its terminator.
    char buffer[16];
    snprintf(buffer, sizeof(buffer), "%i", n);
    return buffer;
}

// Reads an optional sign, digits and a fraction, with no leading spaces or exponent. outLength may
// be null; otherwise it gets the characters consumed: "-2.5x" gives -2.5 and 4, and "abc" gives 0
// and 0.
float SimpleStringToFloat(const char* s, int* outLength)
{
    const char* p = s;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    double value = 0.0;
    while (IsDigit(*p))
        value = value * 10.0 + (*p++ - '0');
    if (*p == '.')
    {
        ++p;
        double factor = 0.1;
        while (IsDigit(*p))
        {
            value += (*p++ - '0') * factor;
            factor *= 0.1;
        }
    }
    if (outLength)
        *outLength = (int)(p - s);
    return (float)(negative ? -value : value);
}

std::string FormatStringV(const char* format, va_list args)
{
    char buffer[kFormatStringBufferSize];
    // Longer output is cut to fit the buffer, terminator included.
    vsnprintf(buffer, sizeof(buffer), format, args);
    return buffer;
}

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = FormatStringV(format, args);
    va_end(args);
    return result;
}

// Writes exactly 2 * count characters and no terminator, so it can fill a string's own storage in
// the overload below.
void BytesToHexString(const void* bytes, size_t count, char* out)
{
    static const char kDigits[] = "0123456789abcdef";
    const unsigned char* in = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < count; ++i)
    {
        out[2 * i] = kDigits[in[i] >> 4];
        out[2 * i + 1] = kDigits[in[i] & 15];
    }
}

std::string BytesToHexString(const void* bytes, size_t count)
{
    std::string result(count * 2, '\0');
    BytesToHexString(bytes, count, result.data());
    return result;
}

// Expects 2 * count lower-case digits, the form BytesToHexString writes; "1f" becomes 1 * 16 + 15
// = 31.
void HexStringToBytes(const char* hex, size_t count, void* out)
{
    auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    unsigned char* bytes = static_cast<unsigned char*>(out);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = (unsigned char)((nibble(hex[2 * i]) << 4) | nibble(hex[2 * i + 1]));
}

std::string Concat(const char* a, const char* b)
{
    const size_t la = strlen(a), lb = strlen(b);
    std::string result;
    result.reserve(la + lb);
    result.append(a, la);
    result.append(b, lb);
    return result;
}

std::string Concat(const std::string& a, const char* b)
{
    const size_t lb = strlen(b);
    std::string result;
    result.reserve(a.size() + lb);
    result.append(a);
    result.append(b, lb);
    return result;
}

std::string ToLower(const std::string& s)
{
    std::string result = s;
    for (char& c : result)
        c = (char)FoldCase((unsigned char)c);
    return result;
}

// Packs a version into one hex digit per field, so "5.3.2f10" becomes 0x05328010: major 05, minor
// 3, fix 2, 8 for f, number 010. Without a letter, r is assumed, so "5.3" gives 0x05308000. Null
// or empty text gives 0.
int VersionStringToNumber(const char* text)
{
    if (!text || !*text)
        return 0;
    const char* p = text;
    int major = *p++ - '0';
    if (IsDigit(*p))
        major = major * 10 + (*p++ - '0');

    int minor = 0, fix = 0, number = 0;
    char kind = 'r';
    bool stopped = false;
    for (int* field : {&minor, &fix})
    {
        // A missing dot ends the numeric fields and leaves the rest at 0: in "5.3f1" the f is read
        // as the kind.
        if (stopped || *p != '.')
            break;
        ++p;
        if (!*p)
        {
            stopped = true;
            break;
        }
        *field = *p++ - '0';
    }
    if (!stopped && *p)
    {
        kind = *p++;
        int digits = 0;
        // The number has three packed digits, so a fourth is ignored.
        while (digits < 3 && *p)
        {
            number = number * 10 + (*p++ - '0');
            ++digits;
        }
    }
    // Each field is masked to its 4 bits so that a stray character cannot spill into its neighbours.
    auto field = [](int value) { return (unsigned)value & 0xFu; };
    const unsigned result = field(major / 10 % 10) << 28 | field(major % 10) << 24 | field(minor % 10) << 20 |
                            field(fix % 10) << 16 | field(ReleaseKindCode(kind)) << 12 | field(number / 100 % 10) << 8 |
                            field(number / 10 % 10) << 4 | field(number % 10);
    return (int)result;
}

uint32_t MurmurHash2A(const void* data, size_t length, uint32_t seed)
{
    const uint32_t m = 0x5bd1e995;
    const int r = 24;
    auto mix = [&](uint32_t& h, uint32_t k) {
        k *= m;
        k ^= k >> r;
        k *= m;
        h *= m;
        h ^= k;
    };

    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    const uint32_t totalLength = (uint32_t)length;
    uint32_t h = seed;
    while (length >= 4)
    {
        uint32_t k;
        // Copying avoids an unaligned read. The word takes the machine's byte order, so hashes
        // differ between little- and big-endian machines.
        memcpy(&k, bytes, 4);
        mix(h, k);
        bytes += 4;
        length -= 4;
    }
    uint32_t tail = 0;
    switch (length)
    {
        case 3: tail ^= (uint32_t)bytes[2] << 16; [[fallthrough]];
        case 2: tail ^= (uint32_t)bytes[1] << 8; [[fallthrough]];
        case 1: tail ^= bytes[0];
    }
    // The tail is mixed in even when it is empty, and the length comes last. MurmurHash2 below
    // puts the length in the seed and skips an empty tail, so their values are not
    // interchangeable.
    mix(h, tail);
    mix(h, totalLength);
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

uint32_t MurmurHash2(const void* data, size_t length, uint32_t seed)
{
    const uint32_t m = 0x5bd1e995;
    const int r = 24;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    uint32_t h = seed ^ (uint32_t)length;
    while (length >= 4)
    {
        uint32_t k;
        memcpy(&k, bytes, 4);
        k *= m;
        k ^= k >> r;
        k *= m;
        h *= m;
        h ^= k;
        bytes += 4;
        length -= 4;
    }
    switch (length)
    {
        case 3: h ^= (uint32_t)bytes[2] << 16; [[fallthrough]];
        case 2: h ^= (uint32_t)bytes[1] << 8; [[fallthrough]];
        case 1:
            h ^= bytes[0];
            h *= m;
    }
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

bool IsValidUTF8(const char* text, size_t size)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + size;
    while (p < end)
    {
        const unsigned c = *p++;
        if (c < 0x80)
            continue;
        int extra;
        unsigned value;
        if ((c & 0xE0) == 0xC0)
            extra = 1, value = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            extra = 2, value = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            extra = 3, value = c & 0x07;
        else
            return false;
        // Checked before the continuation bytes are read, so a sequence cut off at the end is
        // rejected without reading past it.
        if (end - p < extra)
            return false;
        for (int i = 0; i < extra; ++i)
        {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (p[i] & 0x3F);
        }
        p += extra;
        // Smallest value that needs each sequence length, indexed by extra. It rejects overlong
        // forms: C0 80 decodes to 0, below 0x80. The other tests reject surrogates and values past
        // the Unicode range, such as F5 80 80 80, which is 0x140000.
        static const unsigned kMinimum[4] = {0, 0x80, 0x800, 0x10000};
        if (value < kMinimum[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
    }
    return true;
}
