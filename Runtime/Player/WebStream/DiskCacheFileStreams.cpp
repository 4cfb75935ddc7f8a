/*
 * Creates the compressed or the raw disk-cache stream and returns it only if its writer has both a
 * temporary folder and an open lock file.
 */
#include "Runtime/Player/WebStream/DiskCacheFileStreams.h"

#include "Runtime/Player/WebStream/CompressedFileStreamDiskCache.h"
#include "Runtime/Player/WebStream/UncompressedFileStreamDiskCache.h"

FileStream* CreateDiskCacheFileStream(bool compressed, const std::string& cacheURL, int cacheVersion)
{
    FileStream* stream;
    if (compressed)
    {
        auto* diskStream = new CompressedFileStreamDiskCache(cacheURL, cacheVersion);
        if (diskStream->GetWriter().IsUsable())
            return diskStream;
        stream = diskStream;
    }
    else
    {
        auto* diskStream = new UncompressedFileStreamDiskCache(cacheURL, cacheVersion);
        if (diskStream->GetWriter().IsUsable())
            return diskStream;
        stream = diskStream;
    }
    // Both branches arrive here with an unusable stream that the caller never received.
    delete stream;
    return nullptr;
}
