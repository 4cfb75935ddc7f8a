/*
 * Binds the read cursor to one range of a cacher, releases it again, and looks up data in the
 * resource image selected for the next read. Init comes before any read, and End gives back the
 * block it locked.
 */
#include "Runtime/Serialize/Streams/CacheStreamReader.h"

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialize/Streams/CacheReaderBase.h"
#include "Runtime/Serialize/Streams/ResourceImage.h"

void CacheStreamReader::Init(CacheReaderBase& cacher, size_t start, size_t length)
{
    m_Cacher = &cacher;
    m_BlockSize = cacher.GetCacheSize();
    m_FileLength = cacher.GetFileLength();
    m_Minimum = start;
    m_Maximum = start + length;
    m_OutOfBounds = false;
    // Locking clips the block to m_Maximum, so the range has to be set first.
    LockBlock(start / m_BlockSize);
    // Seek leaves the cursor alone when its check fails, so it needs a valid place beforehand.
    m_Cursor = m_BlockStart;
    Seek(start);
}

size_t CacheStreamReader::End()
{
    const size_t position = GetPosition();
    CheckPosition(position, 0);
    UnlockBlock();
    return position;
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
    // Testing offset first keeps the subtraction from wrapping: in an image of 100 bytes, offset
    // 90 with size 20 fails as 20 > 10.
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
