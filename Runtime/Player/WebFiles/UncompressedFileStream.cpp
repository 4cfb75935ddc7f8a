/*
 * Takes the body of an uncompressed web file chunk by chunk and appends it unchanged to the block
 * store. Feed creates the block table on the first chunk, so the expected size must be set before
 * then. Adding files, refreshing the directory and finishing are handed to in-memory helpers that
 * work on the same blocks.
 */
#include "Runtime/Player/WebFiles/UncompressedFileStream.h"

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Player/WebFiles/InMemoryDirectory.h"

void UncompressedFileStream::AddFile(const std::string& name, uint32_t start, uint32_t end)
{
    AddInMemoryFile(m_Directory, m_Blocks, GetProcessedSize(), name, start, end);
}

void UncompressedFileStream::Feed(const uint8_t* data, size_t length)
{
    if (!m_Blocks.IsCreated() && !m_Blocks.Create(m_ExpectedSize))
    {
        SetError(FormatString("Could not allocate decompress buffer blocks array (size %d)", int(m_ExpectedSize)));
        return;
    }
    const uint32_t previous = GetProcessedSize();
    // Summed in 64 bits so that the limit test below cannot wrap.
    const uint64_t total = uint64_t(previous) + length;
    // A chunk that crosses the limit is dropped whole: with 27 bytes expected and 20 received, 10
    // more store nothing and raise the count to 30.
    if (total > m_ExpectedSize)
    {
        // The count keeps the dropped bytes, so the final length check fails.
        m_Received.store(total > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(total), std::memory_order_release);
        ErrorString(FormatString("Processing more than expected, %d < %d", int(total), int(m_ExpectedSize)));
        return;
    }
    // After a failed block allocation nothing more is stored (the stream has its error already).
    const bool stored = m_Blocks.GetStoredSize() == previous && m_Blocks.Append(data, length);
    m_Received.store(uint32_t(total), std::memory_order_release);
    if (!stored)
        SetError(FormatString("Could not allocate small decompress buffer block (size %d)", int(kWebFileBlockSize)));
}

bool UncompressedFileStream::RefreshDirectory()
{
    return RefreshInMemoryDirectory(*this, m_Blocks);
}

void UncompressedFileStream::Finish()
{
    FinishInMemoryStream(*this, m_Blocks);
}
