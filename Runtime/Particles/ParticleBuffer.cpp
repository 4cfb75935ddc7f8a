/*
 * Sizes, moves and copies whole particles across the parallel arrays. Nine arrays are always in
 * use; the others take part only when their flag or the channel count says so, and every method
 * here repeats that same selection. The length of position is the particle count, from which newly
 * enabled arrays are sized. An array added to the buffer has to be added to each of these methods,
 * or its elements would drift away from their particles.
 */
#include "Runtime/Particles/ParticleBuffer.h"

#include "Runtime/Core/Memory/MemoryLabels.h"

ParticleBuffer::ParticleBuffer()
    : position(kMemDynamicArray), velocity(kMemDynamicArray), animatedVelocity(kMemDynamicArray),
      axisOfRotation(kMemDynamicArray), rotation(kMemDynamicArray), angularVelocity(kMemDynamicArray),
      size(kMemDynamicArray), color(kMemDynamicArray), randomSeed(kMemDynamicArray), lifetime(kMemDynamicArray),
      startLifetime(kMemDynamicArray)
{
    for (auto& channel : extraChannels)
        channel = dynamic_array<float>(kMemDynamicArray);
}

// A negative count is taken as 0. Optional arrays not in use are not resized and can keep an
// outdated length until they are enabled.
void ParticleBuffer::Resize(int count)
{
    const size_t n = (size_t)(count < 0 ? 0 : count);
    position.resize_uninitialized(n);
    velocity.resize_uninitialized(n);
    animatedVelocity.resize_uninitialized(n);
    rotation.resize_uninitialized(n);
    size.resize_uninitialized(n);
    color.resize_uninitialized(n);
    randomSeed.resize_uninitialized(n);
    lifetime.resize_uninitialized(n);
    startLifetime.resize_uninitialized(n);
    if (usesAxisOfRotation)
        axisOfRotation.resize_uninitialized(n);
    if (usesAngularVelocity)
        angularVelocity.resize_uninitialized(n);
    for (int k = 0; k < extraChannelCount; ++k)
        extraChannels[k].resize_uninitialized(n);
}

namespace
{
template <class T>
void SwapElements(dynamic_array<T>& a, int i, int j)
{
    const T t = a[(size_t)i];
    a[(size_t)i] = a[(size_t)j];
    a[(size_t)j] = t;
}
} // namespace

void ParticleBuffer::SwapParticles(int i, int j)
{
    SwapElements(position, i, j);
    SwapElements(velocity, i, j);
    SwapElements(animatedVelocity, i, j);
    SwapElements(rotation, i, j);
    SwapElements(size, i, j);
    SwapElements(color, i, j);
    SwapElements(randomSeed, i, j);
    SwapElements(lifetime, i, j);
    SwapElements(startLifetime, i, j);
    if (usesAxisOfRotation)
        SwapElements(axisOfRotation, i, j);
    if (usesAngularVelocity)
        SwapElements(angularVelocity, i, j);
    for (int k = 0; k < extraChannelCount; ++k)
        SwapElements(extraChannels[k], i, j);
}

// Overwrites dst and leaves src as it was, so removing a particle by copying another over it also
// needs a Resize.
void ParticleBuffer::CopyParticle(int dst, int src)
{
    const size_t d = (size_t)dst, s = (size_t)src;
    position[d] = position[s];
    velocity[d] = velocity[s];
    animatedVelocity[d] = animatedVelocity[s];
    rotation[d] = rotation[s];
    size[d] = size[s];
    color[d] = color[s];
    randomSeed[d] = randomSeed[s];
    lifetime[d] = lifetime[s];
    startLifetime[d] = startLifetime[s];
    if (usesAxisOfRotation)
        axisOfRotation[d] = axisOfRotation[s];
    if (usesAngularVelocity)
        angularVelocity[d] = angularVelocity[s];
    for (int k = 0; k < extraChannelCount; ++k)
        extraChannels[k][d] = extraChannels[k][s];
}

namespace
{
// A raw copy without bounds checks: to must already hold at + count elements, T must be trivially
// copyable, and the two ranges must not overlap.
template <class T>
void CopyInto(dynamic_array<T>& to, const dynamic_array<T>& from, int at, int count)
{
    if (count > 0)
        memcpy(to.data() + at, from.data(), (size_t)count * sizeof(T));
}
} // namespace

// To append 20 particles to 100, resize to 120 first and pass at = 100. Resize leaves the new
// elements unset, so an array in use here that source lacks is filled with a default.
void ParticleBuffer::AppendFrom(const ParticleBuffer& source, int at, bool withAxis, bool withExtraChannels)
{
    const int n = source.GetCount();
    if (n <= 0)
        return;
    CopyInto(position, source.position, at, n);
    CopyInto(velocity, source.velocity, at, n);
    CopyInto(animatedVelocity, source.animatedVelocity, at, n);
    CopyInto(rotation, source.rotation, at, n);
    if (usesAngularVelocity)
    {
        if (source.usesAngularVelocity)
            CopyInto(angularVelocity, source.angularVelocity, at, n);
        else
            memset(angularVelocity.data() + at, 0, (size_t)n * sizeof(float));
    }
    CopyInto(size, source.size, at, n);
    CopyInto(color, source.color, at, n);
    CopyInto(randomSeed, source.randomSeed, at, n);
    CopyInto(lifetime, source.lifetime, at, n);
    CopyInto(startLifetime, source.startLifetime, at, n);
    // Without withAxis the new axes stay unset, and the caller has to fill them.
    if (withAxis && usesAxisOfRotation)
    {
        if (source.usesAxisOfRotation)
            CopyInto(axisOfRotation, source.axisOfRotation, at, n);
        else
            for (int i = 0; i < n; ++i)
                axisOfRotation[(size_t)(at + i)] = Vector3f(0.0f, 0.0f, 1.0f);
    }
    // With three channels here and one in source, channel 0 is copied and channels 1 and 2 are
    // zeroed. Channels that only source has are dropped.
    if (withExtraChannels)
        for (int k = 0; k < extraChannelCount; ++k)
        {
            if (k < source.extraChannelCount)
                CopyInto(extraChannels[k], source.extraChannels[k], at, n);
            else
                memset(extraChannels[k].data() + at, 0, (size_t)n * sizeof(float));
        }
}

void ParticleBuffer::EnableAngularVelocity()
{
    usesAngularVelocity = true;
    angularVelocity.resize_initialized((size_t)GetCount(), 0.0f);
}

void ParticleBuffer::EnableAxisOfRotation()
{
    usesAxisOfRotation = true;
    // Emptied first so that the fill reaches every element, not just those past the old length.
    // Calling this again therefore resets all axes.
    axisOfRotation.resize_uninitialized(0);
    axisOfRotation.resize_initialized((size_t)GetCount(), Vector3f(0.0f, 1.0f, 0.0f));
}

void ParticleBuffer::SetExtraChannelCount(int count)
{
    count = count < 0 ? 0 : (count > kMaxExtraChannels ? kMaxExtraChannels : count);
    // Only newly enabled channels are cleared: going from 1 to 3 zeroes channels 1 and 2 and keeps
    // channel 0. Values left from before an earlier lowering do not come back.
    for (int k = extraChannelCount; k < count; ++k)
    {
        extraChannels[k].resize_uninitialized(0);
        extraChannels[k].resize_initialized((size_t)GetCount(), 0.0f);
    }
    extraChannelCount = count;
}

// Turning events off also discards those already queued.
void ParticleBuffer::SetKeepsCollisionEvents(bool keep)
{
    keepsCollisionEvents = keep;
    if (!keep)
        collisionEvents.Clear();
}

int ParticleBuffer::GetBytesPerParticle() const
{
    // Three vectors of 12 bytes and seven 4-byte values, angular velocity among them, hence the
    // subtraction. With no optional array this is 60; with both and two extra channels, 36 + 28 +
    // 12 + 8 = 84.
    return 3 * 12 + 7 * 4 - (usesAngularVelocity ? 0 : 4) + (usesAxisOfRotation ? 12 : 0) + extraChannelCount * 4;
}

namespace
{
// Returns the cursor just past this array's slice. Element sizes are multiples of 4, so slices
// follow one another without padding if the block itself is aligned to 4.
template <class T>
char* Adopt(dynamic_array<T>& array, char* cursor, int count)
{
    T* first = reinterpret_cast<T*>(cursor);
    array.assign_external(first, first + count);
    return cursor + (size_t)count * sizeof(T);
}
} // namespace

// The block needs count x GetBytesPerParticle() bytes, and the flags and channel count must be
// final before the call, since they decide the layout. For 10 particles velocity starts at byte
// 120 and rotation at 360. Angular velocity lies between rotation and size, unlike in
// ForEachArray's order.
void ParticleBuffer::AdoptStorage(void* block, int count)
{
    char* cursor = static_cast<char*>(block);
    cursor = Adopt(position, cursor, count);
    cursor = Adopt(velocity, cursor, count);
    cursor = Adopt(animatedVelocity, cursor, count);
    cursor = Adopt(rotation, cursor, count);
    if (usesAngularVelocity)
        cursor = Adopt(angularVelocity, cursor, count);
    cursor = Adopt(size, cursor, count);
    cursor = Adopt(color, cursor, count);
    cursor = Adopt(randomSeed, cursor, count);
    cursor = Adopt(lifetime, cursor, count);
    cursor = Adopt(startLifetime, cursor, count);
    if (usesAxisOfRotation)
        cursor = Adopt(axisOfRotation, cursor, count);
    for (int k = 0; k < extraChannelCount; ++k)
        cursor = Adopt(extraChannels[k], cursor, count);
}
