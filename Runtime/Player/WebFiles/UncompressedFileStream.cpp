#include "Runtime/Player/WebFiles/UncompressedFileStream.h"

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Player/WebFiles/InMemoryDirectory.h"

void UncompressedFileStream::AddFile(const std::string& name, uint32_t start, uint32_t end)
{
    AddInMemoryFile(m_Directory, m_Blocks, m_Received, name, start, end);
}

void UncompressedFileStream::Feed(const uint8_t* data, size_t length)
{
    if (!m_Blocks.IsCreated() && !m_Blocks.Create(m_ExpectedSize))
    {
        SetError(FormatString("Could not allocate decompress buffer blocks array (size %d)", int(m_ExpectedSize)));
        return;
    }
    const uint64_t total = uint64_t(m_Received) + length;
    const uint32_t previous = m_Received;
    m_Received = total > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(total);
    if (total > m_ExpectedSize)
    {
        // The count keeps the dropped bytes, so the final length check fails.
        ErrorString(FormatString("Processing more than expected, %d < %d", int(m_Received), int(m_ExpectedSize)));
        return;
    }
    if (m_Blocks.GetStoredSize() != previous)
        return;  // an earlier block could not be allocated; nothing more is stored
    if (!m_Blocks.Append(data, length))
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
