/*
 * Wraps one GL buffer object whose storage is created late: the constructor takes only a name, and
 * the first upload, range write or mapping allocates the bytes. The buffer's kind fixes the target
 * and usage hint that its operations then use, each binding the buffer and leaving the target at
 * 0. Allocations are recorded with the memory tracker under a key made from the name, and the
 * pool's frame number stamps allocations, writes and uses. Mapping goes through optional extension
 * rows, so it can be unavailable.
 */
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"

#include <GLES3/gl3.h>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/GfxMemoryTracker.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES30/DataBufferPoolGLES30.h"

namespace
{
struct KindTarget
{
    GLenum target;
    GLenum usage;
};

// Indexed by buffer kind, so the rows must stay in the order of the kind constants.
constexpr KindTarget kKindTargets[kDataBufferKindCount] = {
    {GL_ARRAY_BUFFER, GL_STATIC_DRAW},
    {GL_ARRAY_BUFFER, GL_DYNAMIC_DRAW},
    {GL_TRANSFORM_FEEDBACK_BUFFER, GL_STATIC_COPY},
    {GL_ELEMENT_ARRAY_BUFFER, GL_STATIC_DRAW},
    {GL_ELEMENT_ARRAY_BUFFER, GL_DYNAMIC_DRAW},
    {GL_UNIFORM_BUFFER, GL_STATIC_DRAW},
    {GL_UNIFORM_BUFFER, GL_DYNAMIC_DRAW},
};

// The memory record's key: the name with the top two bits set, apart from every other GL object kind.
constexpr uintptr_t kMemoryKeyBits = 0xC0000000u;

using MapBufferRangeProc = void*(GL_APIENTRY*)(GLenum, GLintptr, GLsizeiptr, GLbitfield);
using FlushMappedBufferRangeProc = void(GL_APIENTRY*)(GLenum, GLintptr, GLsizeiptr);
using UnmapBufferProc = GLboolean(GL_APIENTRY*)(GLenum);

// Gives null both without an active table and for an empty row, so callers have one test to make.
GLProc ExtensionRow(int row)
{
    return g_ActiveGLExtensionEntryPoints != nullptr ? g_ActiveGLExtensionEntryPoints->rows[row] : nullptr;
}
} // namespace

// An unknown kind is logged and still gets a usable pair, the copy-write target with dynamic
// usage, so both outputs are set on every path.
void DataBufferKindTargetGLES30(int kind, unsigned& target, unsigned& usage)
{
    if (kind >= 0 && kind < kDataBufferKindCount)
    {
        target = kKindTargets[kind].target;
        usage = kKindTargets[kind].usage;
        return;
    }
    PrintfToConsole("ERROR: Invalid DataBufferGLES30 binding: %d\n", kind);
    PrintfToConsole("ERROR: Invalid DataBufferGLES30 usage: %d\n", kind);
    target = GL_COPY_WRITE_BUFFER;
    usage = GL_DYNAMIC_DRAW;
}

DataBufferGLES30::DataBufferGLES30(DataBufferPoolGLES30& owner, int requestedSize, int bufferKind)
    : pool(&owner), size(requestedSize), kind(bufferKind)
{
    GL().GenBuffers(1, &name);
    DataBufferKindTargetGLES30(kind, target, usage);
}

void DataBufferGLES30::Bind() const
{
    GL().BindBuffer(target, name);
}

void DataBufferGLES30::Unbind() const
{
    // Binds 0 and does not bring back an earlier binding. For index buffers the binding belongs to
    // the current vertex array, so that array is changed too.
    GL().BindBuffer(target, 0);
}

const void* DataBufferGLES30::MemoryKey() const
{
    // Name 5 gives 0xC0000005.
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(name) | kMemoryKeyBits);
}

void DataBufferGLES30::Upload(int newSize, const void* data)
{
    Bind();
    // Replaces the whole store. Null data allocates it with undefined contents.
    GL().BufferData(target, newSize, data, usage);
    Unbind();
    RecordAllocation(newSize);
}

void DataBufferGLES30::EnsureCapacity(int wanted)
{
    // Never shrinks an allocated buffer: at size 100, a request for 60 does nothing, while 200
    // makes a new store and loses the old contents.
    if (!allocated || size < wanted)
        Upload(wanted, nullptr);
}

void DataBufferGLES30::RecordAllocation(int newSize)
{
    size = newSize;
    allocationFrame = pool->GetFrame();
    allocated = 1;
    // The old record goes first, because a regrown buffer keeps its name and therefore its key.
    UnregisterGfxMemoryAllocation(MemoryKey());
    RegisterGfxMemoryAllocation(MemoryKey(), size, this, __FILE__, __LINE__);
}

void DataBufferGLES30::UploadRange(int offset, int rangeSize, const void* data)
{
    if (!allocated)
    {
        // A write covering the whole buffer allocates and fills it in one call. A partial one
        // needs the full store first, since BufferSubData cannot create it.
        if (offset == 0 && rangeSize == size)
        {
            Upload(rangeSize, data);
            return;
        }
        Upload(size, nullptr);
    }
    Bind();
    GL().BufferSubData(target, offset, rangeSize, data);
    Unbind();
    writeFrame = pool->GetFrame();
}

void* DataBufferGLES30::MapRange(int offset, int rangeSize, unsigned accessBits)
{
    if (!allocated)
        Upload(size, nullptr);
    auto map = reinterpret_cast<MapBufferRangeProc>(ExtensionRow(kGLMapBufferRange));
    if (map == nullptr)
        return nullptr;
    Bind();
    void* pointer = map(target, offset, rangeSize, accessBits);
    // The mapping belongs to the buffer object and not to the binding, so the pointer stays valid
    // after this.
    Unbind();
    return pointer;
}

// GL counts the offset from the start of the mapped range: after mapping at 256, the first mapped
// byte is offset 0.
void DataBufferGLES30::FlushMappedRange(int offset, int rangeSize)
{
    auto flush = reinterpret_cast<FlushMappedBufferRangeProc>(ExtensionRow(kGLFlushMappedBufferRange));
    if (flush == nullptr)
        return;
    Bind();
    flush(target, offset, rangeSize);
    Unbind();
}

void DataBufferGLES30::Unmap()
{
    auto unmap = reinterpret_cast<UnmapBufferProc>(ExtensionRow(kGLUnmapBuffer));
    if (unmap != nullptr)
    {
        Bind();
        unmap(target);
        Unbind();
    }
    writeFrame = pool->GetFrame();
}

void DataBufferGLES30::MarkWritten()
{
    writeFrame = pool->GetFrame();
}

void DataBufferGLES30::MarkUsed()
{
    useFrame = pool->GetFrame();
}

bool DataBufferGLES30::IsInFlight() const
{
    // A buffer used in frame 10 counts as in flight in frames 10 and 11, and no longer in 12.
    return pool->GetFrame() - useFrame < 2u;
}

void DataBufferGLES30::Release()
{
    pool->ReleaseBuffer(this);
}

void DataBufferGLES30::DeleteName()
{
    if (name == 0)
        return;
    // Must precede clearing the name, from which the key is made. A second call returns early on
    // name 0.
    if (allocated)
        UnregisterGfxMemoryAllocation(MemoryKey());
    GL().DeleteBuffers(1, &name);
    name = 0;
}

// Drops the name and its memory record without any GL call, unlike DeleteName, so it needs no
// current context.
void DataBufferGLES30::ForgetName()
{
    if (name != 0 && allocated)
        UnregisterGfxMemoryAllocation(MemoryKey());
    name = 0;
}
