#include "Runtime/Serialize/Streams/CacheStreamReader.h"

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialize/Streams/CacheReaderBase.h"
#include "Runtime/Serialize/Streams/ResourceImage.h"

void CacheStreamReader::LockBlock(size_t index)
{
    m_BlockIndex = index;
    m_HasBlock = true;
    m_Cacher->LockCacheBlock(index, &m_BlockStart, &m_BlockEnd);
    // Every block's end is lowered to the range's end, so the fast path never reads past it.
    const size_t blockBegin = index * m_BlockSize;
    const size_t readable = (size_t)(m_BlockEnd - m_BlockStart);
    if (m_Maximum < blockBegin)
        m_BlockEnd = m_BlockStart;
    else if (m_Maximum - blockBegin < readable)
        m_BlockEnd = m_BlockStart + (m_Maximum - blockBegin);
}

void CacheStreamReader::UnlockBlock()
{
    if (m_HasBlock)
        m_Cacher->UnlockCacheBlock(m_BlockIndex);
    m_HasBlock = false;
}

void CacheStreamReader::Init(CacheReaderBase& cacher, size_t start, size_t length)
{
    m_Cacher = &cacher;
    m_BlockSize = cacher.GetCacheSize();
    m_FileLength = cacher.GetFileLength();
    m_Minimum = start;
    m_Maximum = start + length;
    m_OutOfBounds = false;
    LockBlock(start / m_BlockSize);
    m_Cursor = m_BlockStart;
    Seek(start);
}

bool CacheStreamReader::CheckPosition(size_t position, size_t size)
{
    if (m_OutOfBounds)
        return false;
    const size_t end = position + size;
    auto report = [&](const char* sign, size_t limit) {
        ErrorString(FormatString(
            "The file '%s' is corrupted! Remove it and launch corva again!\n[Position out of bounds! %zu %s %zu]",
            m_Cacher->GetPathName().c_str(), end, sign, limit));
        m_OutOfBounds = true;
    };
    if (end > m_FileLength)
        report(">", m_FileLength);
    if (end > m_Maximum)
        report(">", m_Maximum);
    if (position < m_Minimum)
        report("<", m_Minimum);
    return !m_OutOfBounds;
}

void CacheStreamReader::Seek(size_t position)
{
    if (CheckPosition(position, 0))
        MoveTo(position);
}

void CacheStreamReader::MoveTo(size_t position)
{
    const size_t index = position / m_BlockSize;
    if (!m_HasBlock || index != m_BlockIndex)
    {
        UnlockBlock();
        LockBlock(index);
    }
    m_Cursor = m_BlockStart + (position - m_BlockIndex * m_BlockSize);
}

size_t CacheStreamReader::End()
{
    const size_t position = GetPosition();
    CheckPosition(position, 0);
    UnlockBlock();
    return position;
}

void CacheStreamReader::ReadSlow(void* destination, size_t size)
{
    UInt8* out = static_cast<UInt8*>(destination);
    const size_t position = GetPosition();
    if (!CheckPosition(position, size))
    {
        memset(out, 0, size);
        return;
    }
    MoveTo(position);
    const size_t inBlock = (size_t)(m_BlockEnd - m_Cursor) < size ? (size_t)(m_BlockEnd - m_Cursor) : size;
    memcpy(out, m_Cursor, inBlock);
    if (inBlock < size)
    {
        MoveTo(position + size);
        memcpy(out + inBlock, m_BlockStart, size - inBlock);
    }
    else
        m_Cursor += size;
}

void CacheStreamReader::ReadDirect(void* destination, size_t size)
{
    UInt8* out = static_cast<UInt8*>(destination);
    if (size == 0)
        return;
    if ((size_t)(m_BlockEnd - m_Cursor) >= size)
    {
        memcpy(out, m_Cursor, size);
        m_Cursor += size;
        return;
    }
    size_t position = GetPosition();
    if (!CheckPosition(position, size))
    {
        memset(out, 0, size);
        return;
    }
    if (position % m_BlockSize != 0)
    {
        const size_t toBoundary = m_BlockSize - position % m_BlockSize;
        const size_t first = toBoundary < size ? toBoundary : size;
        ReadSlow(out, first);
        out += first;
        position += first;
        size -= first;
    }
    const size_t limit = m_FileLength < position + size ? m_FileLength : position + size;
    const size_t wholeBlocks = limit > position ? (limit - position) / m_BlockSize : 0;
    if (wholeBlocks > 0)
    {
        const size_t bytes = wholeBlocks * m_BlockSize;
        m_Cacher->DirectRead(out, position, bytes);
        out += bytes;
        position += bytes;
        size -= bytes;
        MoveTo(position);
    }
    while (size > 0)
    {
        const size_t piece = size < m_BlockSize ? size : m_BlockSize;
        ReadSlow(out, piece);
        out += piece;
        size -= piece;
    }
}

void CacheStreamReader::Skip(size_t size)
{
    if ((size_t)(m_BlockEnd - m_Cursor) >= size)
        m_Cursor += size;
    else
        Seek(GetPosition() + size);
}

void CacheStreamReader::SetResourceImages(ResourceImage* const images[3])
{
    for (int i = 0; i < 3; ++i)
        m_Images[i] = images[i];
}

void CacheStreamReader::SetActiveResourceImage(int slot)
{
    m_ActiveImage = (slot >= 0 && slot < 3) ? m_Images[slot] : nullptr;
}

const UInt8* CacheStreamReader::ResolveResourceImageData(size_t offset, size_t size)
{
    if (!m_ActiveImage || !m_ActiveImage->GetData() || offset > m_ActiveImage->GetSize() ||
        size > m_ActiveImage->GetSize() - offset)
    {
        ErrorString("Resource image for '" + m_Cacher->GetPathName() + "' couldn't be loaded!");
        return nullptr;
    }
    return m_ActiveImage->GetData() + offset;
}

void CacheStreamReader::GetStreamingInfo(size_t offset, size_t size, StreamingInfo& out) const
{
    out.offset = offset;
    out.size = size;
    out.path = m_ActiveImage ? m_ActiveImage->GetPath() : std::string();
}
