/*
 * Joins the decoding base class to a DiskCacheWriter held by value, so destroying the stream also
 * runs the writer's cleanup.
 */
#pragma once
// The "CorvaWeb" stream that writes the decoded files into the web cache.

#include "Runtime/Player/WebFiles/CompressedFileStream.h"
#include "Runtime/Player/WebStream/DiskCacheWriter.h"

class CompressedFileStreamDiskCache final : public CompressedFileStream
{
public:
    CompressedFileStreamDiskCache(const std::string& cacheURL, int cacheVersion);

    void AddFile(const std::string& name, uint32_t start, uint32_t end) override;
    void Finish() override;
    int GetStorageKind() const override { return kFileStreamCompressedDiskCache; }
    void ConsumeDecompressed(uint32_t count) override;
    // Gives the creating code access to IsUsable() before the stream is handed out.
    DiskCacheWriter& GetWriter() { return m_Writer; }

private:
    DiskCacheWriter m_Writer;
};
