// A sound's bytes already in memory: a compressed sample's own copy, or a script's buffer.
#include <cstring>

#include "Platform/Audio/Decoding/SoundDecoder.h"

namespace AudioKit
{
namespace
{
class MemoryByteSource final : public KnownLengthByteSource
{
public:
    MemoryByteSource(const void* data, size_t length)
        : KnownLengthByteSource(length), m_Data(static_cast<const unsigned char*>(data))
    {
    }

    int Read(void* buffer, size_t size, size_t& got) override
    {
        got = static_cast<size_t>(Remaining(size));
        if (got != 0)
            std::memcpy(buffer, m_Data + Position(), got);
        return Advance(size, got);
    }

private:
    const unsigned char* m_Data;
};
} // namespace

std::unique_ptr<ByteSource> MakeMemoryByteSource(const void* data, size_t length)
{
    return std::make_unique<MemoryByteSource>(data, data ? length : 0);
}
} // namespace AudioKit
