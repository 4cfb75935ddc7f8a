/*
 * Drops references to shared objects; the thread whose release takes the count from 1 to 0
 * destroys the object and gives its memory back.
 */
#include "Runtime/Shaders/Lumacrest/ThreadSharedObject.h"

#include "Runtime/Core/Memory/LabelledNew.h"

namespace Lumacrest
{
void ThreadSharedObject::Release(MemoryLabel label)
{
    // fetch_sub returns the count before the subtraction, so 1 marks the last reference.
    if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) != 1)
        return;
    this->~ThreadSharedObject();
    FreeWithLabel(this, label);
}

void ThreadSharedObject::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) != 1)
        return;
    delete this;
}

void* ThreadSharedObject::operator new(size_t size)
{
    return MallocWithLabel(size, 16, kMemShader, 0, __FILE__, __LINE__);
}

void ThreadSharedObject::operator delete(void* block) { FreeWithLabel(block, kMemShader); }
} // namespace Lumacrest
