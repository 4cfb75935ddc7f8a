// Sampling a clip's three curve stores: cubic segments read forward from a key stream through a
// per-instance cache, samples at a fixed rate interpolated linearly, and constants. One index space:
// streamed curves, then dense ones, then constants.
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Animator/Tarvolo/VectorMath.h"
#include "Runtime/Core/Math/FloatConversion.h"

namespace tarvolo
{
namespace
{
// A frame's header: its time and its key count; each key a curve index and four coefficients.
constexpr UInt32 kFrameHeaderBytes = 8;
constexpr UInt32 kKeyBytes = 20;

// Evaluates by Horner's rule at the distance from the segment's own start, not at the absolute
// clip time. With coefficients 2, 0, 1, 5 and a distance of 0.5 the steps give 1, then 1.5, then
// 5.75.
inline float Cubic(const StreamedCurveCache& entry, float time)
{
    const float d = time - entry.time;
    return ((entry.coefficients[0] * d + entry.coefficients[1]) * d + entry.coefficients[2]) * d +
           entry.coefficients[3];
}
} // namespace

// The fields are set to an empty state before the allocation, so both a clip without streamed
// curves and a refused allocation leave a null cache array with a count of 0.
bool CreateStreamedClipMemory(const StreamedClip& streamedClip, StreamedClipMemory& memory, memory::Allocator& allocator)
{
    memory.caches = nullptr;
    memory.cacheCount = 0;
    // Negative infinity lies before any finite time, so the first seek neither returns early nor
    // rewinds and starts at byte 0.
    memory.time = -std::numeric_limits<float>::infinity();
    memory.readPosition = 0;
    if (streamedClip.curveCount == 0)
        return true;
    memory.caches = allocator.ConstructArray<StreamedCurveCache>(streamedClip.curveCount);
    if (!memory.caches)
        return false;
    memory.cacheCount = streamedClip.curveCount;
    return true;
}

void DestroyStreamedClipMemory(StreamedClipMemory& memory, memory::Allocator& allocator)
{
    allocator.Deallocate(memory.caches);
    memory.caches = nullptr;
    memory.cacheCount = 0;
}

// Returns a complete memory or null. curveCount is the number of outputs wanted over all three
// stores: with 10 streamed curves, 5 dense ones and 8 constants, asking for 18 leaves room for 3
// constants, and asking for 12 leaves none.
ClipMemory* CreateClipMemory(const Clip* clip, UInt32 curveCount, memory::Allocator& allocator)
{
    ClipMemory* memory = allocator.Construct<ClipMemory>();
    if (!memory)
        return nullptr;
    // Added in 64 bits, so two large counts cannot wrap to a small sum and inflate the number of
    // constants.
    const UInt64 stored = (UInt64)clip->m_StreamedClip.curveCount + clip->m_DenseClip.m_CurveCount;
    // Never more constants than the clip stores: a larger count would read past them.
    const UInt64 constants = curveCount > stored ? curveCount - stored : 0;
    memory->constantCount = (UInt32)(constants < clip->m_ConstantClip.m_DataCount ? constants
                                                                                   : clip->m_ConstantClip.m_DataCount);
    if (!CreateStreamedClipMemory(clip->m_StreamedClip, memory->m_StreamedClipMemory, allocator))
    {
        allocator.Deallocate(memory);
        return nullptr;
    }
    return memory;
}

void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator)
{
    if (!memory)
        return;
    // The caches go first, because their pointer is stored in the record released next.
    DestroyStreamedClipMemory(memory->m_StreamedClipMemory, allocator);
    allocator.Deallocate(memory);
}

// A count of 0 yields an output without a value array, which is not a failure; null means that an
// allocation was refused.
ClipOutput* CreateClipOutput(UInt32 valueCount, memory::Allocator& allocator)
{
    ClipOutput* output = allocator.Construct<ClipOutput>();
    if (!output || valueCount == 0)
        return output;
    output->values = allocator.ConstructArray<float>(valueCount);
    if (!output->values)
    {
        allocator.Deallocate(output);
        return nullptr;
    }
    return output;
}

void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator)
{
    if (!output)
        return;
    allocator.Deallocate(output->values);
    allocator.Deallocate(output);
}

// Counts all stored constants, while a ClipMemory may have been created for fewer of them.
UInt32 GetClipCurveCount(const ClipMuscleConstant& constant)
{
    const Clip* clip = constant.m_Clip.Get();
    if (!clip)
        return 0;
    return clip->m_StreamedClip.curveCount + clip->m_DenseClip.m_CurveCount + clip->m_ConstantClip.m_DataCount;
}

// Brings the caches to the given time. Moving forward reads just the frames passed since the last
// call; moving backward replays the stream from its start, because a cache entry keeps one segment
// and no earlier ones.
void SeekStreamedClip(const StreamedClip& streamedClip, StreamedClipMemory& memory, float time)
{
    // Sampling many curves at one time costs a single seek, as later calls end here.
    if (time == memory.time)
        return;
    if (time < memory.time)
    {
        memory.time = -std::numeric_limits<float>::infinity();
        memory.readPosition = 0;
    }
    const UInt8* stream = reinterpret_cast<const UInt8*>(streamedClip.m_Data.Get());
    // m_DataCount counts 4-byte words, while positions in the stream are bytes.
    const UInt64 size = stream ? (UInt64)streamedClip.m_DataCount * 4 : 0;
    UInt64 position = memory.readPosition;
    while (position + kFrameHeaderBytes <= size)
    {
        float frameTime;
        UInt32 keyCount;
        std::memcpy(&frameTime, stream + position, 4);
        std::memcpy(&keyCount, stream + position + 4, 4);
        // A frame with 3 keys at position 0 ends at 8 + 3 * 20 = 68. The 64-bit product keeps a
        // huge key count from wrapping to a position inside the stream.
        const UInt64 next = position + kFrameHeaderBytes + (UInt64)kKeyBytes * keyCount;
        // A frame that starts exactly at the requested time is still taken, so its segments apply
        // from their first instant. A frame reaching past the end of the data is not read at all.
        if (frameTime > time || next > size)
            break;
        const UInt8* key = stream + position + kFrameHeaderBytes;
        for (UInt32 k = 0; k < keyCount; ++k, key += kKeyBytes)
        {
            UInt32 curve;
            std::memcpy(&curve, key, 4);
            // Overwrites the curve's previous segment; since frames are read in order, the entry
            // ends up with the latest key that was passed.
            StreamedCurveCache& entry = memory.caches[curve];
            entry.time = frameTime;
            std::memcpy(entry.coefficients, key + 4, 16);
        }
        position = next;
    }
    // readPosition now points at the first frame not yet applied, where the next forward seek
    // resumes.
    memory.time = time;
    memory.readPosition = (UInt32)position;
}

// Evaluates the curves in blocks of four and the remainder one by one: 10 curves make two blocks
// and two single calls of Cubic. It writes cacheCount floats, so values needs room for that many.
void SampleStreamedClip(const StreamedClip& streamedClip, StreamedClipMemory& memory, float time, float* values)
{
    using namespace math;
    SeekStreamedClip(streamedClip, memory, time);
    const StreamedCurveCache* caches = memory.caches;
    const UInt32 count = memory.cacheCount;
    const v4 t = Splat(time);
    UInt32 i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const StreamedCurveCache* e = caches + i;
        // A prefetch is a hint that cannot fault, so the last blocks need no bounds test for it.
        _mm_prefetch(reinterpret_cast<const char*>(e + 8), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(e + 10), _MM_HINT_T0);
        // Each lane gets its own distance, because the four curves may have started their segments
        // at different times.
        const v4 d = _mm_sub_ps(t, Set(e[0].time, e[1].time, e[2].time, e[3].time));
        v4 r = Set(e[0].coefficients[0], e[1].coefficients[0], e[2].coefficients[0], e[3].coefficients[0]);
        // The same Horner steps as Cubic; both have to change together, or a curve's value would
        // depend on whether it falls in a block or in the remainder.
        for (int c = 1; c < 4; ++c)
            r = _mm_add_ps(_mm_mul_ps(r, d), Set(e[0].coefficients[c], e[1].coefficients[c], e[2].coefficients[c],
                                                 e[3].coefficients[c]));
        _mm_storeu_ps(values + i, r);
    }
    for (; i < count; ++i)
        values[i] = Cubic(caches[i], time);
}

// Moves the shared caches just as full sampling does, so alternating between two times through one
// memory replays the stream at each step back. The index must lie below the streamed curve count.
float SampleStreamedClipAtIndex(const StreamedClip& streamedClip, StreamedClipMemory& memory, UInt32 index, float time)
{
    SeekStreamedClip(streamedClip, memory, time);
    return Cubic(memory.caches[index], time);
}

// Finds the two frames around a time and the weight of the right one. At 30 samples per second,
// 0.25 seconds after the begin time gives 7.5: left 7, right 8, fraction 0.5. Past the last frame
// both indices clamp to it, so the fraction no longer matters.
void FindDenseClipFrames(const DenseClip& denseClip, float time, SInt32& left, SInt32& right, float& fraction)
{
    const float x = (time - denseClip.m_BeginTime) * denseClip.m_SampleRate;
    float whole;
    fraction = std::modf(x, &whole);
    // Kept in 64 bits so that n + 1 below cannot overflow at the top of the 32-bit range.
    const SInt64 n = FloatToIntSaturated(whole);
    const SInt64 last = denseClip.m_FrameCount > 0 ? denseClip.m_FrameCount - 1 : 0;
    left = (SInt32)(n < 0 ? 0 : (n > last ? last : n));
    right = (SInt32)(n + 1 < 0 ? 0 : (n + 1 > last ? last : n + 1));
}

void SampleDenseClip(const DenseClip& denseClip, float time, float* values)
{
    const UInt32 curves = denseClip.m_CurveCount;
    // A clip without frames has no samples to read: its curves stay at 0.
    if (denseClip.m_FrameCount <= 0)
    {
        std::memset(values, 0, sizeof(float) * curves);
        return;
    }
    SInt32 left, right;
    float fraction;
    FindDenseClipFrames(denseClip, time, left, right, fraction);
    // Samples are stored frame by frame, one float per curve, so a frame starts at its number
    // times the curve count. Widening first keeps that product out of 32 bits.
    const float* l = denseClip.m_SampleArray.Get() + (size_t)left * curves;
    const float* r = denseClip.m_SampleArray.Get() + (size_t)right * curves;
    for (UInt32 c = 0; c < curves; ++c)
        values[c] = l[c] + fraction * (r[c] - l[c]);
}

// Has to agree with SampleDenseClip, including the 0 for a clip without frames.
float SampleDenseClipAtIndex(const DenseClip& denseClip, UInt32 index, float time)
{
    if (denseClip.m_FrameCount <= 0)
        return 0.0f;
    SInt32 left, right;
    float fraction;
    FindDenseClipFrames(denseClip, time, left, right, fraction);
    const float l = denseClip.m_SampleArray.Get()[(size_t)left * denseClip.m_CurveCount + index];
    const float r = denseClip.m_SampleArray.Get()[(size_t)right * denseClip.m_CurveCount + index];
    return l + fraction * (r - l);
}

void SampleConstantClip(const ConstantClip& constantClip, UInt32 count, float* values)
{
    // The count may be 0 for a clip with no constant data, and memcpy needs valid pointers even
    // for zero bytes.
    if (count)
        std::memcpy(values, constantClip.m_Data.Get(), sizeof(float) * count);
}

float SampleConstantClipAtIndex(const ConstantClip& constantClip, UInt32 index)
{
    return constantClip.m_Data.Get()[index];
}

// The three stores write back to back into output.values, which must hold the streamed and dense
// curves plus constantCount. The memory has to be created for this same clip, since its caches are
// indexed by the clip's curve numbers.
void SampleClip(const Clip& clip, const ClipInput& input, ClipMemory& memory, ClipOutput& output)
{
    const UInt32 streamed = clip.m_StreamedClip.curveCount;
    const UInt32 dense = clip.m_DenseClip.m_CurveCount;
    if (streamed)
        SampleStreamedClip(clip.m_StreamedClip, memory.m_StreamedClipMemory, input.time, output.values);
    if (dense)
        SampleDenseClip(clip.m_DenseClip, input.time, output.values + streamed);
    if (memory.constantCount)
        SampleConstantClip(clip.m_ConstantClip, memory.constantCount, output.values + streamed + dense);
}

// Each store passed over is subtracted from the index. With 10 streamed and 5 dense curves, index
// 12 is dense curve 2 and index 17 is constant 2. An index past the dense curves must lie inside
// the stored constants.
float SampleClipAtIndex(const Clip& clip, const ClipInput& input, ClipMemory& memory, UInt32 index)
{
    const UInt32 streamed = clip.m_StreamedClip.curveCount;
    if (index < streamed)
        return SampleStreamedClipAtIndex(clip.m_StreamedClip, memory.m_StreamedClipMemory, index, input.time);
    index -= streamed;
    if (index < clip.m_DenseClip.m_CurveCount)
        return SampleDenseClipAtIndex(clip.m_DenseClip, index, input.time);
    return SampleConstantClipAtIndex(clip.m_ConstantClip, index - clip.m_DenseClip.m_CurveCount);
}
} // namespace tarvolo
