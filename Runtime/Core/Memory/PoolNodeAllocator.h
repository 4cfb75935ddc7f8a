#pragma once
// Node containers (std::map, std::set, std::list) whose nodes come from one shared MemoryPool
// instead of the general allocator: a container of many small nodes costs one bubble per few
// hundred of them, and a freed node is reused at once. The pool is made on the first node,
// with that node's size; requests of another shape go to the memory manager under the pool's
// label.

#include <cstddef>
#include <optional>

#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Core/Memory/MemoryPool.h"

class SharedNodePool
{
public:
    SharedNodePool(const char* name, int bubbleSize, MemoryLabel label)
        : m_Name(name), m_BubbleSize(bubbleSize), m_Label(label)
    {
    }
    SharedNodePool(const SharedNodePool&) = delete;
    SharedNodePool& operator=(const SharedNodePool&) = delete;

    // The pool when a node of this size and alignment fits its blocks, else null.
    MemoryPool* PoolFor(size_t size, size_t alignment)
    {
        if (!m_Pool)
        {
            // Blocks follow each other in a bubble: each keeps the node's alignment.
            const size_t blockSize = (size + alignment - 1) / alignment * alignment;
            m_Pool.emplace(false, m_Name, (int)blockSize, m_BubbleSize, m_Label);
            m_Alignment = alignment;
        }
        return size <= (size_t)m_Pool->GetBlockSize() && alignment <= m_Alignment ? &*m_Pool : nullptr;
    }
    MemoryLabel GetLabel() const { return m_Label; }
    // Null until the first node.
    const MemoryPool* GetPool() const { return m_Pool ? &*m_Pool : nullptr; }

private:
    const char* m_Name;
    int m_BubbleSize;
    MemoryLabel m_Label;
    size_t m_Alignment = 0;
    std::optional<MemoryPool> m_Pool;
};

template <class T>
class PoolNodeAllocator
{
public:
    typedef T value_type;

    explicit PoolNodeAllocator(SharedNodePool* pool) : m_Pool(pool) {}
    template <class U>
    PoolNodeAllocator(const PoolNodeAllocator<U>& other) : m_Pool(other.GetSharedPool())
    {
    }

    T* allocate(size_t count)
    {
        if (count == 1)
        {
            if (MemoryPool* pool = m_Pool->PoolFor(sizeof(T), alignof(T)))
                return static_cast<T*>(pool->Allocate());
        }
        return static_cast<T*>(MallocWithLabel(count * sizeof(T), (int)(alignof(T) < 16 ? 16 : alignof(T)),
                                               m_Pool->GetLabel(), 0, "", __LINE__));
    }
    void deallocate(T* block, size_t count)
    {
        if (count == 1)
        {
            if (MemoryPool* pool = m_Pool->PoolFor(sizeof(T), alignof(T)))
            {
                pool->Deallocate(block);
                return;
            }
        }
        FreeWithLabel(block, m_Pool->GetLabel());
    }

    SharedNodePool* GetSharedPool() const { return m_Pool; }
    template <class U>
    bool operator==(const PoolNodeAllocator<U>& other) const
    {
        return m_Pool == other.GetSharedPool();
    }
    template <class U>
    bool operator!=(const PoolNodeAllocator<U>& other) const
    {
        return m_Pool != other.GetSharedPool();
    }

private:
    SharedNodePool* m_Pool;
};
