#include "Runtime/Core/Memory/MemoryPool.h"

#include <cstring>
#include <new>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/AddressSanitizerPoison.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/StaticInitList.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
// Blocks need not be pointer-aligned (12-byte blocks are common): links are copied bytewise.
// Free blocks are poisoned under AddressSanitizer, so the pool lifts the poison from the link
// for the moment it touches it.
void* ReadLink(const void* block)
{
    void* next;
    UnpoisonPoolMemory(block, sizeof(next));
    memcpy(&next, block, sizeof(next));
    PoisonPoolMemory(block, sizeof(next));
    return next;
}

void WriteLink(void* block, void* next)
{
    UnpoisonPoolMemory(block, sizeof(next));
    memcpy(block, &next, sizeof(next));
    PoisonPoolMemory(block, sizeof(next));
}
} // namespace

MemoryPool::MemoryPool(bool, const char*, int blockSize, int bubbleSize, MemoryLabel label)
    : m_BlockSize(blockSize < kMinBlockSize ? kMinBlockSize : blockSize),
      m_BubbleSize(bubbleSize),
      m_BlocksPerBubble((int)((unsigned)bubbleSize / (unsigned)m_BlockSize)),
      m_Bubbles(label),
      m_Label(label)
{
}

MemoryPool::~MemoryPool()
{
    DeallocateAll();
}

void MemoryPool::AllocNewBubble()
{
    // A bubble without one whole block would hand out memory past its end.
    if (m_BlocksPerBubble <= 0)
        return;
    char* bubble = static_cast<char*>(MallocWithLabel((size_t)m_BubbleSize, 16, m_Label, 0, "", __LINE__));
    if (!bubble)
    {
        ErrorString("out of memory!");
        return;
    }
    m_Bubbles.push_back(bubble);
    // Nothing of a new bubble is handed out yet.
    PoisonPoolMemory(bubble, (size_t)m_BubbleSize);
    for (int i = 0; i < m_BlocksPerBubble - 1; ++i)
        WriteLink(bubble + (size_t)i * (size_t)m_BlockSize, bubble + (size_t)(i + 1) * (size_t)m_BlockSize);
    WriteLink(bubble + (size_t)(m_BlocksPerBubble - 1) * (size_t)m_BlockSize, m_HeadOfFreeList);
    m_HeadOfFreeList = bubble;
}

void* MemoryPool::Allocate(size_t size)
{
    if (size > (size_t)m_BlockSize)
    {
        ErrorString(FormatString("requested larger amount than block size! requested: %d, blocksize: %d", (int)size,
                                 m_BlockSize));
        return nullptr;
    }
    if (!m_HeadOfFreeList)
        AllocNewBubble();
    void* block = m_HeadOfFreeList;
    if (block)
    {
        m_HeadOfFreeList = ReadLink(block);
        UnpoisonPoolMemory(block, (size_t)m_BlockSize);
    }
    return block;
}

void MemoryPool::Deallocate(void* block)
{
    if (!block)
        return;
    // Poisoned whole: a later use of the freed block is reported.
    PoisonPoolMemory(block, (size_t)m_BlockSize);
    WriteLink(block, m_HeadOfFreeList);
    m_HeadOfFreeList = block;
}

void MemoryPool::DeallocateAll()
{
    for (void* bubble : m_Bubbles)
    {
        // The allocator underneath may hand the memory out again.
        UnpoisonPoolMemory(bubble, (size_t)m_BubbleSize);
        FreeWithLabel(bubble, m_Label);
    }
    m_Bubbles.clear();
    m_HeadOfFreeList = nullptr;
}

namespace
{
dynamic_array<MemoryPool*>* g_MemoryPools = nullptr;
} // namespace

void CreateMemoryPoolRegistry()
{
    if (g_MemoryPools)
        return;
    void* memory = MallocWithLabel(sizeof(dynamic_array<MemoryPool*>), 16, kMemPoolAlloc, 0, "", __LINE__);
    g_MemoryPools = new (memory) dynamic_array<MemoryPool*>(kMemPoolAlloc);
}

void DestroyMemoryPoolRegistry()
{
    if (!g_MemoryPools)
        return;
    for (MemoryPool* pool : *g_MemoryPools)
    {
        pool->~MemoryPool();
        FreeWithLabel(pool, kMemPoolAlloc);
    }
    g_MemoryPools->~dynamic_array<MemoryPool*>();
    FreeWithLabel(g_MemoryPools, kMemPoolAlloc);
    g_MemoryPools = nullptr;
}

void RegisterMemoryPool(MemoryPool* pool)
{
    // A pool registered before the runtime start creates the list itself.
    if (!g_MemoryPools)
        CreateMemoryPoolRegistry();
    g_MemoryPools->push_back(pool);
}

size_t GetRegisteredMemoryPoolCount()
{
    return g_MemoryPools ? g_MemoryPools->size() : 0;
}

CORVA_REGISTER_STATIC_INIT(CreateMemoryPoolRegistry, DestroyMemoryPoolRegistry, 0);
