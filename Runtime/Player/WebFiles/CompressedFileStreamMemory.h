/*
 * Joins the LZMA decoding of its base class to block storage, so that directory entries can point
 * straight into decoded data.
 */
#pragma once
// The "CorvaWeb" stream that keeps the decoded data in memory blocks.

#include "Runtime/Player/WebFiles/CompressedFileStream.h"
#include "Runtime/Player/WebFiles/WebFileBlocks.h"

class CompressedFileStreamMemory final : public CompressedFileStream
{
public:
    CompressedFileStreamMemory() = default;

    void AddFile(const std::string& name, uint32_t start, uint32_t end) override;
    void Finish() override;
    int GetStorageKind() const override { return kFileStreamCompressedMemory; }
    void ConsumeDecompressed(uint32_t count) override;
    bool RefreshDirectory() override;

    const WebFileBlocks& GetBlocks() const { return m_Blocks; }

private:
    // Entries hold a pointer to this member, so they must not outlive the stream.
    WebFileBlocks m_Blocks;
};
