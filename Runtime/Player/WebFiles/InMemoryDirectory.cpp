#include "Runtime/Player/WebFiles/InMemoryDirectory.h"

int ReadInMemoryDirectory(FileStream& stream, const WebFileBlocks& blocks)
{
    // The stored size is read first: only once it is above 0 may the block table be touched
    // from another thread than the one filling it.
    uint32_t length = blocks.GetStoredSize();
    if (length > kWebFileDirectoryLimitMemory)
        length = kWebFileDirectoryLimitMemory;
    static const uint8_t kNothing = 0;
    const uint8_t* first = length > 0 ? blocks.GetBlocks()[0] : &kNothing;
    return ReadWebFileDirectory(stream, first, length);
}

bool RefreshInMemoryDirectory(FileStream& stream, const WebFileBlocks& blocks)
{
    const bool hadError = stream.HasError();
    const int result = ReadInMemoryDirectory(stream, blocks);
    if (!hadError && result == kWebFileDirectoryIncomplete)
        stream.ClearError();
    return result == kWebFileDirectoryRead;
}

void FinishInMemoryStream(FileStream& stream, const WebFileBlocks& blocks)
{
    ReadInMemoryDirectory(stream, blocks);
    CheckWebFileCRC(stream);
}
