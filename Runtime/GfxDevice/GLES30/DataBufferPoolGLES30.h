#pragma once
// The process's buffers of every kind that are not held by a user: those the GPU may still read (in
// flight, for two frames after their last use) and those free to be handed out again, by kind and
// size. Idle free buffers are deleted by a collection every tenth frame.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"

class DataBufferPoolGLES30
{
public:
    DataBufferPoolGLES30() = default;
    // Drops what it holds without GL calls, as ForgetAll.
    ~DataBufferPoolGLES30();
    DataBufferPoolGLES30(const DataBufferPoolGLES30&) = delete;
    DataBufferPoolGLES30& operator=(const DataBufferPoolGLES30&) = delete;

    // A free buffer of the kind at least `size` bytes and under twice that, else a new one without
    // storage. A negative size is refused with a logged error (null).
    DataBufferGLES30* AcquireBuffer(int size, int kind);
    void ReleaseBuffer(DataBufferGLES30* buffer);
    // Once per frame, from the device's EndFrame.
    void AdvanceFrame();
    // After the context lost its objects: every held record is freed without a GL call.
    void ForgetAll();
    // When the device goes with its context still current: every held buffer's name is deleted.
    void DeleteAll();
    // A buffer a user still holds when its context is gone: its record is freed without a GL call.
    void ForgetBuffer(DataBufferGLES30* buffer);

    uint32_t GetFrame() const { return frame; }
    size_t GetInFlightCount() const { return inFlight.size(); }
    size_t GetFreeCount(int kind) const;

private:
    void RecycleFinished();
    void CollectGarbage();
    void InsertFree(DataBufferGLES30* buffer);
    std::multimap<int32_t, DataBufferGLES30*>* FreeMap(int kind);

    uint32_t frame = 0;
    std::vector<DataBufferGLES30*> inFlight;
    std::multimap<int32_t, DataBufferGLES30*> freeBuffers[kDataBufferKindCount];
};

// The one pool of the process, made on first use and kept to the end.
DataBufferPoolGLES30& GetDataBufferPoolGLES30();
