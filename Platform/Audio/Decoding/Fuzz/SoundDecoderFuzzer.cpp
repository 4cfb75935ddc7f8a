// Feeds arbitrary bytes to OpenSoundDecoder and reads everything it opens, seeking once on the way.
// The first four bytes choose how: byte 0 the suggested type (low bits), raw mode (0x80) and a
// source that hands the bytes out in pieces with "not yet" between them (0x40); bytes 1-3 the raw
// sample format, channel count and rate, each including numbers that must be refused.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Platform/Audio/Decoding/SoundDecoder.h"

namespace
{
const int SuggestedTypes[] = {0, 2, 13, 14, 20, 16, 10, 24};
const int RawRates[] = {0, 1, 8000, 11025, 22050, 44100, 48000, 96000, 768000, 768001, -1, 2147483647};
// Whatever the header says, a run reads no more than this, to keep each input quick.
const uint64_t MostFrames = 1u << 21;

// Serves a growing prefix of the bytes, answering 54 past it, as a download still arriving does.
class PieceSource final : public AudioKit::ByteSource
{
public:
    PieceSource(const uint8_t* data, size_t size, size_t piece) : m_Data(data), m_Size(size), m_Piece(piece) {}

    // Another piece arrives, or the first count of them.
    void Arrive() { m_Arrived = std::min(m_Size, m_Arrived + m_Piece); }
    void Arrive(size_t count) { m_Arrived = std::min(m_Size, count * m_Piece); }
    bool Complete() const { return m_Arrived == m_Size; }

    int Read(void* buffer, size_t size, size_t& got) override
    {
        const size_t there = m_Position < m_Arrived ? m_Arrived - m_Position : 0;
        got = std::min(size, there);
        if (got != 0)
            std::memcpy(buffer, m_Data + m_Position, got);
        m_Position += got;
        if (got == size)
            return 0;
        return Complete() ? 22 : 54;
    }

    int Seek(uint64_t position) override
    {
        if (position > m_Arrived)
            return Complete() ? 20 : 54;
        m_Position = static_cast<size_t>(position);
        return 0;
    }

    bool Length(uint64_t& length) const override
    {
        length = m_Size;
        return Complete();
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Piece;
    size_t m_Arrived = 0;
    size_t m_Position = 0;
};

void ReadEverything(AudioKit::SoundDecoder& decoder, PieceSource* pieces)
{
    const AudioKit::DecodedFormat& format = decoder.Format();
    if (format.channels < 1 || format.channels > 8)
        __builtin_trap();
    std::vector<float> buffer(1000 * static_cast<size_t>(format.channels));
    uint64_t total = 0;
    bool sought = false;
    while (total < MostFrames)
    {
        uint64_t got = 0;
        const int result = decoder.Read(buffer.data(), 1000, got);
        if (got > 1000)
            __builtin_trap();
        for (size_t index = 0; index < got * format.channels; ++index)
            if (!(buffer[index] >= -1.0f && buffer[index] <= 1.0f))
                __builtin_trap();
        total += got;
        if (result == 54)
        {
            // "Not yet" is only for bytes that have not arrived.
            if (!pieces || pieces->Complete())
                __builtin_trap();
            pieces->Arrive();
        }
        else if (result != 0)
            break;
        // Once, back to the middle of what was read, as a stream's loop does.
        if (!sought && total > 2000)
        {
            sought = true;
            decoder.Seek(total / 2);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    AudioKit::DecodeRequest request;
    request.suggestedType = SuggestedTypes[data[0] & 7];
    request.raw = (data[0] & 0x80) != 0;
    request.rawFormat = data[1] % 7;
    request.rawChannels = data[2] % 10;
    request.rawRate = RawRates[data[3] % (sizeof RawRates / sizeof RawRates[0])];
    const uint8_t* bytes = data + 4;
    const size_t length = size - 4;
    // The bytes in a block of their own, so that a read past them is caught.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[length ? length : 1]);
    std::memcpy(copy.get(), bytes, length);

    std::unique_ptr<AudioKit::SoundDecoder> decoder;
    if ((data[0] & 0x40) == 0)
    {
        if (AudioKit::OpenSoundDecoder(AudioKit::MakeMemoryByteSource(copy.get(), length), request, decoder) == 0)
            ReadEverything(*decoder, nullptr);
        return 0;
    }
    // In pieces of a size taken from the data (no more than 256 of them), opening again while the
    // answer is "not yet".
    const size_t piece = std::max<size_t>(1 + (data[1] ^ data[2]) * 7, length / 256 + 1);
    for (size_t arrived = 0;; ++arrived)
    {
        auto source = std::make_unique<PieceSource>(copy.get(), length, piece);
        source->Arrive(arrived);
        PieceSource* pieces = source.get();
        // A source that did not open is gone with its answer.
        const bool complete = pieces->Complete();
        const int result = AudioKit::OpenSoundDecoder(std::move(source), request, decoder);
        if (result == 0)
        {
            ReadEverything(*decoder, pieces);
            return 0;
        }
        if (result == 54 && complete)
            __builtin_trap();
        if (result != 54)
            return 0;
    }
}
