#pragma once
// The reference-counted base of objects that threads share by reference (property sheets and GPU
// programs): the count starts at 1 and changes atomically with a full barrier; the last release
// destroys the object.

#include <atomic>
#include <cstddef>

#include "Runtime/Core/Memory/MemoryLabels.h"

namespace Lumacrest
{
class ThreadSharedObject
{
public:
    ThreadSharedObject() = default;
    ThreadSharedObject(const ThreadSharedObject&) : m_RefCount(1) {}
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }
    // At zero: the destructor runs and the memory is freed with the label the object was made under.
    void Release(MemoryLabel label);
    // At zero: the deleting destructor (the class's own operators, shader label).
    void Release();
    int GetRefCount() const { return m_RefCount.load(std::memory_order_seq_cst); }

    static void* operator new(size_t size);
    static void operator delete(void* block);

protected:
    virtual ~ThreadSharedObject() = default;

private:
    std::atomic<int> m_RefCount{1};
};
} // namespace Lumacrest
