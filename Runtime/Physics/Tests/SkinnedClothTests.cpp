// The skinned cloth and the cloth scenes: the constraint blend over 0.1 s of frames, vertices
// written back equal to the skinned ones with maximum distance 0 and within d with distance d, a
// swapped mesh made again at the next hand-over, the choice of the emptiest cloth scene and the
// release of empty ones, and eight cloth scenes stepped by workers giving the bytes of a serial
// run.

#include <cmath>
#include <cstring>
#include <vector>

#include "Platform/Physics/Cloth.h"
#include "Platform/Physics/Scene.h"
#include "Platform/System/TimeSinceStartup.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

using namespace PhysicsTesting;

namespace
{
// Nothing here calls this directly: the registrar below is given its address, with null as the
// second argument.
void RegisterRendererClasses()
{
    SkinnedMeshRenderer::RegisterSkinnedMeshRendererClass();
}

// A namespace-scope object, so the hand-over happens during static initialisation, ahead of any
// fixture's SetUp.
EngineExtensionRegistrar g_Renderers(&RegisterRendererClasses, nullptr);

// Seconds. Only SetUp, which zeroes it, and Frame, which adds to it, change this clock, so delta
// times don't depend on how fast the machine runs.
double g_Clock = 0;
double FakeClock()
{
    return g_Clock;
}

// The renderer's interleaved skinned output: position then normal, 24 bytes a vertex.
struct SkinnedOutput
{
    // The vector starts as zeros and only float 4 of each vertex is set besides the position,
    // which makes every normal (0, 1, 0). For vertex 2 the position fills floats 12 to 14 and the
    // normal's y is float 16.
    explicit SkinnedOutput(const std::vector<Vector3f>& positions) : floats(positions.size() * 6)
    {
        for (size_t i = 0; i < positions.size(); ++i)
        {
            std::memcpy(&floats[i * 6], &positions[i], 12);
            floats[i * 6 + 4] = 1;
        }
    }
    // After a cloth step this reads what the cloth wrote back, since SetVertices is given pointers
    // into the same floats.
    Vector3f Position(size_t i) const { return Vector3f(floats[i * 6], floats[i * 6 + 1], floats[i * 6 + 2]); }
    std::vector<float> floats;
};

// Drives cloths without a player loop: Frame moves the time, LateUpdate on the cloth moves its
// blend, SetVertices hands over the skinned vertices, and the manager's Begin and End calls step
// the scenes and release the empty ones. The fixture also keeps the meshes, which must outlive the
// renderers that point to them.
class SkinnedCloths : public PhysicsWorld
{
protected:
    void SetUp() override
    {
        PhysicsWorld::SetUp();
        // The fake source is in place and back at 0 before ResetTime, and the cloth random state
        // is reset as well, so a second SetUp within one test starts like the first.
        SetTimeSinceStartupSource(&FakeClock);
        g_Clock = 0;
        time->ResetTime();
        time->SetFixedDeltaTime(0.02f);
        ClothRandom::Reset();
    }
    void TearDown() override
    {
        // The order matters: the objects go first so that their cloths leave the scenes, and only
        // then can the hook find those scenes empty.
        DestroyObjects();
        // Empty cloth scenes go at the next render hook, while the manager still stands.
        manager->BeginSecondarySceneJobs();
        manager->EndSecondarySceneJobs();
        PhysicsWorld::TearDown();
        SetTimeSinceStartupSource(nullptr);
        // Meshes go last, after the renderers that used them. The list is cleared because a test
        // may call TearDown itself and the framework calls it again; stale pointers would then be
        // destroyed twice.
        for (Mesh* mesh : meshes)
            DestroySingleObject(mesh);
        meshes.clear();
    }
    // An n x n grid of side 1 at height y with up normals; vertex 0 repeated at the end, so that
    // the weld map has work.
    Mesh& Grid(int n, float y, std::vector<Vector3f>* outPositions = nullptr)
    {
        // n must be at least 2, as the coordinates divide by n - 1, and n * n + 1 vertices must
        // fit 16-bit indices. Grid(3) gives 10 points and 9 triangles, and the cloth made from it
        // has 9 simulated vertices.
        std::vector<Vector3f> points;
        std::vector<UInt16> indices;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                points.push_back(Vector3f(float(c) / (n - 1), y, float(r) / (n - 1)));
        for (int r = 0; r + 1 < n; ++r)
        {
            for (int c = 0; c + 1 < n; ++c)
            {
                // The corners of one cell: for n = 3 the first cell is a = 0, b = 1, d = 3, e = 4,
                // giving triangles 0,3,1 and 1,3,4. Both wind so that their cross product points
                // up, in line with the normals set below.
                UInt16 a = UInt16(r * n + c), b = UInt16(a + 1), d = UInt16(a + n), e = UInt16(d + 1);
                const UInt16 tri[] = {a, d, b, b, d, e};
                indices.insert(indices.end(), tri, tri + 6);
            }
        }
        points.push_back(points[0]);
        // One more triangle, equal in place to the first one (0, n, 1) but using the repeated
        // vertex, so that the duplicate is referenced by the index data and not just a loose
        // point.
        indices.insert(indices.end(), {UInt16(points.size() - 1), UInt16(n), UInt16(1)});
        Mesh* mesh = Produce<Mesh>();
        mesh->SetName("skin");
        mesh->SetVertices(points.data(), UInt32(points.size()));
        std::vector<Vector3f> up(points.size(), Vector3f(0, 1, 0));
        mesh->SetNormals(up.data(), UInt32(up.size()));
        mesh->SetSubMeshCount(1);
        mesh->SetIndexData(0, UInt32(indices.size()), indices.data(), kTopologyTriangles, kIndices16Bit);
        meshes.push_back(mesh);
        // The copy includes the repeated vertex, so it matches the mesh's vertex count (17 for n =
        // 4) and can size a SkinnedOutput directly.
        if (outPositions)
            *outPositions = points;
        return *mesh;
    }
    // The renderer has its mesh before the cloth is added and OnAfterLoad is called by hand; the
    // tests expect a kit cloth right after this returns.
    Corva::SkinnedCloth& Character(const char* name, Mesh& mesh)
    {
        Corva::GameObject& body = MakeObject(name);
        SkinnedMeshRenderer& renderer = Add<SkinnedMeshRenderer>(body);
        renderer.SetMesh(&mesh);
        auto& cloth = Add<Corva::SkinnedCloth>(body);
        cloth.OnAfterLoad(0);
        return cloth;
    }
    void Frame(float dt)
    {
        // The clock moves before Update, which reads it through the fake source.
        g_Clock += dt;
        time->Update();
    }
    // One frame's hand-over and cloth step.
    void HandOverAndStep(Corva::SkinnedCloth& cloth, SkinnedOutput& output)
    {
        // Normals start three floats into each 24-byte vertex. The cloth writes its result into
        // this same memory, so the buffer must stay alive and unmoved until the End call has
        // returned.
        cloth.SetVertices(output.floats.data(), output.floats.data() + 3, nullptr, 24);
        manager->BeginSecondarySceneJobs();
        manager->EndSecondarySceneJobs();
    }
    // The grid with every vertex on bone 0 at full weight, identity bind pose: a mesh the
    // renderer skins.
    Mesh& SkinnedGrid(int n, float y, std::vector<Vector3f>* outPositions)
    {
        Mesh& mesh = Grid(n, y, outPositions);
        std::vector<BoneInfluence> skin(mesh.GetVertexCount(), BoneInfluence{{1, 0, 0, 0}, {0, 0, 0, 0}});
        mesh.SetBoneWeights(skin.data(), UInt32(skin.size()));
        Matrix4x4f pose;
        pose.SetIdentity();
        mesh.SetBindposes(&pose, 1);
        return mesh;
    }
    std::vector<Mesh*> meshes;
};
} // namespace

TEST_F(SkinnedCloths, TheConstraintBlendGoesFromZeroToOneOverATenthOfASecondOfFrames)
{
    auto& cloth = Character("hero", Grid(3, 2));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    // New coefficients are (0.05, 0, 0.5, 0), one per simulation vertex.
    ASSERT_EQ(cloth.GetCoefficients().size(), cloth.GetSimulatedVertexCount());
    EXPECT_EQ(cloth.GetCoefficients()[0].maxDistance, 0.05f);
    EXPECT_EQ(cloth.GetCoefficients()[0].collisionSphereRadius, 0.5f);
    EXPECT_EQ(cloth.GetWorldVelocityScale(), 0.5f);
    EXPECT_EQ(cloth.GetWorldAccelerationScale(), 1.0f);
    // Disabling and enabling puts the blend back to 0, which gives the measurement a known start.
    cloth.SetEnabled(false);
    cloth.SetEnabled(true);
    EXPECT_EQ(cloth.GetConstraintBlend(), 0);
    float elapsed = 0;
    // This frame has no LateUpdate, so its delta time is not counted in elapsed and does not move
    // the blend.
    Frame(0.02f);
    for (int frame = 0; frame < 10; ++frame)
    {
        Frame(0.02f);
        const float dt = time->GetDeltaTime();
        ASSERT_GT(dt, 0);
        cloth.LateUpdate();
        elapsed += dt;
        // The expected value is built from the reported delta times. With 0.02 s each, the third
        // pass expects 0.06 / 0.1 = 0.6 and the fifth reaches 1; the remaining five check that it
        // stays clamped.
        EXPECT_NEAR(cloth.GetConstraintBlend(), std::min(1.0f, elapsed / 0.1f), 1e-5f) << frame;
    }
    EXPECT_EQ(cloth.GetConstraintBlend(), 1);
}

TEST_F(SkinnedCloths, WrittenBackVerticesStayWithinTheMaximumDistanceOfTheSkinnedOnes)
{
    struct Case
    {
        float maxDistance;
        float tolerance;
    };
    for (Case c : {Case{0, 1e-6f}, Case{0.2f, 1e-5f}})
    {
        std::vector<Vector3f> points;
        auto& cloth = Character("hero", Grid(4, 2, &points));
        ASSERT_NE(cloth.GetKitCloth(), nullptr);
        for (PhysicsKit::ClothConstrainCoefficients& k : cloth.GetCoefficients())
            k = {c.maxDistance, 0, 0, 0};
        // Blend at 1: the stored distances as they are.
        Frame(0.02f);
        // Ten calls of 0.02 s cover twice the 0.1 s blend, so the limits are at full strength
        // before any distance is measured.
        for (int i = 0; i < 10; ++i)
        {
            Frame(0.02f);
            cloth.LateUpdate();
        }
        ASSERT_EQ(cloth.GetConstraintBlend(), 1);
        float farthest = 0;
        for (int step = 0; step < 30; ++step)
        {
            // A new buffer for each step: the last one holds cloth positions after the write-back,
            // and handing it over again would make the simulated vertices the new skinned ones and
            // let the limit drift.
            SkinnedOutput output(points);
            HandOverAndStep(cloth, output);
            for (size_t i = 0; i < points.size(); ++i)
                farthest = std::max(farthest, Magnitude(output.Position(i) - points[i]));
        }
        EXPECT_LE(farthest, c.maxDistance + c.tolerance) << c.maxDistance;
        // With room to move, gravity took them to the limit.
        if (c.maxDistance > 0)
        {
            // The upper bound alone would also pass for a cloth that never moved. For 0.2 the
            // farthest vertex must be past 0.18.
            EXPECT_GT(farthest, 0.9f * c.maxDistance);
        }
    }
}

TEST_F(SkinnedCloths, TheRendererHandsItsSkinnedVerticesOverAndGetsTheClothsBackAtTheRenderHook)
{
    // Through the renderer: the render hook skins the cloth's renderer into its CPU output, the
    // physics module hands that to the cloth, the cloth scene steps and writes back into it.
    struct Case
    {
        float maxDistance;
        float tolerance;
    };
    // The tolerances are ten times those of the test above; here the positions also pass through
    // the renderer's skinning.
    for (Case c : {Case{0, 1e-5f}, Case{0.2f, 1e-4f}})
    {
        std::vector<Vector3f> points;
        Mesh& mesh = SkinnedGrid(4, 2, &points);
        // With the bone left at its default place and an identity bind pose, skinning should
        // return the grid's own points, which is why the distances below are measured from them.
        Corva::GameObject& bone = MakeObject("bone");
        Corva::GameObject& body = MakeObject("hero");
        SkinnedMeshRenderer& renderer = Add<SkinnedMeshRenderer>(body);
        renderer.SetMesh(&mesh);
        dynamic_array<PPtr<Transform>> bones(kMemRenderer);
        bones.push_back(PPtr<Transform>(bone.GetTransform()));
        renderer.SetBones(bones);
        auto& cloth = Add<Corva::SkinnedCloth>(body);
        cloth.OnAfterLoad(0);
        ASSERT_NE(cloth.GetKitCloth(), nullptr);
        EXPECT_EQ(renderer.GetAttachedCloth(), &cloth);
        // Nothing draws the character in this test, so the renderer is told by hand that it is
        // visible before the first hook.
        renderer.BecameVisible();
        for (PhysicsKit::ClothConstrainCoefficients& k : cloth.GetCoefficients())
            k = {c.maxDistance, 0, 0, 0};
        float farthest = 0;
        for (int frame = 0; frame < 30; ++frame)
        {
            Frame(0.02f);
            // No warm-up here: the blend climbs during the first measured frames, so the upper
            // bound is checked for those too.
            cloth.LateUpdate();
            manager->BeginSecondarySceneJobs();
            manager->EndSecondarySceneJobs();
            const dynamic_array<UInt8>& output = renderer.GetCPUOutputBuffer();
            ASSERT_FALSE(output.empty());
            // The stride comes from the buffer, so only a position at the start of each vertex is
            // assumed: 408 bytes for 17 vertices would be 24 each.
            const size_t stride = output.size() / points.size();
            for (size_t i = 0; i < points.size(); ++i)
            {
                Vector3f p;
                std::memcpy(&p, output.data() + i * stride, 12);
                farthest = std::max(farthest, Magnitude(p - points[i]));
            }
        }
        EXPECT_EQ(cloth.GetConstraintBlend(), 1);
        EXPECT_LE(farthest, c.maxDistance + c.tolerance) << c.maxDistance;
        if (c.maxDistance > 0)
        {
            EXPECT_GT(farthest, 0.9f * c.maxDistance);
        }
        // Cleanup must also detach the cloth from its renderer, or the renderer would keep
        // pointing at a cloth that has been taken down.
        cloth.Cleanup();
        EXPECT_EQ(renderer.GetAttachedCloth(), nullptr);
    }
}

TEST_F(SkinnedCloths, SwappingTheRenderersMeshMakesTheClothAgainAtTheNextHandOver)
{
    std::vector<Vector3f> points;
    Mesh& first = Grid(3, 2);
    auto& cloth = Character("hero", first);
    PhysicsKit::Cloth* before = cloth.GetKitCloth();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(cloth.GetSimulatedVertexCount(), 9u);
    Mesh& second = Grid(4, 2, &points);
    // Only the renderer is told of the new mesh. The cloth has to notice the change itself when
    // vertices arrive.
    static_cast<SkinnedMeshRenderer*>(cloth.GetGameObject()->GetComponentDerivedFrom(SkinnedMeshRenderer::ClassID))
        ->SetMesh(&second);
    SkinnedOutput output(points);
    cloth.SetVertices(output.floats.data(), output.floats.data() + 3, nullptr, 24);
    // No scene has been stepped yet, so SetVertices alone made the cloth again. The 17 vertices of
    // the 4 x 4 grid weld to 16 particles.
    EXPECT_EQ(cloth.GetSimulatedVertexCount(), 16u);
    EXPECT_EQ(cloth.GetMesh().GetInstanceID(), second.GetInstanceID());
    EXPECT_EQ(cloth.GetKitCloth()->getNumberOfParticles(), 16);
}

TEST_F(SkinnedCloths, ClothScenesAreChosenByTheirParticlesAndReleasedWhenEmpty)
{
    ASSERT_GE(GetClothSceneSlotCount(), 2);
    auto& big = Character("big", Grid(4, 2));
    auto& small = Character("small", Grid(3, 2));
    ASSERT_NE(big.GetKitCloth(), nullptr);
    ASSERT_NE(small.GetKitCloth(), nullptr);
    // Each took an empty slot.
    EXPECT_NE(&big.GetKitCloth()->getScene(), &small.GetKitCloth()->getScene());
    EXPECT_EQ(&big.GetKitCloth()->getScene(), ClothSceneSlot(0));
    EXPECT_EQ(&small.GetKitCloth()->getScene(), ClothSceneSlot(1));
    // The next empty slot is taken at once.
    PhysicsKit::Scene* third = ChooseClothScene();
    EXPECT_EQ(third, ClothSceneSlot(2));
    // Without cloths, the scenes go at the render hook.
    big.Cleanup();
    small.Cleanup();
    manager->BeginSecondarySceneJobs();
    manager->EndSecondarySceneJobs();
    // The third scene never held a cloth and has to be gone as well, so every slot is checked.
    for (int i = 0; i < GetClothSceneSlotCount(); ++i)
        EXPECT_EQ(ClothSceneSlot(i), nullptr) << i;
}

TEST_F(SkinnedCloths, EightClothScenesSteppedByWorkersGiveTheBytesOfASerialRun)
{
    ASSERT_GE(GetClothSceneSlotCount(), 8);
    // Plays the same 20 frames with or without a scheduler and returns the final vertex floats.
    // Each run cleans up its cloths and scenes, so nothing is left in the slots for the next.
    auto run = [this](bool workers) {
        if (workers)
            CreateJobSchedulerForProcessors(5);
        std::vector<std::vector<float>> outputs;
        std::vector<Corva::SkinnedCloth*> cloths;
        std::vector<std::vector<Vector3f>> points(8);
        for (int i = 0; i < 8; ++i)
        {
            // Grid sizes cycle through 5, 6 and 7, so the scenes carry unequal work. points has
            // its full size from the start, which keeps the addresses passed here valid.
            cloths.push_back(&Character("hero", Grid(5 + i % 3, 2, &points[size_t(i)])));
            for (PhysicsKit::ClothConstrainCoefficients& k : cloths.back()->GetCoefficients())
                k = {0.3f, 0, 0, 0};
            cloths.back()->ApplyCoefficients();
        }
        // One cloth in each scene, so that eight scenes are really stepped. These are EXPECTs
        // because a fatal assertion needs a function returning void, and this lambda returns the
        // outputs.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(&cloths[size_t(i)]->GetKitCloth()->getScene(), ClothSceneSlot(i));
        // Filled completely before the frames begin, so the vector does not grow while cloths hold
        // pointers into it. The buffers are kept between frames: each frame's input is the last
        // frame's written-back result, the same way in both runs.
        std::vector<SkinnedOutput> buffers;
        for (int i = 0; i < 8; ++i)
            buffers.emplace_back(points[size_t(i)]);
        for (int frame = 0; frame < 20; ++frame)
        {
            Frame(0.02f);
            for (Corva::SkinnedCloth* cloth : cloths)
                cloth->LateUpdate();
            // All eight hand-overs come before the Begin call, so one Begin and End pair steps all
            // the scenes.
            for (int i = 0; i < 8; ++i)
                cloths[size_t(i)]->SetVertices(buffers[size_t(i)].floats.data(), buffers[size_t(i)].floats.data() + 3,
                                               nullptr, 24);
            manager->BeginSecondarySceneJobs();
            manager->EndSecondarySceneJobs();
        }
        for (SkinnedOutput& buffer : buffers)
            outputs.push_back(buffer.floats);
        for (Corva::SkinnedCloth* cloth : cloths)
            cloth->Cleanup();
        // The emptied scenes are released while the scheduler still exists; it is destroyed only
        // after the End call.
        manager->BeginSecondarySceneJobs();
        manager->EndSecondarySceneJobs();
        if (workers)
            DestroyJobScheduler();
        return outputs;
    };
    // A scheduler left over from elsewhere would make the serial run not serial.
    ASSERT_EQ(GetJobScheduler(), nullptr);
    const float smoothedBefore = manager->GetSmoothedFrameTime();
    std::vector<std::vector<float>> parallel = run(true);
    // The smoothed frame time carries over from frame to frame, so a second run on the same
    // manager would not start equal.
    EXPECT_GT(manager->GetSmoothedFrameTime(), smoothedBefore);
    // The same start: the smoothed frame time and the clock again.
    TearDown();
    // This leaves the fixture set up again, as the framework's own TearDown after the test
    // expects.
    SetUp();
    std::vector<std::vector<float>> serial = run(false);
    ASSERT_EQ(parallel.size(), serial.size());
    for (size_t i = 0; i < serial.size(); ++i)
    {
        ASSERT_EQ(parallel[i].size(), serial[i].size());
        // Compares bits, not values: 0 and -0 would count as different, where a float comparison
        // would let them pass.
        EXPECT_EQ(std::memcmp(parallel[i].data(), serial[i].data(), serial[i].size() * 4), 0) << i;
    }
    // The cloths moved at all.
    EXPECT_NE(serial[0][1], 2.0f);
}

TEST_F(SkinnedCloths, ALevelResetKeepsTheScenesThatHoldCloths)
{
    // Releasing a scene takes its cloths: a cloth component that outlives the level keeps its
    // scene, whether a cloth scene or the main one.
    auto& cloth = Character("survivor", Grid(3, 2));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    PhysicsKit::Scene* clothScene = &cloth.GetKitCloth()->getScene();
    PhysicsKit::Scene* main = GetDynamicsScene();
    // The main scene holds no actors, so if it survives the reset, that is not thanks to bodies in
    // it.
    ASSERT_EQ(main->getNbActors(), 0);
    // Only the callback is invoked; no object is destroyed, so the cloth plays the part of one
    // that outlives its level.
    GetGlobalCallbacks().Invoke(kCallbackAfterLevelUnload);
    EXPECT_EQ(GetDynamicsScene(), main);
    EXPECT_EQ(ClothSceneSlot(0), clothScene);
    EXPECT_EQ(clothScene->getNbCloths(), 1);
    cloth.Cleanup();
    // With the cloth gone the same callback releases the scene, with no render hook in between.
    GetGlobalCallbacks().Invoke(kCallbackAfterLevelUnload);
    EXPECT_EQ(ClothSceneSlot(0), nullptr);
}
