/*
 * Add fills the newest chunk and links one of twice the size once it is full; ToArray walks the
 * chain from the first chunk and copies the used part of each into one array.
 */
#include "Runtime/Core/Math/ChunkedIntList.h"

#include <cstring>

#include "Runtime/Core/Memory/LabelledNew.h"

ChunkedIntList::~ChunkedIntList()
{
    Clear();
}

void ChunkedIntList::Add(int32_t value)
{
    if (m_Last == nullptr || m_Last->used == m_Last->capacity)
    {
        // The first chunk holds 4096 / 4 = 1024 values, the second 2048, the third 4096.
        const uint32_t bytes = m_Last ? m_Last->capacity * uint32_t(sizeof(int32_t)) * 2 : kFirstChunkBytes;
        Chunk* chunk = static_cast<Chunk*>(
            MallocWithLabel(sizeof(Chunk) + bytes, 16, kMemDynamicArray, 0, __FILE__, __LINE__));
        chunk->next = nullptr;
        chunk->capacity = bytes / uint32_t(sizeof(int32_t));
        chunk->used = 0;
        if (m_Last)
            m_Last->next = chunk;
        else
            m_First = chunk;
        m_Last = chunk;
    }
    m_Last->Values()[m_Last->used++] = value;
    ++m_Size;
}

void ChunkedIntList::ToArray(dynamic_array<int32_t>& out) const
{
    out.clear();
    if (m_Size == 0)
        return;
    // No need to initialise: the used counts of the chunks add up to m_Size, so the copies fill
    // every element.
    out.resize_uninitialized(m_Size);
    int32_t* cursor = out.data();
    for (const Chunk* chunk = m_First; chunk; chunk = chunk->next)
    {
        memcpy(cursor, chunk->Values(), chunk->used * sizeof(int32_t));
        cursor += chunk->used;
    }
}

void ChunkedIntList::Clear()
{
    for (Chunk* chunk = m_First; chunk;)
    {
        // Read the link before freeing the chunk that holds it.
        Chunk* next = chunk->next;
        FreeWithLabel(chunk, kMemDynamicArray);
        chunk = next;
    }
    m_First = m_Last = nullptr;
    m_Size = 0;
}
