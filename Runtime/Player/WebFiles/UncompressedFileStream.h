#pragma once
// Streams of "CorvaRaw" files: the data after the web-file header is stored as it arrives.

#include <atomic>

#include "Runtime/Player/WebFiles/FileStream.h"
#include "Runtime/Player/WebFiles/WebFileBlocks.h"

class UncompressedFileStream : public FileStream
{
public:
    UncompressedFileStream() = default;

    void AddFile(const std::string& name, uint32_t start, uint32_t end) override;
    void Finish() override;
    void Feed(const uint8_t* data, size_t length) override;
    int GetStorageKind() const override { return kFileStreamUncompressedMemory; }
    uint32_t GetExpectedSize() const override { return m_ExpectedSize; }
    uint32_t GetProcessedSize() const override { return m_Received.load(std::memory_order_acquire); }
    bool RefreshDirectory() override;

    // Set by the owner before data arrives.
    void SetExpectedSize(uint32_t size) { m_ExpectedSize = size; }
    const WebFileBlocks& GetBlocks() const { return m_Blocks; }

protected:
    uint32_t m_ExpectedSize = 0;
    // Written by the web-stream thread, read by the main thread.
    std::atomic<uint32_t> m_Received{0};

private:
    WebFileBlocks m_Blocks;
};
