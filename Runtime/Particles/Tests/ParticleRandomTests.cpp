// The particle random sequence against xorshift-128 written out here, its float and byte draws,
// and the fixed sequence of a module offset.

#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Particles/ParticleRandom.h"

namespace
{
struct Reference
{
    uint32_t s[4];
    explicit Reference(uint32_t seed)
    {
        s[0] = seed;
        // The product is formed in 64 bits and cut back to 32, which is the remainder modulo 2^32.
        // Seed 0 gives 0, 1, 1812433254 and so on, so the state is never all zero, where xorshift
        // would be stuck.
        for (int i = 1; i < 4; ++i)
            s[i] = (uint32_t)((uint64_t)s[i - 1] * 1812433253ull + 1ull);
    }
    uint32_t Next()
    {
        // t must be taken from the oldest word before the shift below overwrites it.
        uint32_t t = s[0] ^ (s[0] << 11);
        s[0] = s[1];
        s[1] = s[2];
        s[2] = s[3];
        s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
        return s[3];
    }
};

TEST(ParticleRandom, SequenceIsXorshift128SeededByTheMultiplier)
{
    for (uint32_t seed : {0u, 1u, 12345u, 0xFFFFFFFFu, 0x96AA4DE3u})
    {
        Rand random(seed);
        Reference reference(seed);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(random.Get(), reference.Next()) << "seed " << seed << " draw " << i;
    }
}

TEST(ParticleRandom, FloatAndByteDraws)
{
    // The low 23 bits are divided by 0x7FFFFF, so the range includes 1.0 itself. Code that scales
    // a draw into an index has to allow for that.
    EXPECT_EQ(Rand::ToFloat(0x7FFFFFu), 1.0f);
    EXPECT_EQ(Rand::ToFloat(0x7FFFFEu), 0.99999988f);
    EXPECT_EQ(Rand::ToFloat(0xFF800000u), 0.0f) << "only the low 23 bits count";
    EXPECT_EQ(Rand::ToByte(0x007F8000u), 0xFF);
    EXPECT_EQ(Rand::ToByte(0x00008000u), 0x01);
    EXPECT_EQ(Rand::ToByte(0xFF807FFFu), 0x00) << "bits 15 to 22 only";
}

TEST(ParticleRandom, ModuleOffsetGivesItsOwnFixedSequence)
{
    const uint32_t seed = 0xDEADBEEFu;
    ParticleRandom first(seed, kParticleRandomStartSpeed);
    ParticleRandom again(seed, kParticleRandomStartSpeed);
    // The unsigned sum wraps modulo 2^32, here to 0x75580CD2.
    Reference reference(seed + 0x96AA4DE3u);
    Reference unshifted(seed);
    bool differs = false;
    for (int i = 0; i < 16; ++i)
    {
        const uint32_t value = first.Get();
        EXPECT_EQ(value, again.Get());
        EXPECT_EQ(value, reference.Next());
        // One differing draw out of the 16 is enough, so a chance match in a single position does
        // not fail the test.
        differs = differs || value != unshifted.Next();
    }
    EXPECT_TRUE(differs);
}
} // namespace

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Particles/ModuleSpace.h"

namespace
{
TEST(ModuleSpace, ATransformOnlyWhenExactlyOneFlagIsSet)
{
    Matrix4x4f emitter;
    QuaternionToMatrix(EulerToQuaternion(Vector3f(0.3f, 1.1f, -0.4f)), emitter);
    emitter.Get(0, 3) = 5.0f;
    emitter.Get(1, 3) = -2.0f;
    emitter.Get(2, 3) = 1.0f;
    Matrix4x4f a, b;
    const Vector3f p(1.0f, 2.0f, 3.0f);
    // Each value packs two flags, the first in the high four bits and the second in the low four.
    // 0x21 and 0x12 pair a 2 with a 1: any non-zero value counts as set, so comparing the flags
    // for equality would be wrong.
    for (UInt8 flags : {0x00, 0x11, 0x21, 0x12})
    {
        const UInt8 world = flags >> 4, inWorld = flags & 0xF;
        EXPECT_FALSE(GetModuleSpaceMatrices(a, b, world, inWorld, emitter)) << (int)world << " " << (int)inWorld;
        // When no change of space is needed the matrices must still be written, as identities, so
        // callers can apply them without looking at the result.
        EXPECT_EQ(a.MultiplyPoint3(p).x, p.x);
        EXPECT_EQ(b.MultiplyPoint3(p).z, p.z);
    }
    ASSERT_TRUE(GetModuleSpaceMatrices(a, b, 1, 0, emitter));
    EXPECT_NEAR(a.MultiplyPoint3(p).x, emitter.MultiplyPoint3(p).x, 1e-6);
    EXPECT_NEAR(b.MultiplyPoint3(a.MultiplyPoint3(p)).y, p.y, 1e-5) << "B undoes A";
    ASSERT_TRUE(GetModuleSpaceMatrix(a, 0, 1, emitter));
    EXPECT_NEAR(a.MultiplyPoint3(emitter.MultiplyPoint3(p)).z, p.z, 1e-5) << "world-space module: the inverse";
}
} // namespace
