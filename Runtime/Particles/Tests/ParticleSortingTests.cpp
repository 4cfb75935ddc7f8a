// Drawing order: integer keys, the buffer and the render arrays moved together into the order a
// plain sort of the keys gives, no swap for a sorted buffer, and the stack limit of the items.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/RenderArrays.h"

namespace
{
struct SortFixture
{
    ParticleBuffer buffer;
    std::vector<ColorRGBA32> colors;
    std::vector<float> sizes;
    std::vector<float> frames;
    RenderArrays arrays;

    // Every array of particle i carries i, so that a particle torn apart by the sort shows.
    explicit SortFixture(int count, bool withFrames = true)
    {
        buffer.EnableAngularVelocity();
        buffer.SetExtraChannelCount(1);
        buffer.Resize(count);
        colors.resize((size_t)count);
        sizes.resize((size_t)count);
        frames.resize((size_t)count);
        for (int i = 0; i < count; ++i)
        {
            const size_t k = (size_t)i;
            buffer.position[k] = Vector3f(0.0f, 0.0f, 0.0f);
            buffer.velocity[k] = Vector3f((float)i, 0.0f, 0.0f);
            buffer.animatedVelocity[k] = Vector3f(0.0f, (float)i, 0.0f);
            buffer.rotation[k] = (float)i;
            buffer.angularVelocity[k] = (float)i;
            buffer.size[k] = (float)i;
            buffer.color[k] = ColorRGBA32::FromUInt32((UInt32)i);
            buffer.randomSeed[k] = (UInt32)i;
            buffer.lifetime[k] = 1.0f;
            buffer.startLifetime[k] = 1.0f;
            buffer.extraChannels[0][k] = (float)i;
            colors[k] = ColorRGBA32::FromUInt32((UInt32)i + 1000u);
            sizes[k] = (float)i + 0.5f;
            frames[k] = (float)i + 0.25f;
        }
        arrays.colors = colors.data();
        arrays.sizes = sizes.data();
        arrays.frames = withFrames ? frames.data() : nullptr;
    }

    // The particle now at slot k came from original index randomSeed[k]; all its arrays agree.
    void ExpectWhole(int k) const
    {
        const size_t s = (size_t)k;
        const UInt32 i = buffer.randomSeed[s];
        EXPECT_EQ(buffer.velocity[s].x, (float)i);
        EXPECT_EQ(buffer.animatedVelocity[s].y, (float)i);
        EXPECT_EQ(buffer.rotation[s], (float)i);
        EXPECT_EQ(buffer.angularVelocity[s], (float)i);
        EXPECT_EQ(buffer.size[s], (float)i);
        EXPECT_EQ(buffer.color[s].GetUInt32(), i);
        EXPECT_EQ(buffer.extraChannels[0][s], (float)i);
        EXPECT_EQ(colors[s].GetUInt32(), i + 1000u);
        EXPECT_EQ(sizes[s], (float)i + 0.5f);
        if (arrays.frames)
        {
            EXPECT_EQ(frames[s], (float)i + 0.25f);
        }
    }
};

// A view matrix whose third row is the axis (0, 0, -1): keys are -z x 40000.
Matrix4x4f LookDownZ()
{
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(2, 2) = -1.0f;
    return m;
}

TEST(ParticleSorting, DistinctKeysFollowAPlainSort)
{
    for (int count : {1, 2, 17, 248, 249, 1000})
        for (int mode : {1, 2, 3})
        {
            SortFixture fixture(count);
            std::mt19937 rng((unsigned)(count * 7 + mode));
            std::vector<int> keys;
            std::vector<int> used;
            for (int i = 0; i < count; ++i)
            {
                // Distinct keys: distinct multiples of 1/16, exact in float and after x 40000.
                int v;
                do
                    v = std::uniform_int_distribution<int>(-4000, 4000)(rng);
                while (std::find(used.begin(), used.end(), v) != used.end());
                used.push_back(v);
                const float value = (float)v / 16.0f;
                const size_t k = (size_t)i;
                if (mode == 1)
                    fixture.buffer.position[k] = Vector3f(3.0f, -2.0f, -value);
                else
                {
                    fixture.buffer.startLifetime[k] = 1000.0f;
                    fixture.buffer.lifetime[k] = 1000.0f - (value + 300.0f);
                }
                keys.push_back(mode == 3 ? -(int)((value + 300.0f) * 40000.0f)
                                         : (int)((mode == 1 ? value : value + 300.0f) * 40000.0f));
            }
            std::vector<int> expected(keys);
            std::sort(expected.begin(), expected.end());
            ParticleSystem::SortParticles(LookDownZ(), fixture.buffer, mode, fixture.arrays, true);
            for (int k = 0; k < count; ++k)
            {
                EXPECT_EQ(keys[fixture.buffer.randomSeed[(size_t)k]], expected[(size_t)k])
                    << "count " << count << " mode " << mode << " slot " << k;
                fixture.ExpectWhole(k);
            }
        }
}

TEST(ParticleSorting, KeysAreTruncatedAndClosePairsTie)
{
    ParticleBuffer buffer;
    buffer.Resize(4);
    buffer.position[0] = Vector3f(0.0f, 0.0f, -1.0f);
    buffer.position[1] = Vector3f(0.0f, 0.0f, -1.00001f);
    buffer.position[2] = Vector3f(0.0f, 0.0f, 0.0000249f);
    buffer.position[3] = Vector3f(0.0f, 0.0f, 2.5e-5f);
    ParticleSystem::SortItem items[4];
    ParticleSystem::BuildSortKeys(items, Vector3f(0.0f, 0.0f, -1.0f), buffer, 1);
    EXPECT_EQ(items[0].key, 40000);
    EXPECT_EQ(items[1].key, 40000) << "1e-5 apart: 0.4 after scaling";
    EXPECT_EQ(items[2].key, 0) << "-0.996 truncates toward zero";
    EXPECT_EQ(items[3].key, -1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(items[i].index, i);
    ParticleSystem::SortItem untouched[4] = {{9, 9}, {9, 9}, {9, 9}, {9, 9}};
    ParticleSystem::BuildSortKeys(untouched, Vector3f(0.0f, 0.0f, 1.0f), buffer, 4);
    EXPECT_EQ(untouched[0].index, 9);
    EXPECT_EQ(untouched[3].key, 9);
}

TEST(ParticleSorting, SortedBufferIsNotTouchedAndFramesMayBeAbsent)
{
    // Ages already ascending: the youngest-first order is the buffer's, every particle stays put.
    SortFixture fixture(300, false);
    for (int i = 0; i < 300; ++i)
    {
        fixture.buffer.startLifetime[(size_t)i] = 10.0f;
        fixture.buffer.lifetime[(size_t)i] = 10.0f - 0.01f * (float)i;
    }
    ParticleSystem::SortParticles(LookDownZ(), fixture.buffer, 2, fixture.arrays, true);
    for (int k = 0; k < 300; ++k)
        EXPECT_EQ(fixture.buffer.randomSeed[(size_t)k], (UInt32)k);

    // Reversed with the frames absent: colours and sizes still move with their particles.
    ParticleSystem::SortParticles(LookDownZ(), fixture.buffer, 3, fixture.arrays, true);
    for (int k = 0; k < 300; ++k)
    {
        EXPECT_EQ(fixture.buffer.randomSeed[(size_t)k], (UInt32)(299 - k));
        fixture.ExpectWhole(k);
    }
}

TEST(ParticleSorting, ItemsStayOnTheStackUpTo248)
{
    BaseAllocator* temp = GetMemoryManager().GetAllocator(kMemTempAlloc);
    ASSERT_NE(temp, nullptr);
    for (int count : {248, 249})
    {
        SortFixture fixture(count);
        for (int i = 0; i < count; ++i)
            fixture.buffer.position[(size_t)i] = Vector3f(0.0f, 0.0f, (float)i);
        // Held while sorting, this block lifts the allocator to its peak, so that any block the
        // sort takes from it raises the peak by the block's size.
        const size_t lift = temp->GetPeakAllocatedMemorySize() - temp->GetAllocatedMemorySize() + 64;
        void* held = MallocWithLabel(lift, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
        const size_t peakBefore = temp->GetPeakAllocatedMemorySize();
        const size_t before = temp->GetAllocatedMemorySize();
        ASSERT_EQ(peakBefore, before);
        ParticleSystem::SortParticles(LookDownZ(), fixture.buffer, 1, fixture.arrays, true);
        const size_t peakAfter = temp->GetPeakAllocatedMemorySize();
        EXPECT_EQ(temp->GetAllocatedMemorySize(), before) << "freed again";
        FreeWithLabel(held, kMemTempAlloc);
        if (count == 248)
            EXPECT_EQ(peakAfter, peakBefore) << "no item array on the heap";
        else
            EXPECT_GE(peakAfter, peakBefore + 8u * 249u) << "249 particles allocate their items";
    }
}
} // namespace
