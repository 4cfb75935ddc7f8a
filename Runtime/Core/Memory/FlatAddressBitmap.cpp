#include "Runtime/Core/Memory/FlatAddressBitmap.h"

#include <sys/mman.h>

// The thread sanitizer admits mappings only inside its application ranges, which are smaller
// than the table, and ends the process on any other: there the directory layout serves.
#if defined(__SANITIZE_THREAD__)
#define CORVA_FLAT_MARKS_UNAVAILABLE 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define CORVA_FLAT_MARKS_UNAVAILABLE 1
#endif
#endif

bool FlatAddressBitmap::Reserve()
{
    if (m_Marks)
        return true;
#ifdef CORVA_FLAT_MARKS_UNAVAILABLE
    return false;
#else
    static_assert(sizeof(std::atomic<uint8_t>) == 1);
    // Writable, so that setting a mark needs no test of whether its page is; no commit charge
    // where the system honours MAP_NORESERVE. A system that charges every writable page up
    // front refuses it, and the caller keeps its directory map.
    void* reserved = mmap(nullptr, kTableBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                          -1, 0);
    if (reserved == MAP_FAILED)
        return false;
    // Huge pages would back 2 MB of marks for one block; a core dump has no use for the marks.
    madvise(reserved, kTableBytes, MADV_NOHUGEPAGE);
    madvise(reserved, kTableBytes, MADV_DONTDUMP);
    m_Marks = static_cast<std::atomic<uint8_t>*>(reserved);
    return true;
#endif
}

void FlatAddressBitmap::Release()
{
    if (!m_Marks)
        return;
    munmap(m_Marks, kTableBytes);
    m_Marks = nullptr;
}

bool FlatAddressBitmap::SetSlow(const void* address)
{
    const uintptr_t granule = GranuleOf(address);
    return IsMarkable(granule) && AddressBitmap::SetMarkSlow(m_Marks[granule]);
}

bool FlatAddressBitmap::TakeSlow(const void* address)
{
    const uintptr_t granule = GranuleOf(address);
    if (!IsMarkable(granule))
        return false;
    AddressBitmap::TakeMarkSlow(m_Marks[granule]);
    return true;
}
