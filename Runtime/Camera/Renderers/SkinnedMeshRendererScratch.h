#pragma once
// Bone matrices a bounds or bake computation needs for a moment: on the stack for up to 31
// bones, in a temporary heap block above that.

#include <new>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Memory/MemoryManager.h"

class BoneMatrixScratch
{
public:
    static constexpr int kStackBones = 31;

    explicit BoneMatrixScratch(int count)
    {
        if (count > kStackBones)
            m_Heap = static_cast<Matrix4x4f*>(
                MallocWithLabel(sizeof(Matrix4x4f) * size_t(count), 16, kMemTempAlloc, 0, __FILE__, __LINE__));
    }
    ~BoneMatrixScratch()
    {
        if (m_Heap)
            FreeWithLabel(m_Heap, kMemTempAlloc);
    }
    BoneMatrixScratch(const BoneMatrixScratch&) = delete;
    BoneMatrixScratch& operator=(const BoneMatrixScratch&) = delete;

    Matrix4x4f* Get() { return m_Heap ? m_Heap : m_Stack; }

private:
    alignas(16) Matrix4x4f m_Stack[kStackBones];
    Matrix4x4f* m_Heap = nullptr;
};
