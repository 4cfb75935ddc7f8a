// The constant-buffer cache on a real ES 3.0 context: GL calls checked in the recorder's log and the
// buffer contents read back from GL.

#include "Runtime/GfxDevice/GLES/Tests/GLTestContext.h"

#if CORVA_TEST_GLES_API == 3

#include <GLES3/gl3.h>

#include <cstring>

#include "Runtime/Core/Memory/GfxMemoryTracker.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GLES/UniformBufferCache.h"

namespace
{
class UniformBufferCacheTest : public GLTestContext
{
protected:
    void FillBindBufferBase()
    {
        // The ES 3.0 probe fills this row; the cache is tested before that device exists.
        g_ActiveGLExtensionEntryPoints->rows[kGLBindBufferBase] = GetGLProcAddress("glBindBufferBase");
        ASSERT_NE(g_ActiveGLExtensionEntryPoints->rows[kGLBindBufferBase], nullptr);
    }
};

std::vector<uint8_t> ReadBuffer(GLuint buffer, int size)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    glBindBuffer(GL_UNIFORM_BUFFER, buffer);
    const void* mapped = glMapBufferRange(GL_UNIFORM_BUFFER, 0, size, GL_MAP_READ_BIT);
    if (mapped != nullptr)
        memcpy(bytes.data(), mapped, bytes.size());
    glUnmapBuffer(GL_UNIFORM_BUFFER);
    return bytes;
}
} // namespace

TEST_F(UniformBufferCacheTest, RegisterUploadBindAndClear)
{
    CORVA_GL_TEST_READY();
    FillBindBufferBase();
    const int memoryBefore = GetRegisteredGfxMemory();
    const size_t allocationsBefore = GetRegisteredGfxAllocationCount();
    UniformBufferCache cache;
    GLCallRecorder recorder;

    cache.Register(7, 64);
    cache.Register(7, 64);
    EXPECT_EQ(recorder.Count("glGenBuffers"), 1);
    ASSERT_EQ(cache.Entries().size(), 1u);
    EXPECT_EQ(GetRegisteredGfxMemory(), memoryBefore + 64);
    cache.Register(7, 32); // same name, other size: a second entry
    ASSERT_EQ(cache.Entries().size(), 2u);
    EXPECT_EQ(GetRegisteredGfxAllocationCount(), allocationsBefore + 2);

    const int index = cache.FindEntry(7, 3, 64);
    ASSERT_EQ(index, 0);
    EXPECT_EQ(cache.FindEntry(8, -1, 64), -1);
    cache.Apply(); // first upload of the zeroed copy, and the bind
    recorder.ClearLog();

    const float zeros[4] = {};
    cache.SetConstant(index, 16, zeros, sizeof(zeros));
    cache.Apply();
    EXPECT_EQ(recorder.Count("glBufferData") + recorder.Count("glBufferSubData"), 0) << "unchanged bytes upload nothing";

    // A change is written once into the store the buffer was registered with; the store is not
    // made again.
    const GLuint registered = cache.Entries()[0].buffer;
    const float values[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    cache.SetConstant(index, 16, values, sizeof(values));
    cache.Apply();
    cache.Apply();
    EXPECT_EQ(recorder.Count("glBufferSubData"), 1);
    EXPECT_EQ(recorder.Count("glBufferData"), 0);
    EXPECT_EQ(cache.Entries()[0].buffer, registered);

    std::vector<uint8_t> expected(64, 0);
    memcpy(expected.data() + 16, values, sizeof(values));
    EXPECT_EQ(ReadBuffer(cache.Entries()[0].buffer, 64), expected);
    GLint boundBuffer = 0;
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 3, &boundBuffer);
    EXPECT_EQ(static_cast<GLuint>(boundBuffer), cache.Entries()[0].buffer);

    // Writes outside the buffer are refused, not copied past the CPU copy.
    cache.SetConstant(index, 60, values, sizeof(values));
    cache.SetConstant(index, -4, values, sizeof(values));
    EXPECT_EQ(ReadBuffer(cache.Entries()[0].buffer, 64), expected);

    std::vector<GLuint> buffers;
    for (const UniformBufferCache::Entry& entry : cache.Entries())
        buffers.push_back(entry.buffer);
    cache.Clear();
    EXPECT_TRUE(cache.Entries().empty());
    EXPECT_EQ(GetRegisteredGfxMemory(), memoryBefore);
    EXPECT_EQ(GetRegisteredGfxAllocationCount(), allocationsBefore);
    for (GLuint buffer : buffers)
        EXPECT_FALSE(glIsBuffer(buffer));
}

TEST_F(UniformBufferCacheTest, ABindingPointKeepsItsBufferWithoutRebinding)
{
    CORVA_GL_TEST_READY();
    FillBindBufferBase();
    UniformBufferCache cache;
    cache.Register(1, 16);
    cache.FindEntry(1, 2, 16);
    // The bind goes through the extension row, outside the core table: count it in GL instead.
    cache.Apply();
    glBindBufferBase(GL_UNIFORM_BUFFER, 2, 0); // someone else changes the point behind the cache
    cache.Apply();
    GLint boundBuffer = -1;
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 2, &boundBuffer);
    EXPECT_EQ(boundBuffer, 0) << "the cache believes the point still holds its buffer and binds nothing";
    cache.ResetBindings();
    cache.FindEntry(1, 2, 16);
    cache.Clear();
    cache.Register(1, 16);
    cache.FindEntry(1, 2, 16);
    cache.Apply(); // after Clear nothing is recorded as bound, so the new buffer is bound
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 2, &boundBuffer);
    EXPECT_EQ(static_cast<GLuint>(boundBuffer), cache.Entries()[0].buffer);
}

#endif
