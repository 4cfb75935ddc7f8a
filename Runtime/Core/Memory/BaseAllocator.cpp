#include "Runtime/Core/Memory/BaseAllocator.h"

#include <atomic>

namespace
{
// Identifiers 0..16 are kept for labels' own use; the first allocator gets 17.
std::atomic<int> g_NextAllocatorIdentifier{16};
} // namespace

BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name), m_Identifier(g_NextAllocatorIdentifier.fetch_add(1, std::memory_order_relaxed) + 1)
{
}
