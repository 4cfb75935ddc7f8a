// A sound stored inside a larger file (an asset bundle's resource file): the range is all the
// decoder may see, so a damaged header cannot make it read the neighbouring assets.
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Audio/Decoding/SoundDecoder.h"

namespace AudioKit
{
namespace
{
class FileRangeByteSource final : public KnownLengthByteSource
{
public:
    FileRangeByteSource(int descriptor, uint64_t offset, uint64_t length)
        : KnownLengthByteSource(length), m_Descriptor(descriptor), m_Offset(offset)
    {
    }

    ~FileRangeByteSource() override { ::close(m_Descriptor); }

    int Read(void* buffer, size_t size, size_t& got) override
    {
        got = 0;
        const uint64_t wanted = Remaining(size);
        while (got < wanted)
        {
            const ssize_t count = ::pread(m_Descriptor, static_cast<char*>(buffer) + got, wanted - got,
                                          static_cast<off_t>(m_Offset + Position() + got));
            if (count < 0 && errno == EINTR)
                continue;
            // A file that shrank under us, or a read error: what was read is all there is.
            if (count <= 0)
                break;
            got += static_cast<size_t>(count);
        }
        return Advance(size, got);
    }

private:
    int m_Descriptor;
    uint64_t m_Offset;
};
} // namespace

// Paths are UTF-8 on this platform, which the file system takes as they are.
std::unique_ptr<ByteSource> MakeFileRangeByteSource(const std::string& utf8Path, uint64_t offset, uint64_t length,
                                                    int& result)
{
    const int descriptor = ::open(utf8Path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status;
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        if (descriptor >= 0)
            ::close(descriptor);
        result = 18;
        return nullptr;
    }
    const uint64_t size = static_cast<uint64_t>(status.st_size);
    if (offset > size || (length != 0 && length > size - offset))
    {
        ::close(descriptor);
        result = 19;
        return nullptr;
    }
    result = 0;
    return std::make_unique<FileRangeByteSource>(descriptor, offset, length != 0 ? length : size - offset);
}
} // namespace AudioKit
