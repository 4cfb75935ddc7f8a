#pragma once
// A window of decoded frames over a decoder, for the channels that read a stream, a compressed
// sample or a user read callback: frames are fetched by index, forwards, backwards or looping,
// and the decoder is only asked (and seeked) when a frame falls outside the window.

#include <cstdint>

#include "Platform/Audio/Decoding/SoundDecoder.h"
#include "Platform/Audio/KitMemory.h"

namespace AudioKit
{
// Brackets the calls that may reach the caller's callbacks: Enter false means the object they
// would serve is gone, and nothing is called.
class CallbackGate
{
public:
    virtual bool Enter() = 0;
    virtual void Leave() = 0;

protected:
    ~CallbackGate() = default;
};

class DecodeCursor : public KitObject
{
public:
    static constexpr uint64_t kUnknownLength = ~uint64_t(0);

    // The window's memory has the given type (2: stream decode buffers).
    DecodeCursor(SoundDecoder* decoder, int channels, uint64_t length, unsigned windowFrames, unsigned memoryType);
    bool Valid() const { return m_Window.data() != nullptr; }
    // 0 with values pointing at the frame's channels; 22 at or past the end (the length is then
    // known); 54 when the frame's bytes are not there yet.
    int Fetch(uint64_t frame, const float*& values, CallbackGate& gate)
    {
        if (frame >= m_Start && frame - m_Start < m_Count)
        {
            values = m_Window.data() + (frame - m_Start) * m_Channels;
            return 0;
        }
        return Refill(frame, values, gate);
    }
    uint64_t Length() const { return m_Length; }
    // A new play: the decoder's place is no longer known.
    void Forget()
    {
        m_Count = 0;
        m_Next = kUnknownLength;
    }

private:
    int Refill(uint64_t frame, const float*& values, CallbackGate& gate);

    SoundDecoder* m_Decoder;
    int m_Channels;
    uint64_t m_Length;
    unsigned m_Capacity;
    KitFloats m_Window;
    uint64_t m_Start = 0;
    uint64_t m_Count = 0;
    uint64_t m_Next = kUnknownLength;
};
} // namespace AudioKit
