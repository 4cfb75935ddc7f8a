#pragma once
// An allocator for the creators' tests: the engine heap under the Animation label, counting the
// blocks it holds, refusing the allocation numbered refuseAt (0 = the first) when asked, and
// checking each block's alignment.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "Runtime/Animator/Tarvolo/Memory.h"

namespace tarvolo
{
namespace testdata
{
class CountingAllocator : public memory::Allocator
{
public:
    explicit CountingAllocator(long refuseAt = -1) : m_RefuseAt(refuseAt) {}
    ~CountingAllocator() { EXPECT_TRUE(m_Live.empty()) << m_Live.size() << " blocks left"; }

    void* Allocate(size_t size, size_t alignment) override
    {
        if (m_Count++ == m_RefuseAt)
            return nullptr;
        void* block = m_Heap.Allocate(size, alignment);
        EXPECT_EQ((uintptr_t)block % alignment, 0u) << "alignment " << alignment;
        m_Live.insert(block);
        m_Alignments.insert(alignment);
        return block;
    }
    void Deallocate(void* block) override
    {
        if (!block)
            return;
        EXPECT_EQ(m_Live.erase(block), 1u) << "a block not from this allocator";
        m_Heap.Deallocate(block);
    }

    size_t Live() const { return m_Live.size(); }
    long Allocations() const { return m_Count; }

private:
    memory::TarvoloAllocator m_Heap{kMemAnimation};
    long m_RefuseAt;
    long m_Count = 0;
    std::set<void*> m_Live;
    std::set<size_t> m_Alignments;
};
} // namespace testdata
} // namespace tarvolo
