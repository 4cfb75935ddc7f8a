/*
 * Recycles GL buffer objects so that storage the GPU may still read is not handed out again too
 * early. A released buffer waits in the in-flight list or goes straight to the free map of its
 * kind, AcquireBuffer takes from those maps, and AdvanceFrame moves finished buffers across and
 * deletes idle ones. Ages are differences from the pool's frame counter, so they depend on
 * AdvanceFrame running once per frame. The pool has no record of a buffer while a user holds it.
 */
#include "Runtime/GfxDevice/GLES30/DataBufferPoolGLES30.h"

#include <algorithm>
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"

namespace
{
// One point per 6,000 bytes, at most 50: large idle buffers go sooner than small ones.
constexpr float kSizeScorePerByte = 0.00016666666f;
constexpr float kSizeScoreCap = 50.0f;
// Compared with idle frames plus size points: a tiny buffer goes after about 59 idle frames, one
// of 60,000 bytes after about 49, and one of 300,000 bytes or more after 9.
constexpr float kCollectScore = 59.0f;
constexpr uint32_t kCollectEveryFrames = 10;
constexpr uint32_t kFramesInFlight = 2;

void FreeRecord(DataBufferGLES30* buffer)
{
    DeleteObjectWithLabel(buffer, kMemGfxDevice);
}
} // namespace

DataBufferPoolGLES30::~DataBufferPoolGLES30()
{
    ForgetAll();
}

std::multimap<int32_t, DataBufferGLES30*>* DataBufferPoolGLES30::FreeMap(int kind)
{
    return kind >= 0 && kind < kDataBufferKindCount ? &freeBuffers[kind] : nullptr;
}

size_t DataBufferPoolGLES30::GetFreeCount(int kind) const
{
    return kind >= 0 && kind < kDataBufferKindCount ? freeBuffers[kind].size() : 0;
}

DataBufferGLES30* DataBufferPoolGLES30::AcquireBuffer(int size, int kind)
{
    if (size < 0)
    {
        ErrorString("A GL ES 3.0 data buffer of " + std::to_string(size) + " bytes (kind " + std::to_string(kind) +
                    ") was asked for: the size must not be negative");
        return nullptr;
    }
    if (std::multimap<int32_t, DataBufferGLES30*>* free = FreeMap(kind))
    {
        // The smallest buffer that fits is taken, and only if it is under twice the request: 1,000
        // bytes accepts 1,000 to 1,999. A request for 0 bytes matches nothing and gets a new
        // buffer.
        auto found = free->lower_bound(size);
        // Widened: twice a size near the 32-bit limit does not fit in 32 bits.
        if (found != free->end() && static_cast<int64_t>(found->first) < 2 * static_cast<int64_t>(size))
        {
            DataBufferGLES30* buffer = found->second;
            free->erase(found);
            return buffer;
        }
    }
    return NewObjectWithLabel<DataBufferGLES30>(kMemGfxDevice, *this, size, kind);
}

void DataBufferPoolGLES30::InsertFree(DataBufferGLES30* buffer)
{
    if (std::multimap<int32_t, DataBufferGLES30*>* free = FreeMap(buffer->GetKind()))
    {
        free->emplace(buffer->GetSize(), buffer);
        return;
    }
    // A kind outside the table has no free map to wait in: it is not handed out again.
    buffer->DeleteName();
    FreeRecord(buffer);
}

// Each buffer must come back only once: a second release would list the same record twice and hand
// it to two users.
void DataBufferPoolGLES30::ReleaseBuffer(DataBufferGLES30* buffer)
{
    if (buffer == nullptr)
        return;
    if (buffer->IsInFlight())
        inFlight.push_back(buffer);
    else
        InsertFree(buffer);
}

void DataBufferPoolGLES30::AdvanceFrame()
{
    ++frame;
    // Recycling comes first, so a buffer that has just become free is already judged by a
    // collection in the same frame.
    RecycleFinished();
    if (frame % kCollectEveryFrames == 0)
        CollectGarbage();
}

void DataBufferPoolGLES30::RecycleFinished()
{
    size_t index = 0;
    while (index < inFlight.size())
    {
        DataBufferGLES30* buffer = inFlight[index];
        // A buffer last used in frame 10 stays at frame 11 and is freed at frame 12. The unsigned
        // difference stays right when the counter wraps.
        if (frame - buffer->GetUseFrame() < kFramesInFlight)
        {
            ++index;
            continue;
        }
        // The last entry fills the gap, so the index stays put to examine it next; the list keeps
        // no order.
        inFlight[index] = inFlight.back();
        inFlight.pop_back();
        InsertFree(buffer);
    }
}

void DataBufferPoolGLES30::CollectGarbage()
{
    for (auto& free : freeBuffers)
    {
        for (auto entry = free.begin(); entry != free.end();)
        {
            DataBufferGLES30* buffer = entry->second;
            float idle = static_cast<float>(frame - buffer->GetUseFrame());
            float score = idle + std::min(static_cast<float>(buffer->GetSize()) * kSizeScorePerByte, kSizeScoreCap);
            if (score < kCollectScore)
            {
                ++entry;
                continue;
            }
            entry = free.erase(entry);
            buffer->DeleteName();
            FreeRecord(buffer);
        }
    }
}

// Does not search the pool's own lists, so the buffer must be one a user holds; a listed one would
// leave a dangling pointer behind.
void DataBufferPoolGLES30::ForgetBuffer(DataBufferGLES30* buffer)
{
    if (buffer == nullptr)
        return;
    buffer->ForgetName();
    FreeRecord(buffer);
}

void DataBufferPoolGLES30::DeleteAll()
{
    for (DataBufferGLES30* buffer : inFlight)
        buffer->DeleteName();
    for (auto& free : freeBuffers)
        for (auto& entry : free)
            entry.second->DeleteName();
    // The records hold no names any more: forgetting them only frees them.
    ForgetAll();
}

void DataBufferPoolGLES30::ForgetAll()
{
    for (DataBufferGLES30* buffer : inFlight)
    {
        buffer->ForgetName();
        FreeRecord(buffer);
    }
    inFlight.clear();
    for (auto& free : freeBuffers)
    {
        for (auto& entry : free)
        {
            entry.second->ForgetName();
            FreeRecord(entry.second);
        }
        free.clear();
    }
}

DataBufferPoolGLES30& GetDataBufferPoolGLES30()
{
    // Kept to process exit on purpose: buffers may be released from teardown code after statics die.
    static DataBufferPoolGLES30* pool = NewObjectWithLabel<DataBufferPoolGLES30>(kMemGfxDevice);
    return *pool;
}
