/*
 * Starts the write cursor on a locked block 0 and finally passes the end position to the writer;
 * Init must precede every write, which needs the block's bounds and size.
 */
#include "Runtime/Serialize/Streams/CacheStreamWriter.h"

#include "Runtime/Serialize/Streams/CacheReaderBase.h"

void CacheStreamWriter::Init(CacheWriterBase& writer)
{
    m_Writer = &writer;
    m_BlockSize = writer.GetCacheSize();
    m_BlockIndex = 0;
    writer.LockCacheBlock(0, &m_BlockStart, &m_BlockEnd);
    m_HasBlock = true;
    m_Cursor = m_BlockStart;
}

bool CacheStreamWriter::Finish()
{
    const size_t position = GetPosition();
    if (m_HasBlock)
        m_Writer->UnlockCacheBlock(m_BlockIndex);
    m_HasBlock = false;
    return m_Writer->CompleteWriting(position);
}

