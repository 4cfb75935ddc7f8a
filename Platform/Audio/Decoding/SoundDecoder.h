#pragma once
// Encoded sound bytes to interleaved float frames: the one place the audio kit reads containers
// and codecs (libsndfile over a byte source of ours, never over a path of its own choosing). The
// kit's Sound objects own a decoder each; a sample decodes once at creation, a stream or a
// compressed sample reads frames as the mixer asks.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace AudioKit
{
// Where the bytes come from. Positions are relative to the start of the sound's bytes (a file
// range's offset already applied). Results are the kit's result codes: 0 done; 54 the bytes are
// not there yet (a download still arriving: try again later); 22 the end was reached (got holds
// what there was); 20 a seek the source cannot make.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    virtual int Read(void* buffer, size_t size, size_t& got) = 0;
    virtual int Seek(uint64_t position) = 0;
    // The bytes' length when known; false while a download's length is not known yet.
    virtual bool Length(uint64_t& length) const = 0;
};

// A source of a length known from the start (bytes in memory, a file's range): its seeks within
// the length and its length; a read takes what remains from the position.
class KnownLengthByteSource : public ByteSource
{
public:
    explicit KnownLengthByteSource(uint64_t length) : m_Length(length) {}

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

protected:
    // The most of `size` bytes a read can take from the position.
    uint64_t Remaining(size_t size) const { return size < m_Length - m_Position ? size : m_Length - m_Position; }
    // A read's end: the position moves past what it got; 22 when it got less than it wanted.
    int Advance(size_t size, size_t got)
    {
        m_Position += got;
        return got == size ? 0 : 22;
    }
    uint64_t Position() const { return m_Position; }

private:
    uint64_t m_Length;
    uint64_t m_Position = 0;
};

// Over the caller's bytes, which must outlive the source (a sample copies what it needs).
std::unique_ptr<ByteSource> MakeMemoryByteSource(const void* data, size_t length);
// Over [offset, offset + length) of a file, length 0 meaning to its end; null with result 18
// (file not found) or 19 (a range outside the file).
std::unique_ptr<ByteSource> MakeFileRangeByteSource(const std::string& utf8Path, uint64_t offset, uint64_t length,
                                                    int& result);

// What the caller knows before decoding: the suggested sound type (0 detect; 2 AIFF, 13 MPEG,
// 14 Ogg Vorbis, 20 WAV, 16 raw; 10, 12, 17, 21, 22, 24 tracker and hardware types this build does
// not decode), and for raw data (type 16 or an open-raw mode) its sample format (1 PCM8, 2 PCM16,
// 3 PCM24, 4 PCM32, 5 float), channel count and rate.
struct DecodeRequest
{
    int suggestedType = 0;
    bool raw = false;
    int rawFormat = 2;
    int rawChannels = 1;
    int rawRate = 44100;
};

// What the bytes hold: the sound type found, sample format 1-5 and its bits, channels (1-8),
// default frequency in Hz, and length in frames.
struct DecodedFormat
{
    int type = 0;
    int format = 0;
    int bits = 0;
    int channels = 0;
    float frequency = 0.0f;
    uint64_t frames = 0;
};

class SoundDecoder
{
public:
    virtual ~SoundDecoder() = default;
    virtual const DecodedFormat& Format() const = 0;
    // Up to frames frames, interleaved, into out (frames × channels floats in -1 .. 1); result as
    // the byte source's (0, 54 for bytes not yet there with got possibly 0, 22 at the end).
    virtual int Read(float* out, uint64_t frames, uint64_t& got) = 0;
    virtual int Seek(uint64_t frame) = 0;
};

// Opens the bytes: 0 and the decoder; 25 for the types this build does not decode (so a caller's
// retry as MPEG runs); 19 for bytes that do not open, that open as another container than a
// suggested type other than 0, or that claim more frames or channels than they can hold, or a rate
// of 0 or above 768,000 Hz. The decoder owns the source.
int OpenSoundDecoder(std::unique_ptr<ByteSource> source, const DecodeRequest& request,
                     std::unique_ptr<SoundDecoder>& decoder);
} // namespace AudioKit
