#pragma once
// The kit's decoder: one libsndfile handle over a byte source of ours.

#include <sndfile.h>

#include <memory>

#include "Platform/Audio/Decoding/ByteSourceStream.h"
#include "Platform/Audio/Decoding/SoundDecoder.h"

namespace AudioKit
{
class SndfileSoundDecoder final : public SoundDecoder
{
public:
    // Takes an open handle over the stream, whose format OpenSoundDecoder has checked.
    SndfileSoundDecoder(std::unique_ptr<ByteSourceStream> stream, SNDFILE* file, const DecodedFormat& format,
                        int sndfileFormat);
    ~SndfileSoundDecoder() override;

    const DecodedFormat& Format() const override { return m_Format; }
    int Read(float* out, uint64_t frames, uint64_t& got) override;
    int Seek(uint64_t frame) override;

private:
    int ReadCompressed(float* out, uint64_t frames, uint64_t& got);

    std::unique_ptr<ByteSourceStream> m_Stream;
    SNDFILE* m_File;
    DecodedFormat m_Format;
    // Codes that decode to float can overshoot -1 .. 1 (or, from a hostile float file, not be
    // numbers at all); integer PCM cannot.
    bool m_Clamp;
    // A compressed code's decoder keeps state of its own across reads and cannot stop inside a
    // frame of its code: it reads in small steps, each only once enough bytes have arrived.
    bool m_Compressed;
};
} // namespace AudioKit
