#pragma once
// The fixed-size block pools one-frame renderers come from ("MeshIntermediateRenderer" and
// "SpriteIntermediateRenderer", 65,536-byte bubbles): many are made every frame, so they skip the
// general allocator. Created at start-up and destroyed at cleanup; main thread only.

#include <cstddef>

class MemoryPool;

class IntermediateRendererPool
{
public:
    IntermediateRendererPool(const char* name, int blockSize);
    ~IntermediateRendererPool();
    IntermediateRendererPool(const IntermediateRendererPool&) = delete;
    IntermediateRendererPool& operator=(const IntermediateRendererPool&) = delete;

    void* Allocate(size_t size);
    void Deallocate(void* block);
    // Blocks handed out and not yet given back.
    int GetLiveBlockCount() const { return m_LiveBlocks; }
    const MemoryPool& GetPool() const { return *m_Pool; }

private:
    MemoryPool* m_Pool;
    int m_LiveBlocks = 0;
};

IntermediateRendererPool& GetMeshIntermediateRendererPool();
IntermediateRendererPool& GetSpriteIntermediateRendererPool();
// The start-up and cleanup steps of the static initialisation list (also for tests).
void CreateIntermediateRendererPools();
void DestroyIntermediateRendererPools();
