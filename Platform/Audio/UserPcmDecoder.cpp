/*
 * Lets a sound take its frames from the caller's read callback through the SoundDecoder interface.
 * Read asks the callback for raw PCM in pieces, converts them to float and tracks the position;
 * Seek moves that position after telling the caller. The sound handle is passed to both callbacks,
 * so they can find their own state. The factory gives null when the piece buffer cannot be
 * allocated.
 */
#include "Platform/Audio/UserPcmDecoder.h"

#include <algorithm>
#include <cstring>

#include "Platform/Audio/KitMemory.h"
#include "Platform/Audio/SampleFormat.h"

namespace AudioKit
{
namespace
{
class UserPcmDecoder final : public SoundDecoder, public KitObject
{
public:
    UserPcmDecoder(Sound sound, const CreateSoundExInfo& info, const DecodedFormat& format, unsigned pieceFrames)
        : m_Sound(sound), m_Read(info.pcmReadCallback), m_SetPosition(info.pcmSetPosCallback), m_Format(format),
          m_PieceFrames(pieceFrames), m_FrameBytes(BytesPerSample(format.format) * unsigned(format.channels))
    {
        m_Piece = static_cast<unsigned char*>(
            KitAlloc(size_t(m_PieceFrames) * m_FrameBytes, MEMORY_STREAM_DECODE, "user stream piece"));
    }
    ~UserPcmDecoder() override { KitFree(m_Piece, MEMORY_STREAM_DECODE, "user stream piece"); }
    bool Valid() const { return m_Piece != nullptr; }
    const DecodedFormat& Format() const override { return m_Format; }
    int Read(float* out, uint64_t frames, uint64_t& got) override
    {
        got = 0;
        while (got < frames)
        {
            // A request that ends right at the last frame still answers OK; the next one gets the
            // end. On an early end, got holds the frames already delivered.
            if (m_Position >= m_Format.frames)
                return RESULT_FILE_EOF;
            // Limited by the request, the buffer and the frames left: with 3000 frames and pieces
            // of 512, the sixth is 440.
            unsigned piece = unsigned(std::min<uint64_t>({frames - got, m_PieceFrames, m_Format.frames - m_Position}));
            size_t bytes = size_t(piece) * m_FrameBytes;
            // Cleared first, so a callback that fills less than asked leaves zeros rather than the
            // previous piece.
            std::memset(m_Piece, 0, bytes);
            if (m_Read && m_Read(m_Sound, m_Piece, unsigned(bytes)) != RESULT_OK)
                return RESULT_FILE_EOF;
            SamplesToFloat(m_Piece, m_Format.format, size_t(piece) * m_Format.channels,
                           out + got * unsigned(m_Format.channels));
            got += piece;
            m_Position += piece;
        }
        return RESULT_OK;
    }
    int Seek(uint64_t frame) override
    {
        if (frame > m_Format.frames)
            return RESULT_FILE_COULDNOTSEEK;
        // The caller may refuse, and m_Position then stays unchanged.
        if (m_SetPosition && m_SetPosition(m_Sound, 0, unsigned(frame), TIMEUNIT_PCM) != RESULT_OK)
            return RESULT_FILE_COULDNOTSEEK;
        m_Position = frame;
        return RESULT_OK;
    }

private:
    Sound m_Sound;
    PCMReadCallback m_Read;
    PCMSetPositionCallback m_SetPosition;
    DecodedFormat m_Format;
    unsigned m_PieceFrames;
    unsigned m_FrameBytes;
    unsigned char* m_Piece = nullptr;
    uint64_t m_Position = 0;
};
} // namespace

std::unique_ptr<SoundDecoder> MakeUserPcmDecoder(Sound sound, const CreateSoundExInfo& info, const DecodedFormat& format,
                                                 unsigned pieceFrames)
{
    auto decoder = std::make_unique<UserPcmDecoder>(sound, info, format, pieceFrames);
    if (!decoder->Valid())
        return nullptr;
    return decoder;
}
} // namespace AudioKit
