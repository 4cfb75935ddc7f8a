// The particle buffer's parallel arrays: optional arrays stay empty while off, channel counts,
// appending, adopted storage, and killing a particle by moving the last one into its slot.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/Tests/Support/ParticleTestSupport.h"

namespace
{
// Derives the values from the index, so a test can tell which particle a slot came from: particle
// 3 has seed 103, lifetime 13 and 1003 in extra channel 0. Optional arrays are written only when
// in use, since they are empty otherwise. The axis of rotation is not set.
void Fill(ParticleBuffer& buffer, int count)
{
    buffer.Resize(count);
    for (int i = 0; i < count; ++i)
    {
        const size_t k = (size_t)i;
        buffer.position[k] = Vector3f((float)i, 0.0f, 0.0f);
        buffer.velocity[k] = Vector3f(0.0f, (float)i, 0.0f);
        buffer.animatedVelocity[k] = Vector3f(0.0f, 0.0f, (float)i);
        buffer.rotation[k] = (float)i;
        buffer.size[k] = 1.0f + i;
        buffer.color[k] = ColorRGBA32((uint8_t)i, 0, 0, 255);
        buffer.randomSeed[k] = 100u + (UInt32)i;
        buffer.lifetime[k] = 10.0f + i;
        buffer.startLifetime[k] = 20.0f + i;
        if (buffer.usesAngularVelocity)
            buffer.angularVelocity[k] = -(float)i;
        for (int c = 0; c < buffer.extraChannelCount; ++c)
            buffer.extraChannels[c][k] = 1000.0f * (c + 1) + i;
    }
}

// Swap, copy and resize all run with the optional arrays off, so none of them may touch or grow
// those arrays. The seeds show the direction: swapping 0 and 4 puts 104 in slot 0, and
// CopyParticle(1, 3) writes particle 3 into slot 1.
TEST(ParticleBuffer, OptionalArraysStayEmptyWhileOff)
{
    ParticleBuffer buffer;
    Fill(buffer, 5);
    buffer.SwapParticles(0, 4);
    buffer.CopyParticle(1, 3);
    buffer.Resize(8);
    EXPECT_EQ(buffer.GetCount(), 8);
    EXPECT_TRUE(buffer.angularVelocity.empty());
    EXPECT_TRUE(buffer.axisOfRotation.empty());
    EXPECT_EQ(buffer.randomSeed[0], 104u);
    EXPECT_EQ(buffer.randomSeed[1], 103u);
    EXPECT_EQ(buffer.position.label(), kMemDynamicArray);

    buffer.EnableAxisOfRotation();
    // An ASSERT, because the next check indexes element 7.
    ASSERT_EQ(buffer.axisOfRotation.size(), 8u);
    EXPECT_EQ(buffer.axisOfRotation[7].y, 1.0f) << "existing particles get (0, 1, 0)";
    buffer.SetExtraChannelCount(2);
    buffer.SetExtraChannelCount(1);
    EXPECT_EQ(buffer.extraChannelCount, 1);
    EXPECT_EQ(buffer.extraChannels[1].size(), 8u) << "a lower count leaves the arrays alone";
}

TEST(ParticleBuffer, AppendFromCopiesEveryArrayInUseAndAnEmptySourceChangesNothing)
{
    ParticleBuffer target, source, empty;
    target.EnableAngularVelocity();
    target.SetExtraChannelCount(1);
    Fill(target, 2);
    source.SetExtraChannelCount(1);
    Fill(source, 3);
    // The target is grown first; the append then writes from slot 2 on, so source particle 2 lands
    // in slot 4 with seed 102 and channel value 1002.
    target.Resize(5);
    target.AppendFrom(source, 2, false, true);
    EXPECT_EQ(target.randomSeed[4], 102u);
    EXPECT_EQ(target.angularVelocity[3], 0.0f) << "a source without angular velocity gives 0";
    EXPECT_EQ(target.extraChannels[0][4], 1002.0f);
    EXPECT_EQ(target.lifetime[1], 11.0f);
    target.AppendFrom(empty, 5, true, true);
    EXPECT_EQ(target.GetCount(), 5);
}

// The arrays lie one after another, each sized for the 10 particles, so an array's offset is 10
// times the bytes per particle before it. Three vectors and six 4-byte values make 60 bytes;
// angular velocity adds 4, the axis 12 and two channels 8, giving 84. The last channel starts at
// 80 x 10 and ends with the block.
TEST(ParticleBuffer, AdoptStorageLaysTheArraysOutInOneBlock)
{
    ParticleBuffer buffer;
    buffer.EnableAngularVelocity();
    buffer.EnableAxisOfRotation();
    buffer.SetExtraChannelCount(2);
    EXPECT_EQ(buffer.GetBytesPerParticle(), 84);
    std::vector<char> block(84 * 10);
    buffer.AdoptStorage(block.data(), 10);
    EXPECT_EQ(buffer.GetCount(), 10);
    EXPECT_EQ((char*)buffer.position.data(), block.data());
    EXPECT_EQ((char*)buffer.angularVelocity.data(), block.data() + 10 * 40);
    EXPECT_EQ((char*)buffer.axisOfRotation.data(), block.data() + 10 * 64);
    EXPECT_EQ((char*)buffer.extraChannels[1].data(), block.data() + 10 * 80);
    // The buffer only points into the block, which the vector frees.
    EXPECT_FALSE(buffer.position.owns_data());
}

TEST(ParticleKill, KillingParticle3Of10MovesTheLastIntoItsSlot)
{
    ParticleSystem& system = ParticleTesting::MakeSystem("kill");
    Fill(system.particles, 10);
    int count = 10;
    // The count is passed by reference and lowered to 9. Slot 3 now holds former particle 9, so a
    // loop that kills has to look at the same index again.
    ParticleSystem::KillParticle(system, system.particles, 3, count);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(system.particles.randomSeed[3], 109u);
    EXPECT_EQ(system.particles.position[3].x, 9.0f);
    // With 9 left, index 8 is the last one, so no other particle moves and slot 7 keeps its seed.
    ParticleSystem::KillParticle(system, system.particles, 8, count);
    EXPECT_EQ(count, 8) << "killing the last particle only lowers the count";
    EXPECT_EQ(system.particles.randomSeed[7], 107u);
    ParticleTesting::DestroySystem(system);
}
} // namespace
