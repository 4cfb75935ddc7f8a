/*
 * Hands out memory for one-frame mesh and sprite renderers from two separate block pools, each
 * wrapped with a count of the blocks still in use. The static initialisation list creates and
 * destroys both pools, and a getter called earlier creates them on demand. The two global pool
 * pointers are the shared state and have no locking.
 */
#include "Runtime/Camera/IntermediateRendererPools.h"

#include "Runtime/Camera/MeshIntermediateRenderer.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Core/Startup/StaticInitList.h"

namespace
{
constexpr int kBubbleSize = 65536;
// A sprite one-frame renderer holds a sprite reference where the mesh one holds its mesh and
// submesh index: the same block size serves both.
constexpr int kSpriteIntermediateRendererSize = (int)sizeof(MeshIntermediateRenderer);

IntermediateRendererPool* g_MeshPool = nullptr;
IntermediateRendererPool* g_SpritePool = nullptr;

CORVA_REGISTER_STATIC_INIT(&CreateIntermediateRendererPools, &DestroyIntermediateRendererPools, 0);
} // namespace

IntermediateRendererPool::IntermediateRendererPool(const char* name, int blockSize)
    : m_Pool(NewObjectWithLabel<MemoryPool>(kMemPoolAlloc, true, name, blockSize, kBubbleSize, kMemPoolAlloc))
{
}

IntermediateRendererPool::~IntermediateRendererPool()
{
    DeleteObjectWithLabel(m_Pool, kMemPoolAlloc);
}

void* IntermediateRendererPool::Allocate(size_t size)
{
    void* block = m_Pool->Allocate(size);
    // A failed allocation is not counted, so the count matches the blocks Deallocate is due to
    // take back.
    if (block)
        ++m_LiveBlocks;
    return block;
}

void IntermediateRendererPool::Deallocate(void* block)
{
    // Null was never counted by Allocate, so it must leave the count alone.
    if (!block)
        return;
    m_Pool->Deallocate(block);
    --m_LiveBlocks;
}

void CreateIntermediateRendererPools()
{
    // Each pool is tested on its own, so a second call, such as start-up after an early getter,
    // keeps existing pools and their blocks.
    if (!g_MeshPool)
        g_MeshPool = NewObjectWithLabel<IntermediateRendererPool>(kMemPoolAlloc, "MeshIntermediateRenderer",
                                                                  (int)sizeof(MeshIntermediateRenderer));
    if (!g_SpritePool)
        g_SpritePool = NewObjectWithLabel<IntermediateRendererPool>(kMemPoolAlloc, "SpriteIntermediateRenderer",
                                                                    kSpriteIntermediateRendererSize);
}

void DestroyIntermediateRendererPools()
{
    DeleteObjectWithLabel(g_MeshPool, kMemPoolAlloc);
    DeleteObjectWithLabel(g_SpritePool, kMemPoolAlloc);
    // Cleared so that a later create or getter builds new pools instead of using deleted ones.
    g_MeshPool = nullptr;
    g_SpritePool = nullptr;
}

IntermediateRendererPool& GetMeshIntermediateRendererPool()
{
    if (!g_MeshPool)
        CreateIntermediateRendererPools();
    return *g_MeshPool;
}

IntermediateRendererPool& GetSpriteIntermediateRendererPool()
{
    if (!g_SpritePool)
        CreateIntermediateRendererPools();
    return *g_SpritePool;
}
