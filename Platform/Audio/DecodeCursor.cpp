#include "Platform/Audio/DecodeCursor.h"

namespace AudioKit
{
DecodeCursor::DecodeCursor(SoundDecoder* decoder, int channels, uint64_t length, unsigned windowFrames,
                           unsigned memoryType)
    : m_Decoder(decoder), m_Channels(channels), m_Length(length ? length : kUnknownLength), m_Capacity(windowFrames)
{
    m_Window.Allocate(size_t(windowFrames) * channels, memoryType);
}

int DecodeCursor::Refill(uint64_t frame, const float*& values, CallbackGate& gate)
{
    if (frame >= m_Length)
        return RESULT_FILE_EOF;
    if (!gate.Enter())
        return RESULT_FILE_EOF;
    int result = 0;
    if (frame != m_Next)
    {
        m_Count = 0;
        result = m_Decoder->Seek(frame);
        if (result != 0)
        {
            gate.Leave();
            if (result == RESULT_NOT_READY)
                return RESULT_NOT_READY;
            // A failed seek ends the reading there.
            m_Length = frame;
            return RESULT_FILE_EOF;
        }
        m_Next = frame;
    }
    uint64_t got = 0;
    result = m_Decoder->Read(m_Window.data(), m_Capacity, got);
    gate.Leave();
    if (got > m_Capacity)
        got = m_Capacity;
    m_Next = frame + got;
    if (got == 0)
    {
        // Not there yet: the window keeps what it had, and the decoder stays where it stopped.
        if (result == RESULT_NOT_READY)
            return RESULT_NOT_READY;
        m_Count = 0;
        m_Length = frame;
        return RESULT_FILE_EOF;
    }
    // Bytes not yet there leave the decoder where it stopped; the rest is the end.
    if (result != 0 && result != RESULT_NOT_READY && got < m_Capacity)
        m_Length = frame + got;
    m_Start = frame;
    m_Count = got;
    for (uint64_t i = 0; i < got * m_Channels; ++i)
    {
        float& v = m_Window.data()[i];
        if (!(v == v) || v > 3.4e38f || v < -3.4e38f)
            v = 0.0f;
    }
    values = m_Window.data();
    return 0;
}
} // namespace AudioKit
