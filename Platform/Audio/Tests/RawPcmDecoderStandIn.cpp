// A stand-in for the decoder library in the kit's own tests, until that library is in the build:
// memory and file-range byte sources, and raw PCM only (every container answers 19, the types the
// build never decodes 25). Raw 8-bit is signed; the rest little-endian as stored.
#include <cstdio>
#include <cstring>
#include <vector>

#include "Platform/Audio/Decoding/SoundDecoder.h"
#include "Platform/Audio/SampleFormat.h"

namespace AudioKit
{
namespace
{
// Serves raw PCM from memory or from part of a file and turns it into float samples. The two
// factory functions build byte sources that count positions from the start of their own range;
// OpenSoundDecoder checks a request against the source's length, then moves the source into a
// RawDecoder, which owns it from then on. The decoder translates frames to bytes, so the sources
// know nothing of sample formats. Results are plain ints with 0 for success, passed up from source
// to decoder unchanged.
class MemorySource final : public ByteSource
{
public:
    MemorySource(const void* data, size_t length) : m_Data(static_cast<const unsigned char*>(data)), m_Length(length) {}
    int Read(void* buffer, size_t size, size_t& got) override
    {
        // Clamps to what is left: at position 10 of 16, a request for 10 bytes gets 6, and at the
        // end it gets 0.
        got = m_Position < m_Length ? std::min(size, size_t(m_Length - m_Position)) : 0;
        std::memcpy(buffer, m_Data + m_Position, got);
        m_Position += got;
        // A short read answers 22 even when it delivered bytes, so callers must use got as well as
        // the result. A read that stops exactly at the end still answers 0.
        return got < size ? 22 : 0;
    }
    int Seek(uint64_t position) override
    {
        // Seeking to the length itself is allowed and makes the next read empty; beyond it the
        // position stays as it was.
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
    // Borrowed, not copied: the caller's memory must outlive the source.
    const unsigned char* m_Data;
    uint64_t m_Length;
    uint64_t m_Position = 0;
};

class FileSource final : public ByteSource
{
public:
    FileSource(std::FILE* file, uint64_t offset, uint64_t length) : m_File(file), m_Offset(offset), m_Length(length) {}
    // The source owns the file handle from construction on.
    ~FileSource() override { std::fclose(m_File); }
    int Read(void* buffer, size_t size, size_t& got) override
    {
        size_t wanted = m_Position < m_Length ? std::min(size, size_t(m_Length - m_Position)) : 0;
        // Seek only changes m_Position, so the file is positioned here before each read: offset
        // 100 and position 20 read from byte 120.
        std::fseek(m_File, long(m_Offset + m_Position), SEEK_SET);
        got = std::fread(buffer, 1, wanted, m_File);
        m_Position += got;
        return got < size ? 22 : 0;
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
    std::FILE* m_File;
    uint64_t m_Offset, m_Length, m_Position = 0;
};

class RawDecoder final : public SoundDecoder
{
public:
    RawDecoder(std::unique_ptr<ByteSource> source, const DecodedFormat& format)
        : m_Source(std::move(source)), m_Format(format), m_FrameBytes(BytesPerSample(format.format) * format.channels)
    {
    }
    const DecodedFormat& Format() const override { return m_Format; }
    int Read(float* out, uint64_t frames, uint64_t& got) override
    {
        std::vector<unsigned char> bytes(size_t(frames) * m_FrameBytes);
        size_t read = 0;
        int result = m_Source->Read(bytes.data(), bytes.size(), read);
        // Counts whole frames only: with 4-byte frames, 10 bytes give 2. The division relies on
        // OpenSoundDecoder having refused formats with no sample size or no channels.
        got = read / m_FrameBytes;
        SamplesToFloat(bytes.data(), m_Format.format, size_t(got) * m_Format.channels, out);
        return result;
    }
    int Seek(uint64_t frame) override { return m_Source->Seek(frame * m_FrameBytes); }

private:
    std::unique_ptr<ByteSource> m_Source;
    DecodedFormat m_Format;
    unsigned m_FrameBytes;
};
} // namespace

std::unique_ptr<ByteSource> MakeMemoryByteSource(const void* data, size_t length)
{
    return std::make_unique<MemorySource>(data, length);
}

std::unique_ptr<ByteSource> MakeFileRangeByteSource(const std::string& utf8Path, uint64_t offset, uint64_t length,
                                                    int& result)
{
    std::FILE* file = std::fopen(utf8Path.c_str(), "rb");
    if (!file)
    {
        result = 18;
        return nullptr;
    }
    std::fseek(file, 0, SEEK_END);
    uint64_t size = uint64_t(std::ftell(file));
    // A length of 0 means up to the end of the file. In a 150-byte file, offset 100 with length 50
    // passes and length 51 answers 19.
    if (offset > size || (length && offset + length > size))
    {
        std::fclose(file);
        result = 19;
        return nullptr;
    }
    result = 0;
    return std::make_unique<FileSource>(file, offset, length ? length : size - offset);
}

int OpenSoundDecoder(std::unique_ptr<ByteSource> source, const DecodeRequest& request,
                     std::unique_ptr<SoundDecoder>& decoder)
{
    switch (request.suggestedType)
    {
    // Tested before the raw flag, so these types answer 25 even for a raw request.
    case 10: case 12: case 17: case 21: case 22: case 24: return 25;
    default: break;
    }
    if (!request.raw && request.suggestedType != 16)
        return 19;
    DecodedFormat format;
    format.type = 16;
    format.format = request.rawFormat;
    format.bits = int(BytesPerSample(request.rawFormat) * 8);
    format.channels = request.rawChannels;
    format.frequency = float(request.rawRate);
    uint64_t length = 0;
    // The zero checks also protect the division below.
    if (!source->Length(length) || format.bits == 0 || format.channels < 1 || format.channels > 8 ||
        request.rawRate <= 0 || request.rawRate > 768000)
        return 19;
    // Rounded down; a source shorter than one frame gives 0 and is refused.
    format.frames = length / (BytesPerSample(request.rawFormat) * unsigned(format.channels));
    if (format.frames == 0)
        return 19;
    decoder = std::make_unique<RawDecoder>(std::move(source), format);
    return 0;
}
} // namespace AudioKit
