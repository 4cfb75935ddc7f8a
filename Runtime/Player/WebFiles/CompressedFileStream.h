#pragma once
// Streams of "CorvaWeb" files: the data after the web-file header is one LZMA stream, decoded
// in steps of the decode buffer's size as the compressed bytes arrive.

#include <atomic>

#include "Runtime/Player/WebFiles/FileStream.h"
#include "Runtime/Player/WebFiles/LzmaDecoder.h"

constexpr uint32_t kWebFileDecodeBufferSize = 262144;

class CompressedFileStream : public FileStream
{
public:
    CompressedFileStream() = default;
    ~CompressedFileStream() override;

    void Feed(const uint8_t* data, size_t length) override;
    uint32_t GetExpectedSize() const override { return m_UncompressedSize; }
    uint32_t GetProcessedSize() const override { return m_Decoded.load(std::memory_order_acquire); }

    // Takes count freshly decoded bytes from the decode buffer; the decoded count is still the
    // one before them.
    virtual void ConsumeDecompressed(uint32_t count) = 0;

    bool HasReadHeader() const { return m_HeaderRead; }

protected:
    // Frees the decode buffer and the decoder once all data was processed.
    void FreeDecoder();
    const uint8_t* GetDecodeBuffer() const { return m_DecodeBuffer; }
    uint32_t GetDecodedCount() const { return m_Decoded.load(std::memory_order_acquire); }

private:
    bool ReadLzmaHeader(const uint8_t* data, size_t length);

    LzmaDecoder m_Decoder;
    uint32_t m_UncompressedSize = 0;
    // Written by the web-stream thread, read by the main thread.
    std::atomic<uint32_t> m_Decoded{0};
    uint8_t* m_DecodeBuffer = nullptr;
    bool m_HeaderRead = false;
};
