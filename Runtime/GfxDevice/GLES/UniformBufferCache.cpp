/*
 * Holds the bytes of uniform blocks on the CPU and brings GL up to date in one pass. Register
 * creates an entry, FindEntry turns a name and size into an index and notes the binding point,
 * SetConstant edits the copy at that index, and Apply uploads and binds. The vectors keys and
 * entries run in parallel, so they must grow and be emptied together. Register, Apply, Clear and
 * RecreateBuffers make GL calls and need a current context.
 */
#include "Runtime/GfxDevice/GLES/UniformBufferCache.h"

#include "Runtime/Core/Memory/GfxMemoryTracker.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"

#include <cstdint>
#include <cstring>

namespace
{
constexpr GLenum kGLUniformBuffer = 0x8A11;
constexpr GLenum kGLDynamicDraw = 0x88E8;
using BindBufferBaseProc = void(GL_APIENTRY*)(GLenum target, GLuint index, GLuint buffer);

// The name takes the low 16 bits and the size the high 16: name 5 with size 64 gives 0x00400005.
// The name must fit in 16 bits for KeySize to read the size back.
uint32_t MakeKey(int nameIdentifier, int size)
{
    return static_cast<uint32_t>(nameIdentifier) | (static_cast<uint32_t>(size) << 16);
}

// An entry has no size field, so its key is where its size is kept.
int KeySize(uint32_t key)
{
    return static_cast<int>(key >> 16);
}

// The result is a label for the memory tracker and is never dereferenced: buffer 3 becomes
// 0xB0000003. Registering and unregistering must both build it here so that the labels match.
const void* MemoryKey(uint32_t buffer)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(buffer | UniformBufferCache::kMemoryTag));
}
} // namespace

UniformBufferCache::UniformBufferCache()
{
    // 0 stands for "nothing bound"; glGenBuffers never hands out that name, so the first bind at a
    // point is not skipped.
    memset(bound, 0, sizeof(bound));
}

UniformBufferCache::~UniformBufferCache()
{
    Clear();
}

void UniformBufferCache::Register(int nameIdentifier, int size)
{
    // A size of 65536 shifted left by 16 would leave the 32-bit key altogether and read back as 0.
    if (size <= 0 || size >= 65536)
        return;
    const uint32_t key = MakeKey(nameIdentifier, size);
    // Registering the same pair again keeps the entry with its bytes; the same name with another
    // size gets an entry of its own.
    for (uint32_t existing : keys)
        if (existing == key)
            return;
    Entry entry;
    entry.copy = static_cast<uint8_t*>(MallocWithLabel(static_cast<size_t>(size), 16, kMemGfxDevice, 0, __FILE__, __LINE__));
    memset(entry.copy, 0, static_cast<size_t>(size));
    entry.buffer = 0;
    entry.bindingPoint = -1;
    // BufferData with a null pointer leaves the store undefined, so the first Apply has to upload
    // the zeroed copy.
    entry.dirty = 1;
    GL().GenBuffers(1, &entry.buffer);
    GL().BindBuffer(kGLUniformBuffer, entry.buffer);
    GL().BufferData(kGLUniformBuffer, size, nullptr, kGLDynamicDraw);
    RegisterGfxMemoryAllocation(MemoryKey(entry.buffer), size, this, __FILE__, __LINE__);
    entries.push_back(entry);
    keys.push_back(key);
}

// The lookup also writes: a binding point of 0 or more is stored for the next Apply, a negative
// one leaves the stored point alone. The index stays valid until Clear, since entries are only
// appended.
int UniformBufferCache::FindEntry(int nameIdentifier, int bindingPoint, int size)
{
    const uint32_t key = MakeKey(nameIdentifier, size);
    for (size_t index = 0; index < keys.size(); ++index)
    {
        if (keys[index] != key)
            continue;
        if (bindingPoint >= 0)
            entries[index].bindingPoint = static_cast<int16_t>(bindingPoint);
        return static_cast<int>(index);
    }
    return -1;
}

// A range that does not fit is dropped whole, not cut short: in a 64-byte block, 16 bytes at
// offset 48 fit, at offset 52 they do not.
void UniformBufferCache::SetConstant(int index, int offset, const void* data, int byteCount)
{
    if (index < 0 || static_cast<size_t>(index) >= entries.size() || offset < 0 || byteCount <= 0 ||
        offset + byteCount > KeySize(keys[index]))
        return; // outside the buffer: nothing to write
    Entry& entry = entries[index];
    uint8_t* target = entry.copy + offset;
    if (memcmp(target, data, static_cast<size_t>(byteCount)) != 0)
    {
        memcpy(target, data, static_cast<size_t>(byteCount));
        entry.dirty = 1;
    }
}

// The array bound is kept, so a buffer that returns to the point it had is not bound again.
// Entries without a point are still uploaded when dirty.
void UniformBufferCache::ResetBindings()
{
    for (Entry& entry : entries)
        entry.bindingPoint = -1;
}

void UniformBufferCache::Apply()
{
    // Without this entry point the uploads still happen, and bound stays unchanged, so a later
    // Apply tries the bind again.
    const GLProc bindBase = g_ActiveGLExtensionEntryPoints != nullptr
                                ? g_ActiveGLExtensionEntryPoints->rows[kGLBindBufferBase]
                                : nullptr;
    for (size_t index = 0; index < entries.size(); ++index)
    {
        Entry& entry = entries[index];
        if (entry.dirty)
        {
            // The store was made at its size when the block was registered: the bytes go into it
            // rather than re-specifying it, which costs the driver a new store on every draw whose
            // matrices changed.
            GL().BindBuffer(kGLUniformBuffer, entry.buffer);
            GL().BufferSubData(kGLUniformBuffer, 0, KeySize(keys[index]), entry.copy);
        }
        const int point = entry.bindingPoint;
        // When two entries name the same point, the later one in the list ends up bound.
        if (point >= 0 && point < kBindingPointCount && bound[point] != entry.buffer && bindBase != nullptr)
        {
            reinterpret_cast<BindBufferBaseProc>(bindBase)(kGLUniformBuffer, static_cast<GLuint>(point), entry.buffer);
            bound[point] = entry.buffer;
        }
        entry.dirty = 0;
    }
}

void UniformBufferCache::Clear()
{
    // GL may hand a deleted name out again; a stale record here would then suppress a bind that is
    // needed.
    memset(bound, 0, sizeof(bound));
    for (Entry& entry : entries)
    {
        // Entry has no destructor, so the copy must be freed before the vector is emptied.
        FreeWithLabel(entry.copy, kMemGfxDevice);
        if (entry.buffer != 0)
        {
            UnregisterGfxMemoryAllocation(MemoryKey(entry.buffer));
            GL().DeleteBuffers(1, &entry.buffer);
        }
    }
    entries.clear();
    keys.clear();
}

void UniformBufferCache::RecreateBuffers()
{
    memset(bound, 0, sizeof(bound));
    for (size_t index = 0; index < entries.size(); ++index)
    {
        Entry& entry = entries[index];
        // This has to come before GenBuffers overwrites the name from which the tracker's label is
        // built.
        if (entry.buffer != 0)
            UnregisterGfxMemoryAllocation(MemoryKey(entry.buffer));
        const int size = KeySize(keys[index]);
        GL().GenBuffers(1, &entry.buffer);
        GL().BindBuffer(kGLUniformBuffer, entry.buffer);
        GL().BufferData(kGLUniformBuffer, size, nullptr, kGLDynamicDraw);
        RegisterGfxMemoryAllocation(MemoryKey(entry.buffer), size, this, __FILE__, __LINE__);
        // The binding point must be given again through FindEntry before Apply binds the new
        // buffer.
        entry.bindingPoint = -1;
        entry.dirty = 1;
    }
}
