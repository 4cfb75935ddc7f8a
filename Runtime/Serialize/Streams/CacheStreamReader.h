#pragma once
// The read cursor of the binary read transfer. It keeps one block of its cacher locked and
// moves a pointer through it: reading a value is a bounds comparison and a copy, and only a
// value that crosses the end of the block takes the slow path. Reads are confined to the
// range given to Init; a read outside it is reported once ("corrupted" file) and yields zeros.

#include <cstddef>
#include <cstring>
#include <string>

#include "Runtime/Core/BaseTypes.h"

class CacheReaderBase;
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
