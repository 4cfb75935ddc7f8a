#pragma once
// Raw LZMA1 decoding of web-file data (the 13-byte header: 5 property bytes and an 8-byte
// little-endian size, then the coded data), over liblzma. The decoder's allocations go through
// one shared 8 MiB dictionary buffer when its size matches, so that consecutive downloads
// reuse it.

#include <cstddef>
#include <cstdint>
#include <string>

struct LzmaDecoderState;

constexpr size_t kLzmaHeaderSize = 13;
constexpr size_t kLzmaSharedBufferSize = 8388608;
// Larger dictionaries are refused: the web-file builder never makes them and a damaged header
// must not make the player reserve gigabytes.
constexpr uint32_t kLzmaMaxDictionarySize = 64u * 1024 * 1024;

class LzmaDecoder
{
public:
    LzmaDecoder() = default;
    ~LzmaDecoder();
    LzmaDecoder(const LzmaDecoder&) = delete;
    LzmaDecoder& operator=(const LzmaDecoder&) = delete;

    // Starts decoding a stream of the given size with the 5 property bytes. On failure answers
    // false with a liblzma return code in errorCode.
    bool Init(const uint8_t properties[5], uint32_t uncompressedSize, int& errorCode);
    bool IsInitialized() const { return m_Stream != nullptr; }

    enum Result
    {
        kResultOK,
        kResultError,
    };
    // Decodes from the input into the output; consumed and produced get the counts.
    Result Decode(const uint8_t* input, size_t inputLength, uint8_t* output, size_t outputLength, size_t& consumed,
                  size_t& produced);
    void End();

private:
    LzmaDecoderState* m_Stream = nullptr;
};

// Releases the shared dictionary buffer (runtime clean-up). Must not run while a decoder holds it.
void ReleaseLzmaSharedBuffer();
// True while a decoder holds the shared buffer (tests).
bool IsLzmaSharedBufferInUse();
