/*
 * Keeps decoded web-file data in memory blocks: each decoded step is appended to them, and the
 * directory is read back out of them, during streaming or at the end.
 */
#include "Runtime/Player/WebFiles/CompressedFileStreamMemory.h"

#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Player/WebFiles/InMemoryDirectory.h"

void CompressedFileStreamMemory::AddFile(const std::string& name, uint32_t start, uint32_t end)
{
    AddInMemoryFile(m_Directory, m_Blocks, GetDecodedCount(), name, start, end);
}

void CompressedFileStreamMemory::ConsumeDecompressed(uint32_t count)
{
    // Created at the first step, because the expected size is known once the LZMA header was read.
    if (!m_Blocks.IsCreated() && !m_Blocks.Create(GetExpectedSize()))
    {
        SetError(FormatString("Could not allocate decompress buffer blocks array (size %d)", int(GetExpectedSize())));
        return;
    }
    if (!m_Blocks.Append(GetDecodeBuffer(), count))
        SetError(FormatString("Could not allocate small decompress buffer block (size %d)", int(kWebFileBlockSize)));
}

bool CompressedFileStreamMemory::RefreshDirectory()
{
    return RefreshInMemoryDirectory(*this, m_Blocks);
}

void CompressedFileStreamMemory::Finish()
{
    FinishInMemoryStream(*this, m_Blocks);
    FreeDecoder();
}
