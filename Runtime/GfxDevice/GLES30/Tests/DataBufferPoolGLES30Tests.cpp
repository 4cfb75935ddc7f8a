// The ES 3.0 data buffers and their pool on a real ES 3.0 context: targets and usage hints read back from
// GL, buffer contents mapped back, GL calls checked in the recorder's log, frames advanced by hand.

#include "Runtime/GfxDevice/GLES/Tests/GLTestContext.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/GfxMemoryTracker.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GLES30/DataBufferPoolGLES30.h"

namespace
{
using DataBufferPoolTest = GLTestContext;

// Gives the glGetIntegerv name that reports what is bound to a target. A target not listed is
// answered with the copy-write binding.
GLenum BindingQuery(GLenum target)
{
    switch (target)
    {
    case GL_ARRAY_BUFFER: return GL_ARRAY_BUFFER_BINDING;
    case GL_ELEMENT_ARRAY_BUFFER: return GL_ELEMENT_ARRAY_BUFFER_BINDING;
    case GL_TRANSFORM_FEEDBACK_BUFFER: return GL_TRANSFORM_FEEDBACK_BUFFER_BINDING;
    case GL_UNIFORM_BUFFER: return GL_UNIFORM_BUFFER_BINDING;
    default: return GL_COPY_WRITE_BUFFER_BINDING;
    }
}

std::vector<uint8_t> ReadBack(GLuint name, int size)
{
    // Starts as zeros, so a failed map returns zeros, which differ from the patterns the tests
    // upload.
    std::vector<uint8_t> bytes(static_cast<size_t>(size), 0);
    // The copy-read target is used by none of the seven buffer kinds, so reading back leaves their
    // own bindings untouched.
    glBindBuffer(GL_COPY_READ_BUFFER, name);
    if (const void* mapped = glMapBufferRange(GL_COPY_READ_BUFFER, 0, size, GL_MAP_READ_BIT))
        memcpy(bytes.data(), mapped, bytes.size());
    glUnmapBuffer(GL_COPY_READ_BUFFER);
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return bytes;
}

GLint BufferParameter(GLuint name, GLenum pname)
{
    // GL leaves the value alone on an error, so -1 means that the query failed.
    GLint value = -1;
    glBindBuffer(GL_COPY_READ_BUFFER, name);
    glGetBufferParameteriv(GL_COPY_READ_BUFFER, pname, &value);
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return value;
}

// Makes test bytes in steps of 7 that wrap at 256: with seed 5, byte 36 is 257 and is stored as 1.
// Since 7 and 256 share no factor, values repeat only after 256 bytes, so data shifted within
// these small buffers is noticed.
std::vector<uint8_t> Pattern(int size, int seed)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + seed);
    return bytes;
}

// Released two or more frames after frame 0, its last use: free at once.
DataBufferGLES30* FreeBufferUsedAt0(DataBufferPoolGLES30& pool, int size, int kind)
{
    // MarkUsed is not called, so the last use stays at frame 0. The caller must have advanced the
    // pool by two frames, or the release would put the buffer in flight instead of on the free
    // list.
    DataBufferGLES30* buffer = pool.AcquireBuffer(size, kind);
    buffer->Reserve(size);
    pool.ReleaseBuffer(buffer);
    return buffer;
}
} // namespace

// Takes a buffer of each kind through upload, reallocation and deletion, comparing what GL reports
// with the expected target and hint, and the memory record with a baseline taken per kind.
TEST_F(DataBufferPoolTest, EachKindUploadsOnItsTargetWithItsHintAndLeavesNothingBound)
{
    CORVA_GL_TEST_READY();
    struct Case
    {
        int kind;
        GLenum target;
        GLenum usage;
    };
    const Case cases[] = {
        {0, GL_ARRAY_BUFFER, GL_STATIC_DRAW},
        {1, GL_ARRAY_BUFFER, GL_DYNAMIC_DRAW},
        {2, GL_TRANSFORM_FEEDBACK_BUFFER, GL_STATIC_COPY},
        {3, GL_ELEMENT_ARRAY_BUFFER, GL_STATIC_DRAW},
        {4, GL_ELEMENT_ARRAY_BUFFER, GL_DYNAMIC_DRAW},
        {5, GL_UNIFORM_BUFFER, GL_STATIC_DRAW},
        {6, GL_UNIFORM_BUFFER, GL_DYNAMIC_DRAW},
    };
    DataBufferPoolGLES30 pool;
    for (const Case& c : cases)
    {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        const int memoryBefore = GetRegisteredGfxMemory();
        DataBufferGLES30* buffer = pool.AcquireBuffer(96, c.kind);
        ASSERT_NE(buffer, nullptr);
        EXPECT_NE(buffer->GetName(), 0u);
        EXPECT_EQ(buffer->GetTarget(), c.target);
        // Acquiring makes the GL name but no storage; that comes with the first upload or Reserve.
        EXPECT_FALSE(buffer->IsAllocated());
        const std::vector<uint8_t> data = Pattern(96, c.kind);
        buffer->Upload(96, data.data());
        // Starts at -1, so the expected 0 can only have come from GL.
        GLint bound = -1;
        glGetIntegerv(BindingQuery(c.target), &bound);
        EXPECT_EQ(bound, 0);
        EXPECT_EQ(BufferParameter(buffer->GetName(), GL_BUFFER_USAGE), static_cast<GLint>(c.usage));
        EXPECT_EQ(BufferParameter(buffer->GetName(), GL_BUFFER_SIZE), 96);
        EXPECT_EQ(ReadBack(buffer->GetName(), 96), data);
        EXPECT_TRUE(buffer->IsAllocated());
        EXPECT_EQ(GetRegisteredGfxMemory(), memoryBefore + 96);
        // A second allocation replaces the record rather than adding to it.
        buffer->Reserve(40);
        // 96 bytes shrink to 40, so the total is the baseline plus 40 and not plus 136.
        EXPECT_EQ(GetRegisteredGfxMemory(), memoryBefore + 40);
        // Deleting the name alone takes the bytes off the record, before the buffer goes back to
        // the pool.
        buffer->DeleteName();
        EXPECT_EQ(GetRegisteredGfxMemory(), memoryBefore);
        pool.ReleaseBuffer(buffer);
    }
}

TEST_F(DataBufferPoolTest, AKindOutsideTheTablePrintsBothErrorsAndStillWorks)
{
    CORVA_GL_TEST_READY();
    DataBufferPoolGLES30 pool;
    CoreTesting::LogCapture capture;
    // The kinds run from 0 to 6, so 7 is the first value past the table.
    DataBufferGLES30* buffer = pool.AcquireBuffer(32, 7);
    ASSERT_NE(buffer, nullptr);
    const std::vector<std::string> lines = capture.Take();
    // Both messages come from the acquire itself, the binding before the usage; the buffer is
    // still returned, with the fallback target and hint checked below.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("ERROR: Invalid DataBufferGLES30 binding: 7"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("ERROR: Invalid DataBufferGLES30 usage: 7"), std::string::npos) << lines[1];
    EXPECT_EQ(buffer->GetTarget(), static_cast<unsigned>(GL_COPY_WRITE_BUFFER));
    EXPECT_EQ(buffer->GetUsage(), static_cast<unsigned>(GL_DYNAMIC_DRAW));
    const std::vector<uint8_t> data = Pattern(32, 3);
    buffer->UploadRange(0, 32, data.data());
    EXPECT_EQ(ReadBack(buffer->GetName(), 32), data);
    // It has no free map of its own; released and out of flight it is deleted, not kept for reuse.
    pool.AdvanceFrame();
    // The buffer was never marked used, so at frame 2 it counts as out of flight and the release
    // can decide its fate at once.
    pool.AdvanceFrame();
    // Started just before the release, so the one deletion counted below belongs to that call.
    GLCallRecorder recorder;
    pool.ReleaseBuffer(buffer);
    EXPECT_EQ(recorder.Count("glDeleteBuffers"), 1);
    for (int kind = 0; kind < kDataBufferKindCount; ++kind)
        EXPECT_EQ(pool.GetFreeCount(kind), 0u);
}

// A negative size gives null and one message naming size and kind, and it is turned away before a
// GL name is generated.
TEST_F(DataBufferPoolTest, ANegativeSizeIsRefusedWithTheCounts)
{
    CORVA_GL_TEST_READY();
    DataBufferPoolGLES30 pool;
    CoreTesting::LogCapture capture;
    GLCallRecorder recorder;
    EXPECT_EQ(pool.AcquireBuffer(-16, 1), nullptr);
    EXPECT_EQ(recorder.Count("glGenBuffers"), 0);
    EXPECT_EQ(capture.Count("-16 bytes (kind 1)"), 1);
}

// Follows one buffer used at frame 1: it stays in flight at frames 1 and 2 and becomes free at
// frame 3, when its last use is two frames old.
TEST_F(DataBufferPoolTest, AReleasedBufferWaitsTwoFramesInFlight)
{
    CORVA_GL_TEST_READY();
    DataBufferPoolGLES30 pool;
    pool.AdvanceFrame(); // frame 1
    DataBufferGLES30* buffer = pool.AcquireBuffer(256, 1);
    buffer->Reserve(256);
    buffer->MarkUsed();
    pool.ReleaseBuffer(buffer);
    EXPECT_EQ(pool.GetInFlightCount(), 1u);
    EXPECT_EQ(pool.GetFreeCount(1), 0u);

    pool.AdvanceFrame(); // frame 2: one frame since the use
    EXPECT_EQ(pool.GetInFlightCount(), 1u);
    DataBufferGLES30* other = pool.AcquireBuffer(256, 1);
    // The size and kind match exactly, yet the first buffer can't be handed out while it is in
    // flight, so a second one is made.
    EXPECT_NE(other, buffer);
    pool.ReleaseBuffer(other); // used never, at frame 2: two frames after frame 0, so free at once
    EXPECT_EQ(pool.GetFreeCount(1), 1u);
    // Taking this one back empties the free list, so the single free buffer counted at frame 3
    // must be the first.
    EXPECT_EQ(pool.AcquireBuffer(256, 1), other);

    pool.AdvanceFrame(); // frame 3: two frames since the use
    EXPECT_EQ(pool.GetInFlightCount(), 0u);
    EXPECT_EQ(pool.GetFreeCount(1), 1u);
    GLCallRecorder recorder;
    EXPECT_EQ(pool.AcquireBuffer(256, 1), buffer);
    // Reuse keeps the GL name, so no new one is generated.
    EXPECT_EQ(recorder.Count("glGenBuffers"), 0);
    pool.ReleaseBuffer(buffer);
    pool.ReleaseBuffer(other);
}

// Finished and unfinished entries alternate in the list, so a sweep that stopped at the first
// unfinished entry, or skipped the neighbour of a removed one, would give wrong counts.
TEST_F(DataBufferPoolTest, TheInFlightListRecyclesEveryFinishedEntryWhateverItsPlace)
{
    CORVA_GL_TEST_READY();
    DataBufferPoolGLES30 pool;
    // Uses at frames 0, 1, 0, 1, 0: at frame 2 the three frame-0 entries leave, the other two stay.
    std::vector<DataBufferGLES30*> buffers;
    for (int i = 0; i < 5; ++i)
        buffers.push_back(pool.AcquireBuffer(64 + i, 0));
    for (int i : {0, 2, 4})
        buffers[static_cast<size_t>(i)]->MarkUsed();
    pool.AdvanceFrame();
    for (int i : {1, 3})
        buffers[static_cast<size_t>(i)]->MarkUsed();
    // This is frame 1. Even the frame-0 uses are only one frame old, so all five have to wait.
    for (DataBufferGLES30* buffer : buffers)
        pool.ReleaseBuffer(buffer);
    EXPECT_EQ(pool.GetInFlightCount(), 5u);
    pool.AdvanceFrame();
    EXPECT_EQ(pool.GetInFlightCount(), 2u);
    EXPECT_EQ(pool.GetFreeCount(0), 3u);
    // At frame 3 the two buffers used at frame 1 are two frames old and leave as well.
    pool.AdvanceFrame();
    EXPECT_EQ(pool.GetInFlightCount(), 0u);
    EXPECT_EQ(pool.GetFreeCount(0), 5u);
}

// A free buffer serves a request when it is at least as large and less than twice as large. A
// request for 1000 bytes takes 1999 but not 2000, while one for 1001 may take 2000, as its limit
// is 2002.
TEST_F(DataBufferPoolTest, AcquireTakesTheSmallestFitUnderTwiceTheSizeAndOfTheSameKind)
{
    CORVA_GL_TEST_READY();
    DataBufferPoolGLES30 pool;
    // Two frames have to pass first, so that each release below goes straight to the free list.
    pool.AdvanceFrame();
    pool.AdvanceFrame();
    DataBufferGLES30* just = FreeBufferUsedAt0(pool, 1999, 1);
    DataBufferGLES30* twice = FreeBufferUsedAt0(pool, 2000, 1);
    DataBufferGLES30* index = FreeBufferUsedAt0(pool, 1500, 4);
    ASSERT_EQ(pool.GetFreeCount(1), 2u);

    EXPECT_EQ(pool.AcquireBuffer(1000, 1), just);
    DataBufferGLES30* fresh = pool.AcquireBuffer(1000, 1); // only the 2,000-byte one is left: too large
    EXPECT_NE(fresh, twice);
    EXPECT_FALSE(fresh->IsAllocated());
    // The size is known from the request, before there is any storage.
    EXPECT_EQ(fresh->GetSize(), 1000);
    EXPECT_EQ(pool.AcquireBuffer(1001, 1), twice);
    EXPECT_EQ(twice->GetSize(), 2000); // handed out whole, never split

    // Kind 1 never serves kind 4, nor kind 4 kind 1.
    pool.ReleaseBuffer(just);
    // The free 1999-byte buffer would fit exactly but is of kind 1, and the free one of kind 4 has
    // only 1500 bytes, so a new buffer is made.
    EXPECT_NE(pool.AcquireBuffer(1999, 4), just);
    EXPECT_EQ(pool.AcquireBuffer(1500, 4), index);
    EXPECT_EQ(pool.GetFreeCount(1), 1u);

    // Among equal sizes the one released first.
    DataBufferGLES30* first = pool.AcquireBuffer(512, 0);
    DataBufferGLES30* second = pool.AcquireBuffer(512, 0);
    pool.ReleaseBuffer(first);
    pool.ReleaseBuffer(second);
    // Both 512-byte buffers are under the limit of 600 and fit equally well, so the order of
    // release decides.
    EXPECT_EQ(pool.AcquireBuffer(300, 0), first);
    EXPECT_EQ(pool.AcquireBuffer(300, 0), second);
}

// Walks a released buffer of each size frame by frame and expects it to vanish at exactly the
// listed frame. At frame 50 a 6000-byte buffer scores 51 and stays; at frame 60 it scores 61 and
// goes.
TEST_F(DataBufferPoolTest, IdleFreeBuffersAreCollectedByIdleFramesAndSize)
{
    CORVA_GL_TEST_READY();
    // Score: idle frames + one point per 6,000 bytes (at most 50); collected at 59 or more, every tenth frame.
    struct Case
    {
        int size;
        uint32_t collectedAt;
    };
    const Case cases[] = {
        {6000, 60},   // 50 + 1 survives, 60 + 1 does not
        {100, 60},    // 50 + 0.02 survives
        {57000, 50},  // 40 + 9.5 survives, 50 + 9.5 does not
        {300000, 10}, // 10 + 50
        {900000, 10}, // the size points are capped at 50: still survives nothing less than frame 10
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("size " + std::to_string(c.size));
        // A new pool for each case starts the frame count at 0 again, so the frame number equals
        // the idle frames.
        DataBufferPoolGLES30 pool;
        DataBufferGLES30* buffer = pool.AcquireBuffer(c.size, 1);
        buffer->Reserve(c.size);
        buffer->MarkUsed();
        // Kept aside because the buffer pointer must not be used once the pool has collected it.
        const GLuint name = buffer->GetName();
        pool.ReleaseBuffer(buffer);
        GLCallRecorder recorder;
        for (uint32_t frame = 1; frame <= 70; ++frame)
        {
            pool.AdvanceFrame();
            const bool collected = frame >= c.collectedAt;
            // The two counts are added because the buffer is still in flight at frame 1 and on the
            // free list from frame 2.
            ASSERT_EQ(pool.GetFreeCount(1) + pool.GetInFlightCount(), collected ? 0u : 1u) << "frame " << frame;
        }
        ASSERT_EQ(recorder.Count("glDeleteBuffers"), 1);
        EXPECT_FALSE(glIsBuffer(name));
    }
}

// Counts the GL calls of range uploads, capacity requests and maps, to show that storage is
// allocated only when it is absent or too small.
TEST_F(DataBufferPoolTest, RangeUploadsAllocateOnlyWhatIsMissing)
{
    CORVA_GL_TEST_READY();
    DataBufferPoolGLES30 pool;
    const std::vector<uint8_t> whole = Pattern(64, 1);

    DataBufferGLES30* buffer = pool.AcquireBuffer(64, 0);
    {
        GLCallRecorder recorder;
        buffer->UploadRange(0, 64, whole.data());
        // A range covering the whole fresh buffer passes its data along with the allocation, so no
        // second call is needed.
        EXPECT_EQ(recorder.Count("glBufferData"), 1);
        EXPECT_EQ(recorder.Count("glBufferSubData"), 0);
    }
    EXPECT_EQ(ReadBack(buffer->GetName(), 64), whole);

    // A part of a fresh buffer: storage of the whole size first, then the part.
    DataBufferGLES30* part = pool.AcquireBuffer(64, 0);
    const std::vector<uint8_t> piece = Pattern(16, 9);
    {
        GLCallRecorder recorder;
        part->UploadRange(8, 16, piece.data());
        EXPECT_EQ(recorder.Count("glBufferData"), 1);
        EXPECT_EQ(recorder.Count("glBufferSubData"), 1);
        recorder.ClearLog();
        // Bytes 40 to 55 lie inside the 64 allocated before, so only the part is sent.
        part->UploadRange(40, 16, piece.data());
        EXPECT_EQ(recorder.Count("glBufferData"), 0);
        EXPECT_EQ(recorder.Count("glBufferSubData"), 1);
        part->EnsureCapacity(64);
        EXPECT_EQ(recorder.Count("glBufferData"), 0);
        // One byte more than the storage forces a new allocation, and the size becomes exactly 65,
        // without rounding up.
        part->EnsureCapacity(65);
        EXPECT_EQ(recorder.Count("glBufferData"), 1);
    }
    EXPECT_EQ(part->GetSize(), 65);
    EXPECT_EQ(BufferParameter(part->GetName(), GL_BUFFER_SIZE), 65);

    // Mapping a fresh buffer allocates its storage; written through the map, read back after unmap.
    DataBufferGLES30* mapped = pool.AcquireBuffer(48, 1);
    void* pointer = mapped->MapRange(0, 48, GL_MAP_WRITE_BIT | GL_MAP_FLUSH_EXPLICIT_BIT);
    ASSERT_NE(pointer, nullptr);
    const std::vector<uint8_t> written = Pattern(48, 5);
    memcpy(pointer, written.data(), written.size());
    // With the explicit-flush flag GL takes over only ranges that were flushed, so this must come
    // before the unmap.
    mapped->FlushMappedRange(0, 48);
    mapped->Unmap();
    EXPECT_EQ(ReadBack(mapped->GetName(), 48), written);
    for (DataBufferGLES30* b : {buffer, part, mapped})
        pool.ReleaseBuffer(b);
}

// Prepares one free buffer and one in flight, then has the pool forget both. Their 32 + 8000 =
// 8032 bytes must leave the memory record while the GL log stays empty.
TEST_F(DataBufferPoolTest, ForgetAllDropsEveryBufferWithoutAGLCall)
{
    CORVA_GL_TEST_READY();
    DataBufferPoolGLES30 pool;
    DataBufferGLES30* inFlight = pool.AcquireBuffer(32, 1);
    inFlight->Reserve(32);
    pool.ReleaseBuffer(inFlight);
    pool.AdvanceFrame();
    pool.AdvanceFrame();
    // At frame 3 the small buffer has moved to the free list; the next one is used in this frame
    // and therefore stays in flight.
    pool.AdvanceFrame();
    DataBufferGLES30* busy = pool.AcquireBuffer(8000, 3);
    busy->Reserve(8000);
    busy->MarkUsed();
    pool.ReleaseBuffer(busy);
    ASSERT_EQ(pool.GetFreeCount(1), 1u);
    ASSERT_EQ(pool.GetInFlightCount(), 1u);
    const int memoryBefore = GetRegisteredGfxMemory();

    GLCallRecorder recorder;
    pool.ForgetAll();
    EXPECT_TRUE(recorder.Log().empty());
    EXPECT_EQ(pool.GetFreeCount(1), 0u);
    EXPECT_EQ(pool.GetInFlightCount(), 0u);
    // Only the buffers are dropped; the frame count carries on.
    EXPECT_EQ(pool.GetFrame(), 3u);
    EXPECT_EQ(GetRegisteredGfxMemory(), memoryBefore - 8032);
}
