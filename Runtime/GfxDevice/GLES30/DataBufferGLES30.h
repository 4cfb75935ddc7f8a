#pragma once
// One GL ES 3.0 buffer object the device streams through. Users take it from the pool and give it back
// with Release; they never delete it, because the GPU may still be reading it.

#include <cstdint>

class DataBufferPoolGLES30;

// The kind fixes the binding target and the usage hint (see DataBufferKindTargetGLES30).
enum DataBufferKind
{
    kDataBufferStaticVertex = 0,
    kDataBufferDynamicVertex = 1,
    kDataBufferTransformFeedback = 2,
    kDataBufferStaticIndex = 3,
    kDataBufferDynamicIndex = 4,
    kDataBufferStaticUniform = 5,
    kDataBufferDynamicUniform = 6,
    kDataBufferKindCount = 7
};

class DataBufferGLES30
{
public:
    // Generates the GL name; no storage until the first upload, reservation, range upload or mapping.
    DataBufferGLES30(DataBufferPoolGLES30& pool, int size, int kind);

    void Upload(int size, const void* data);
    void Reserve(int size) { Upload(size, nullptr); }
    void EnsureCapacity(int size);
    void RecordAllocation(int size);
    void UploadRange(int offset, int size, const void* data);
    void* MapRange(int offset, int size, unsigned accessBits);
    void FlushMappedRange(int offset, int size);
    void Unmap();
    void MarkWritten();
    void MarkUsed();
    bool IsInFlight() const;
    void Release();
    // Deletes the GL name (and its memory record) when there is one.
    void DeleteName();
    // Drops the name without a GL call: the context that owned it is gone.
    void ForgetName();

    uint32_t GetName() const { return name; }
    int GetSize() const { return size; }
    int GetKind() const { return kind; }
    unsigned GetTarget() const { return target; }
    unsigned GetUsage() const { return usage; }
    bool IsAllocated() const { return allocated != 0; }
    uint32_t GetAllocationFrame() const { return allocationFrame; }
    uint32_t GetWriteFrame() const { return writeFrame; }
    uint32_t GetUseFrame() const { return useFrame; }

private:
    void Bind() const;
    void Unbind() const;
    const void* MemoryKey() const;

    DataBufferPoolGLES30* pool;
    uint32_t name = 0;
    int32_t size;
    int kind;
    unsigned target;
    unsigned usage;
    uint8_t allocated = 0;
    uint32_t allocationFrame = 0;
    uint32_t writeFrame = 0;
    uint32_t useFrame = 0;
};

// The target and usage hint of a kind; a kind outside the table prints both console errors and gets
// GL_COPY_WRITE_BUFFER with GL_DYNAMIC_DRAW.
void DataBufferKindTargetGLES30(int kind, unsigned& target, unsigned& usage);
