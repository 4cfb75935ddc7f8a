// A sound's bytes already in memory: a compressed sample's own copy, or a script's buffer.
#include <algorithm>
#include <cstring>

#include "Platform/Audio/Decoding/SoundDecoder.h"

namespace AudioKit
{
namespace
{
class MemoryByteSource final : public ByteSource
{
public:
    MemoryByteSource(const void* data, size_t length) : m_Data(static_cast<const unsigned char*>(data)), m_Length(length)
    {
    }

    int Read(void* buffer, size_t size, size_t& got) override
    {
        got = static_cast<size_t>(std::min<uint64_t>(size, m_Length - m_Position));
        if (got != 0)
            std::memcpy(buffer, m_Data + m_Position, got);
        m_Position += got;
        return got == size ? 0 : 22;
    }

    int Seek(uint64_t position) override
    {
        if (position > m_Length)
            return 20;
        m_Position = position;
        return 0;
    }

    bool Length(uint64_t& length) const override
    {
        length = m_Length;
        return true;
    }

private:
    const unsigned char* m_Data;
    uint64_t m_Length;
    uint64_t m_Position = 0;
};
} // namespace

std::unique_ptr<ByteSource> MakeMemoryByteSource(const void* data, size_t length)
{
    return std::make_unique<MemoryByteSource>(data, data ? length : 0);
}
} // namespace AudioKit
