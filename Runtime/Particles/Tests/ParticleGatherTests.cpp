// Gathering a hierarchy for one mesh: children without a renderer of their own join the root's
// particles, local-space systems arrive in world space, and the render arrays carry each
// system's own modules.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Particles/RenderArrays.h"
#include "Runtime/Particles/Tests/Support/ParticleTestSupport.h"

namespace
{
using namespace ParticleTesting;

// n particles whose seed names the system (tag) and the particle.
void Fill(ParticleSystem& system, int n, UInt32 tag, const Vector3f& position)
{
    ParticleBuffer& p = system.particles;
    p.Resize(n);
    for (int i = 0; i < n; ++i)
    {
        const size_t k = (size_t)i;
        p.position[k] = position + Vector3f((float)i, 0.0f, 0.0f);
        p.velocity[k] = Vector3f(1.0f, 0.0f, 0.0f);
        p.animatedVelocity[k] = Vector3f(0.0f, 0.0f, 0.0f);
        p.rotation[k] = 0.0f;
        // The size depends on the tag as well, so a gathered size shows whose particle it was: tag
        // 1 gives 2 and tag 2 gives 3.
        p.size[k] = 1.0f + (float)tag;
        p.color[k] = ColorRGBA32(200, 200, 200, 255);
        // Particle 1 of tag 2 gets seed 201. The seeds of different systems stay apart as long as
        // n is at most 100.
        p.randomSeed[k] = tag * 100u + (UInt32)i;
        p.lifetime[k] = 1.0f;
        p.startLifetime[k] = 2.0f;
    }
}

class ParticleGather : public ::testing::Test
{
protected:
    void SetUp() override { EnsureParticleClasses(); }
    void TearDown() override
    {
        // Objects go in the reverse of their creation order, so a child is destroyed before the
        // parent it hangs under.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyParticleObject(**it);
    }
    // The new object is appended to m_Objects, so right after a call m_Objects.back() is the
    // object of the system just made. The tests use this to name a parent.
    ParticleSystem& Make(const char* name, bool withRenderer, Corva::GameObject* parent)
    {
        Corva::GameObject& object = MakeParticleObject(name, withRenderer);
        if (parent)
            object.GetTransform()->SetParent(parent->GetTransform());
        m_Objects.push_back(&object);
        return SystemOf(object);
    }
    std::vector<Corva::GameObject*> m_Objects;
};

TEST_F(ParticleGather, ChildrenWithoutRendererJoinInWorldSpace)
{
    ParticleSystem& root = Make("root", true, nullptr);
    Corva::GameObject& rootObject = *m_Objects.back();
    ParticleSystem& plain = Make("plain child", false, &rootObject);
    Corva::GameObject& plainObject = *m_Objects.back();
    ParticleSystem& drawn = Make("child with renderer", true, &rootObject);
    // The argument is evaluated before Make appends anything, so back() is still the drawn child
    // and the grandchild is parented to it.
    ParticleSystem& grandchild = Make("grandchild of the drawn child", false, m_Objects.back());
    (void)plainObject;
    Fill(root, 3, 1, Vector3f(0, 0, 0));
    Fill(plain, 2, 2, Vector3f(0, 0, 0));
    Fill(drawn, 4, 3, Vector3f(0, 0, 0));
    Fill(grandchild, 5, 4, Vector3f(0, 0, 0));
    // The plain child simulates in local space under a parent moved to (10, 0, 0) and turned a
    // quarter about y: local (i, 0, 0) is world (10, 0, -i), local velocity x is world -z.
    rootObject.GetTransform()->SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    rootObject.GetTransform()->SetRotation(Quaternionf(0.0f, std::sin(0.7853982f), 0.0f, std::cos(0.7853982f)));
    plain.settings.simulateInLocalSpace = true;
    plain.sizeOverLifetime.enabled = 1;
    // The constant curve multiplies the particle's own size: the plain child's particles have size
    // 3 from Fill, and 3 * 3 gives the 9 expected below.
    plain.sizeOverLifetime.curve.scalar = 3.0f;

    int total = 0;
    ParticleSystem::CountHierarchyParticles(total, root, true);
    // 3 + 2 particles. The child with a renderer is left out together with everything below it, so
    // the grandchild's 5 do not count although it has no renderer itself.
    ASSERT_EQ(total, 5) << "the root and the plain child only";
    ParticleBuffer target;
    // The target and both arrays are sized from the count before gathering, so the count and the
    // gathering have to select the same systems.
    target.Resize(total);
    std::vector<ColorRGBA32> colors((size_t)total);
    std::vector<float> sizes((size_t)total);
    RenderArrays arrays;
    arrays.colors = colors.data();
    arrays.sizes = sizes.data();
    arrays.capacity = total;
    int offset = 0;
    // The offset is the running write position. The root fills entries 0 to 2 and the plain child
    // 3 and 4, which leaves it at 5.
    ParticleSystem::GatherHierarchyParticles(offset, target, arrays, root, true, false);
    EXPECT_EQ(offset, 5);
    std::vector<UInt32> seeds(target.randomSeed.begin(), target.randomSeed.end());
    EXPECT_EQ(seeds, (std::vector<UInt32>{100, 101, 102, 200, 201}));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(target.position[(size_t)i].x, (float)i) << "world-space root stays";
        EXPECT_EQ(sizes[(size_t)i], 2.0f);
    }
    for (int i = 0; i < 2; ++i)
    {
        const Vector3f& p = target.position[(size_t)(3 + i)];
        EXPECT_NEAR(p.x, 10.0f, 1e-5f);
        // Particle 1 sits at local (1, 0, 0) and arrives at world (10, 0, -1).
        EXPECT_NEAR(p.z, -(float)i, 1e-5f);
        EXPECT_NEAR(target.velocity[(size_t)(3 + i)].z, -1.0f, 1e-5f);
        EXPECT_EQ(sizes[(size_t)(3 + i)], 9.0f) << "the child's own size module";
        EXPECT_EQ(colors[(size_t)(3 + i)].GetUInt32(), ColorRGBA32(200, 200, 200, 255).GetUInt32());
    }
    // The change to world space is applied to the gathered copy. If it touched the source, the
    // child's next local-space step would start from world positions.
    EXPECT_EQ(plain.particles.position[1].x, 1.0f) << "the child's own particles stay local";
    EXPECT_EQ(arrays.frames, nullptr) << "no texture sheet, no frames";
}

TEST_F(ParticleGather, FramesAppearWithTheFirstSheetAndEarlierOnesAreZero)
{
    ParticleSystem& root = Make("root", true, nullptr);
    ParticleSystem& sheet = Make("sheet child", false, m_Objects.back());
    Fill(root, 2, 1, Vector3f(0, 0, 0));
    Fill(sheet, 2, 2, Vector3f(0, 0, 0));
    sheet.textureSheet.enabled = 1;
    sheet.textureSheet.frameOverTime.scalar = 0.25f;
    ParticleBuffer target;
    target.Resize(4);
    std::vector<ColorRGBA32> colors(4);
    std::vector<float> sizes(4);
    RenderArrays arrays;
    arrays.colors = colors.data();
    arrays.sizes = sizes.data();
    arrays.capacity = 4;
    int offset = 0;
    ParticleSystem::GatherHierarchyParticles(offset, target, arrays, root, true, false);
    // The frames pointer was left unset, and the gathering supplied an array when it reached the
    // child's sheet. The root's two entries come before it and have no sheet, so they must read 0.
    ASSERT_NE(arrays.frames, nullptr);
    EXPECT_TRUE(arrays.ownsFrames);
    EXPECT_EQ(arrays.frames[0], 0.0f);
    EXPECT_EQ(arrays.frames[1], 0.0f);
    EXPECT_FLOAT_EQ(arrays.frames[2], 0.25f);
    EXPECT_FLOAT_EQ(arrays.frames[3], 0.25f);
    int x = 0, y = 0;
    sheet.textureSheet.tilesX = 4;
    sheet.textureSheet.tilesY = 2;
    ParticleSystem::GetSheetTiles(sheet, x, y);
    // Both tile counts are packed into one number, so 4 by 2 reads as 42 and the 1 by 1 of a
    // disabled sheet as 11.
    EXPECT_EQ(x * 10 + y, 42);
    ParticleSystem::GetSheetTiles(root, x, y);
    EXPECT_EQ(x * 10 + y, 11) << "sheet off";
    // ownsFrames is set, so the caller has to free this array. The colours and sizes belong to the
    // vectors above and are not freed here.
    FreeWithLabel(arrays.frames, kParticleFrameLabel);
}
} // namespace
