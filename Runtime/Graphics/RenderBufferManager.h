#pragma once
// The temporary render-texture pool: render textures for use within a frame, taken back for reuse by a
// later request with exactly the same description, and destroyed once nobody asked for them for a
// while. One pool serves the engine.

#include <cstdint>
#include <functional>
#include <set>

#include "Runtime/Core/Memory/PoolNodeAllocator.h"

class RenderTexture;

class RenderBufferManager
{
public:
    // Request flags.
    enum
    {
        kCubeMap = 1,
        kDiscardHint = 2,
        kDepthOption = 4,
    };
    // Read/write modes.
    enum
    {
        kReadWriteDefault = 0,
        kReadWriteLinear = 1,
        kReadWriteSRGB = 2,
    };

    RenderBufferManager();
    ~RenderBufferManager();
    RenderBufferManager(const RenderBufferManager&) = delete;
    RenderBufferManager& operator=(const RenderBufferManager&) = delete;

    // A width or height of 0 asks for the current camera's pixel size, -n for 1/n of it; null without a
    // current camera, for a cube of a bad size and for a sample count other than 1, 2, 4 or 8.
    RenderTexture* GetTempBuffer(int width, int height, int depthFormat, int colorFormat, uint32_t flags,
                                 int readWriteMode, int antiAliasing);
    void ReleaseTempBuffer(RenderTexture* texture);
    // Destroys the textures given back more than maximumAge collections ago.
    void GarbageCollect(int maximumAge);
    // Destroys every texture of the pool, taken or free.
    void Cleanup();

    int GetCreatedCount() const { return m_CreatedCount; }
    int GetFrameCounter() const { return m_FrameCounter; }
    int GetFreeCount() const;
    int GetTakenCount() const { return (int)m_Taken.size(); }

private:
    // A texture given back: the list links, the collection counter when it came back, its instance ID.
    struct FreeEntry
    {
        FreeEntry* prev;
        FreeEntry* next;
        int frame;
        int textureID;
    };
    void Unlink(FreeEntry* entry);

    FreeEntry m_FreeHead;
    SharedNodePool m_TakenNodes{"RenderBufferManager taken set", 4096, kMemPoolAlloc};
    std::set<int, std::less<int>, PoolNodeAllocator<int>> m_Taken{std::less<int>(),
                                                                  PoolNodeAllocator<int>(&m_TakenNodes)};
    int m_CreatedCount = 0;
    int m_FrameCounter = 0;
};

// The engine's pool; made at the engine's start, deleted at its shutdown.
RenderBufferManager& GetRenderBufferManager();
RenderBufferManager* GetRenderBufferManagerPtr();
void CreateRenderBufferManager();
void DeleteRenderBufferManager();
