#pragma once
// Bounds-checked reading of the big-endian integers and zero-terminated texts of web files.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/Core/Containers/ByteOrder.h"

class WebFileReader
{
public:
    WebFileReader(const uint8_t* begin, const uint8_t* end) : m_Position(begin), m_End(end) {}

    size_t Remaining() const { return size_t(m_End - m_Position); }
    const uint8_t* Position() const { return m_Position; }

    bool ReadUInt32(uint32_t& value)
    {
        if (Remaining() < 4)
            return false;
        value = ReadBigEndian32(m_Position);
        m_Position += 4;
        return true;
    }

    // False when no zero byte ends the text within the bytes.
    bool ReadText(std::string& text)
    {
        const void* zero = memchr(m_Position, 0, Remaining());
        if (!zero)
            return false;
        const uint8_t* stop = static_cast<const uint8_t*>(zero);
        text.assign(reinterpret_cast<const char*>(m_Position), size_t(stop - m_Position));
        m_Position = stop + 1;
        return true;
    }

private:
    const uint8_t* m_Position;
    const uint8_t* m_End;
};
