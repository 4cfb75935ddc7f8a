#pragma once
// The read cursor of the binary read transfer. It keeps one block of its cacher locked and
// moves a pointer through it: reading a value is a bounds comparison and a copy, and only a
// value that crosses the end of the block takes the slow path. Reads are confined to the
// range given to Init; a read outside it is reported once ("corrupted" file) and yields zeros.

#include <cstddef>
#include <cstring>
#include <string>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialize/Streams/CacheReaderBase.h"

class ResourceImage;

struct StreamingInfo
{
    size_t offset = 0;
    size_t size = 0;
    std::string path;
};

class CacheStreamReader
{
public:
    CacheStreamReader() = default;
    CacheStreamReader(const CacheStreamReader&) = delete;
    CacheStreamReader& operator=(const CacheStreamReader&) = delete;

    void Init(CacheReaderBase& cacher, size_t start, size_t length);
    void Seek(size_t position);
    // Checks the final position, unlocks the block and returns the position.
    size_t End();

    template <class T>
    void Read(T& value)
    {
        // Compared as a distance: the cursor is null while an empty range has no block.
        if ((size_t)(m_BlockEnd - m_Cursor) >= sizeof(T))
        {
            memcpy(&value, m_Cursor, sizeof(T));
            m_Cursor += sizeof(T);
        }
        else
            ReadSlow(&value, sizeof(T));
    }
    UInt8 Read8() { UInt8 v; Read(v); return v; }
    UInt16 Read16() { UInt16 v; Read(v); return v; }
    UInt32 Read32() { UInt32 v; Read(v); return v; }

    // The next size bytes where they lie whole in the current block, moving the cursor past them;
    // null (cursor unmoved) when they do not. The bytes stay valid only until the cursor leaves
    // the block, so they are used before the next read, seek or alignment.
    const UInt8* ReadInPlace(size_t size)
    {
        if ((size_t)(m_BlockEnd - m_Cursor) < size)
            return nullptr;
        const UInt8* bytes = m_Cursor;
        m_Cursor += size;
        return bytes;
    }
    // Up to one block.
    void ReadSlow(void* destination, size_t size);
    // Any size; whole blocks are copied straight from the cacher.
    void ReadDirect(void* destination, size_t size);
    void Skip(size_t size);
    // To the next multiple of 4 of the absolute position (block sizes are multiples of 4).
    void Align()
    {
        const size_t offset = (size_t)(m_Cursor - m_BlockStart);
        const size_t aligned = (offset + 3) & ~(size_t)3;
        if (aligned <= (size_t)(m_BlockEnd - m_BlockStart))
            m_Cursor = m_BlockStart + aligned;
        else
            Seek(m_BlockIndex * m_BlockSize + aligned);
    }

    size_t GetPosition() const { return (size_t)(m_Cursor - m_BlockStart) + m_BlockIndex * m_BlockSize; }
    size_t GetMaximumPosition() const { return m_Maximum; }
    // Bytes left before the end of the range (0 once out of bounds).
    size_t GetRemaining() const
    {
        const size_t position = GetPosition();
        return (m_OutOfBounds || position >= m_Maximum) ? 0 : m_Maximum - position;
    }
    bool IsOutOfBounds() const { return m_OutOfBounds; }
    // Marks the stream as failed, as a failed position check does (used for refused fields).
    void MarkFailed() { m_OutOfBounds = true; }
    CacheReaderBase* GetCacher() const { return m_Cacher; }

    void SetResourceImages(ResourceImage* const images[3]);
    // The next array, string or string-vector read takes the resource-image form.
    void SetActiveResourceImage(int slot);
    bool HasActiveResourceImage() const { return m_ActiveImage != nullptr; }
    void ClearActiveResourceImage() { m_ActiveImage = nullptr; }
    const UInt8* ResolveResourceImageData(size_t offset, size_t size);
    void GetStreamingInfo(size_t offset, size_t size, StreamingInfo& out) const;

private:
    bool CheckPosition(size_t position, size_t size);
    // Seek without the position check, for callers that made it already.
    void MoveTo(size_t position);
    void LockBlock(size_t index);
    void UnlockBlock();

    UInt8* m_Cursor = nullptr;
    UInt8* m_BlockStart = nullptr;
    UInt8* m_BlockEnd = nullptr;
    CacheReaderBase* m_Cacher = nullptr;
    size_t m_BlockIndex = 0;
    bool m_HasBlock = false;
    size_t m_BlockSize = 0;
    // The source's length, taken at Init: one cursor reads one range of an unchanging source.
    size_t m_FileLength = 0;
    size_t m_Minimum = 0;
    size_t m_Maximum = 0;
    bool m_OutOfBounds = false;
    ResourceImage* m_ActiveImage = nullptr;
    ResourceImage* m_Images[3] = {nullptr, nullptr, nullptr};
};

// The paths below talk to the cacher only through its virtual interface and are inline, so that
// engine classes of the core library, compiled against this header, read and write without
// linking the serialization library.

inline void CacheStreamReader::LockBlock(size_t index)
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

inline void CacheStreamReader::UnlockBlock()
{
    if (m_HasBlock)
        m_Cacher->UnlockCacheBlock(m_BlockIndex);
    m_HasBlock = false;
}

inline bool CacheStreamReader::CheckPosition(size_t position, size_t size)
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

inline void CacheStreamReader::Seek(size_t position)
{
    if (CheckPosition(position, 0))
        MoveTo(position);
}

inline void CacheStreamReader::MoveTo(size_t position)
{
    const size_t index = position / m_BlockSize;
    if (!m_HasBlock || index != m_BlockIndex)
    {
        UnlockBlock();
        LockBlock(index);
    }
    m_Cursor = m_BlockStart + (position - m_BlockIndex * m_BlockSize);
}

inline void CacheStreamReader::ReadSlow(void* destination, size_t size)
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

inline void CacheStreamReader::ReadDirect(void* destination, size_t size)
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

inline void CacheStreamReader::Skip(size_t size)
{
    if ((size_t)(m_BlockEnd - m_Cursor) >= size)
        m_Cursor += size;
    else
        Seek(GetPosition() + size);
}
