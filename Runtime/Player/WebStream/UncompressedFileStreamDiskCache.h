/*
 * Declares the uncompressed file stream whose Feed and Finish go to a DiskCacheWriter, while
 * AddFile collects the directory.
 */
#pragma once
// The "CorvaRaw" stream that writes the received files into the web cache.

#include "Runtime/Player/WebFiles/UncompressedFileStream.h"
#include "Runtime/Player/WebStream/DiskCacheWriter.h"

class UncompressedFileStreamDiskCache final : public UncompressedFileStream
{
public:
    UncompressedFileStreamDiskCache(const std::string& cacheURL, int cacheVersion);

    void AddFile(const std::string& name, uint32_t start, uint32_t end) override;
    void Finish() override;
    void Feed(const uint8_t* data, size_t length) override;
    int GetStorageKind() const override { return kFileStreamUncompressedDiskCache; }
    // WebStream::Update goes by IsFinished for streams into the disk cache and does not call this
    // for them.
    bool RefreshDirectory() override { return false; }
    DiskCacheWriter& GetWriter() { return m_Writer; }

private:
    DiskCacheWriter m_Writer;
};
