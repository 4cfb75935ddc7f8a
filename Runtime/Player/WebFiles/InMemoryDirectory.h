#pragma once
// What the two in-memory streams share: entries that point into their blocks, and reading the
// directory from the first block.

#include <string>
#include <vector>

#include "Runtime/Player/WebFiles/FileStream.h"
#include "Runtime/Player/WebFiles/WebFileBlocks.h"

// Adds the entry only once all of its bytes are stored.
inline void AddInMemoryFile(std::vector<WebFileEntry>& directory, const WebFileBlocks& blocks, uint32_t processed,
                            const std::string& name, uint32_t start, uint32_t end)
{
    const uint32_t stored = processed < blocks.GetStoredSize() ? processed : blocks.GetStoredSize();
    if (end > stored)
        return;
    WebFileEntry entry;
    entry.name = name;
    entry.start = start;
    entry.end = end;
    entry.blocks = &blocks;
    directory.push_back(entry);
}

// Reads the directory from the first block; answers the directory result.
int ReadInMemoryDirectory(FileStream& stream, const WebFileBlocks& blocks);
// While data is arriving, an incomplete directory is not a failure.
bool RefreshInMemoryDirectory(FileStream& stream, const WebFileBlocks& blocks);
// Reads the directory and checks the CRC.
void FinishInMemoryStream(FileStream& stream, const WebFileBlocks& blocks);
