// The MeshFilter and SkinnedMeshRenderer internal calls from C# (the engine assembly's test variant on
// the real Mono runtime), against the engine components each one reaches.
#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Mesh/BlendShapeData.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/ScriptBindings/Tests/BindingsTestSupport.h"

namespace
{
using namespace BindingsTesting;

// The classes must be known before the host initialises the class registry.
const bool g_RendererClassesRegistered = (Mesh::RegisterClassCallbacks(), MeshFilter::RegisterMeshFilterClass(),
                                          MeshRenderer::RegisterMeshRendererClass(),
                                          SkinnedMeshRenderer::RegisterSkinnedMeshRendererClass(), true);

// The class ID and T must name the same class, because the cast is unchecked. Defaults are set
// before the component joins its object, so it is never attached half set up.
template <class T>
T& AddComponent(Corva::GameObject& gameObject, int classID, int label)
{
    auto* component = static_cast<T*>(Object::Produce(classID, 0, label, kCreateAndRegister));
    component->ResetToDefaults();
    gameObject.AddComponentInternal(*component);
    return *component;
}

// Bone 0 carries every vertex with weight 1; one identity bind pose.
const Vector3f kTriangle[3] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};

// A null transform becomes a null element instead of being skipped, so the indices on the managed
// side match those of the vector. Elements are stored through Mono's own macro, which tells the
// garbage collector about the reference.
MonoArray* TransformArray(const std::vector<Transform*>& transforms)
{
    MonoArray* array = mono_array_new(mono_domain_get(), MonoTesting::EngineClass("Transform"), transforms.size());
    for (size_t i = 0; i < transforms.size(); ++i)
        mono_array_setref(array, i, transforms[i] ? Wrap(transforms[i]) : nullptr);
    return array;
}

// Reads the references out for comparison with Wrap results. A null array gives an empty list, the
// same as an array without elements.
std::vector<MonoObject*> Elements(MonoObject* array)
{
    std::vector<MonoObject*> out;
    if (!array)
        return out;
    for (size_t i = 0; i < mono_array_length((MonoArray*)array); ++i)
        out.push_back(mono_array_get((MonoArray*)array, MonoObject*, i));
    return out;
}

// Keeps the game objects a test makes and destroys them afterwards. Meshes and bake targets are
// not recorded, so each test destroys its own.
class MeshRendererCalls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        (void)g_RendererClassesRegistered;
        // Static, so the world is set up once for the whole run and later tests reuse it. The
        // class callbacks and the message handler wait until EnsureWorld has returned.
        static bool initialized = false;
        if (!initialized)
        {
            initialized = true;
            EnsureWorld();
            // Their message handlers, now that the messages are numbered.
            Object::CallClassInitCallbacks();
            GetMessageHandler()->Initialize();
        }
        // Log lines from an earlier test would otherwise be counted by this one.
        MonoTesting::ClearCaptured();
    }
    // A pointer in the list may be stale by now, so each object is first looked up by its instance
    // ID and the pointer is used only if the ID is still known.
    void TearDown() override
    {
        // Some were destroyed by the test itself.
        for (size_t i = 0; i < objects.size(); ++i)
            if (FindInstanceID(ids[i]))
                DestroyObjectChecked(objects[i], true);
        objects.clear();
        ids.clear();
    }

    // The ID is stored next to the pointer while the object is alive, as it could not be read from
    // a destroyed one.
    Corva::GameObject& Make(const char* name, const Vector3f& position = Vector3f(0, 0, 0))
    {
        Corva::GameObject& gameObject = MakeGameObject(name);
        TransformOf(gameObject).SetPosition(position);
        objects.push_back(&gameObject);
        ids.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

    static Mesh& NewMesh(const char* name)
    {
        auto* mesh = static_cast<Mesh*>(Object::Produce(Mesh::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        mesh->ResetToDefaults();
        mesh->SetName(name);
        return *mesh;
    }

    // With two bones, vertex 2 follows bone 1.
    static Mesh& SkinnedTriangle(const char* name, int blendShapeChannels = 0, int bones = 1)
    {
        // Geometry goes in first, then weights and bind poses, then shapes. The bones argument can
        // be 1 or 2, the number of poses prepared below.
        Mesh& mesh = NewMesh(name);
        mesh.SetVertices(kTriangle, 3);
        const SInt32 indices[3] = {0, 1, 2};
        mesh.SetSubMeshCount(1);
        mesh.SetIndicesFromScript(indices, 3, 0, kTopologyTriangles);
        // The empty initialiser zeroes all weights and indices, so setting the first weight to 1
        // ties each vertex to bone 0 alone.
        BoneInfluence skin[3] = {};
        for (BoneInfluence& influence : skin)
            influence.weight[0] = 1.0f;
        if (bones > 1)
            skin[2].boneIndex[0] = 1;
        mesh.SetBoneWeights(skin, 3);
        // Both poses are filled in any case; SetBindposes is told how many of them to take.
        Matrix4x4f poses[2];
        poses[0].SetIdentity();
        poses[1].SetIdentity();
        mesh.SetBindposes(poses, UInt32(bones));
        BlendShapeData& data = mesh.GetBlendShapeData();
        // Each channel gets one frame with one vertex. The start positions are the list sizes read
        // before the matching push, so for channel 1 both the frame index and the shape's first
        // vertex are 1. Pushing the vertex before the shape would shift that start by one.
        for (int c = 0; c < blendShapeChannels; ++c)
        {
            MeshBlendShapeChannel channel;
            channel.name = "shape" + std::to_string(c);
            channel.nameHash = 0;
            channel.frameIndex = SInt32(data.shapes.size());
            channel.frameCount = 1;
            data.shapes.push_back(MeshBlendShape{UInt32(data.vertices.size()), 1, false, false});
            data.vertices.push_back(BlendShapeVertex{Vector3f(0, 0, 1), Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0});
            // One full weight for each shape, so this list stays as long as data.shapes.
            data.fullWeights.push_back(100.0f);
            data.channels.push_back(channel);
        }
        // The shapes were added through a reference into the mesh, so the layout is refreshed
        // explicitly once they are all in.
        if (blendShapeChannels)
            mesh.UpdateVertexLayout();
        return mesh;
    }

    // A skinned renderer showing mesh, loaded as a file would load it.
    SkinnedMeshRenderer& Skinned(Corva::GameObject& gameObject, Mesh* mesh)
    {
        // The mesh is assigned before OnAfterLoad, so it is already there when the load step runs.
        auto& renderer = AddComponent<SkinnedMeshRenderer>(gameObject, SkinnedMeshRenderer::ClassID, kMemRenderer);
        renderer.SetMesh(mesh);
        renderer.OnAfterLoad(0);
        return renderer;
    }

    // The two lists run in parallel: ids[i] belongs to objects[i], and they are filled and cleared
    // together.
    std::vector<Corva::GameObject*> objects;
    std::vector<int> ids;
};

TEST_F(MeshRendererCalls, TheFilterSharesAMeshWithItsRendererAndMakesItsOwnCopyOnce)
{
    // Filter and renderer sit on the same game object, which is how a mesh given to the filter
    // reaches the renderer.
    Corva::GameObject& gameObject = Make("filtered");
    auto& filter = AddComponent<MeshFilter>(gameObject, MeshFilter::ClassID, kMemBaseObject);
    auto& renderer = AddComponent<MeshRenderer>(gameObject, MeshRenderer::ClassID, kMemRenderer);
    Mesh& shared = SkinnedTriangle("shared");
    MonoObject* self = Wrap(&filter);

    // Reading sharedMesh has no side effect, while reading mesh, as below, gives the filter a mesh
    // when it has none.
    EXPECT_EQ(nullptr, Call("RendererProbe", "FilterSharedMesh", {self})) << "no mesh yet";
    // Without a mesh to copy the filter gets an empty one of its own, and shows it.
    MonoObject* empty = Call("RendererProbe", "FilterMesh", {self});
    ASSERT_NE(nullptr, empty);
    auto* emptyMesh = static_cast<Mesh*>(ScriptingObjectGetCachedPtr(empty));
    ASSERT_NE(nullptr, emptyMesh);
    EXPECT_EQ(0u, emptyMesh->GetVertexCount());
    EXPECT_EQ(emptyMesh->GetInstanceID(), filter.GetSharedMesh().GetInstanceID());
    // Comparing the managed pointers checks that both properties hand out the same wrapper, not
    // just wrappers of the same mesh.
    EXPECT_EQ(empty, Call("RendererProbe", "FilterSharedMesh", {self}));
    // This replaces the empty mesh but does not destroy it, so the test keeps emptyMesh and frees
    // it at the end.
    Call("RendererProbe", "SetFilterSharedMesh", {self, Wrap(&shared)});
    EXPECT_EQ(shared.GetInstanceID(), filter.GetSharedMesh().GetInstanceID());
    EXPECT_EQ(shared.GetInstanceID(), renderer.GetSharedMesh().GetInstanceID()) << "the renderer shows it at once";
    EXPECT_EQ(Wrap(&shared), Call("RendererProbe", "FilterSharedMesh", {self}));

    // Now there is a mesh to copy. The first read makes the copy and puts it in place of the
    // shared one; later reads find the filter's own mesh and return it unchanged.
    MonoObject* own = Call("RendererProbe", "FilterMesh", {self});
    ASSERT_NE(nullptr, own);
    auto* copy = static_cast<Mesh*>(ScriptingObjectGetCachedPtr(own));
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(&shared, copy) << "the filter's own copy, not the shared mesh";
    EXPECT_EQ(3u, copy->GetVertexCount());
    EXPECT_EQ(own, Call("RendererProbe", "FilterMesh", {self})) << "asked twice: the same copy";
    EXPECT_EQ(own, Call("RendererProbe", "FilterSharedMesh", {self})) << "the copy is the shared mesh now";
    EXPECT_EQ(copy->GetInstanceID(), renderer.GetSharedMesh().GetInstanceID());
    EXPECT_EQ(3u, shared.GetVertexCount()) << "the original is left as it was";

    // Null is stored as instance ID 0, and the renderer drops its mesh in the same step.
    Call("RendererProbe", "SetFilterSharedMesh", {self, nullptr});
    EXPECT_EQ(0, filter.GetSharedMesh().GetInstanceID());
    EXPECT_EQ(0, renderer.GetSharedMesh().GetInstanceID());
    EXPECT_EQ(nullptr, Call("RendererProbe", "FilterSharedMesh", {self}));

    // A filter whose native object is gone raises for every member.
    DestroyObjectChecked(&filter, true);
    // The managed wrapper in self outlives the component, so the calls still start in C# and must
    // notice that nothing native is behind it.
    for (const char* member : {"mesh", "sharedMesh", "set_sharedMesh"})
        EXPECT_EQ("NullReferenceException:", Text(Call("RendererProbe", "FilterFailure", {self, String(member)})))
            << member;
    // Meshes are objects of their own: the copy and the empty one are still alive after the filter
    // has gone.
    DestroyObjectChecked(copy, true);
    DestroyObjectChecked(emptyMesh, true);
    DestroyObjectChecked(&shared, true);
}

TEST_F(MeshRendererCalls, BonesKeepTheirIndicesAndTheRootBoneClearsForAMissingTransform)
{
    // The mesh has a single bind pose, yet three bones are set below: the list is kept as given,
    // whatever the mesh needs.
    Mesh& mesh = SkinnedTriangle("skin");
    SkinnedMeshRenderer& renderer = Skinned(Make("skinned"), &mesh);
    MonoObject* self = Wrap(&renderer);
    Transform& first = TransformOf(Make("first"));
    Transform& second = TransformOf(Make("second"));
    Corva::GameObject& doomed = Make("doomed");
    Transform& third = TransformOf(doomed);

    // A null between two live transforms shows whether indices are kept. If it were dropped, third
    // would move from index 2 to 1.
    Call("RendererProbe", "SetBones", {self, TransformArray({&first, nullptr, &third})});
    const dynamic_array<PPtr<Transform>>& bones = renderer.GetBones();
    ASSERT_EQ(3u, bones.size());
    EXPECT_EQ(first.GetInstanceID(), bones[0].GetInstanceID());
    EXPECT_EQ(0, bones[1].GetInstanceID()) << "a null element stays a null bone at its index";
    EXPECT_EQ(third.GetInstanceID(), bones[2].GetInstanceID());
    EXPECT_EQ((std::vector<MonoObject*>{Wrap(&first), nullptr, Wrap(&third)}),
              Elements(Call("RendererProbe", "Bones", {self})));

    // The wrapper is fetched while the transform is alive; it is needed further down as a managed
    // reference with nothing native behind it.
    MonoObject* thirdWrapper = Wrap(&third);
    DestroyObjectChecked(&doomed, true);
    EXPECT_EQ((std::vector<MonoObject*>{Wrap(&first), nullptr, nullptr}),
              Elements(Call("RendererProbe", "Bones", {self})))
        << "a destroyed bone reads back as null";
    // Destroying a bone does not shorten the stored list. Only the lookup gives null, so the bones
    // after it would keep their indices.
    EXPECT_EQ(3u, renderer.GetBones().size());

    Call("RendererProbe", "SetBones", {self, nullptr});
    EXPECT_TRUE(renderer.GetBones().empty()) << "a null array gives no bones";
    EXPECT_TRUE(Elements(Call("RendererProbe", "Bones", {self})).empty());

    Call("RendererProbe", "SetRootBone", {self, Wrap(&second)});
    EXPECT_EQ(&second, renderer.GetRootBone());
    EXPECT_EQ(Wrap(&second), Call("RendererProbe", "RootBone", {self}));
    // The root is second at this point, so reading null afterwards shows that the call cleared it
    // and did not just leave it alone.
    Call("RendererProbe", "SetRootBone", {self, thirdWrapper});
    EXPECT_EQ(nullptr, renderer.GetRootBone()) << "a transform whose native object is gone clears the root";
    EXPECT_EQ(nullptr, Call("RendererProbe", "RootBone", {self}));
    // Set again first, so that the null assignment has something to clear.
    Call("RendererProbe", "SetRootBone", {self, Wrap(&second)});
    Call("RendererProbe", "SetRootBone", {self, nullptr});
    EXPECT_EQ(nullptr, renderer.GetRootBone());
    DestroyObjectChecked(&mesh, true);
}

TEST_F(MeshRendererCalls, QualityMeshOffscreenFlagAndBoundsReachTheRenderer)
{
    Mesh& mesh = SkinnedTriangle("skin");
    Mesh& other = SkinnedTriangle("other");
    SkinnedMeshRenderer& renderer = Skinned(Make("skinned"), &mesh);
    MonoObject* self = Wrap(&renderer);

    // With -100 the probe only reads the quality, which shows the default before anything is set.
    int noChange = -100;
    EXPECT_EQ(0, Int(Call("RendererProbe", "Quality", {self, &noChange}))) << "0: the quality level decides";
    // Ends with 0, so the step from an explicit quality back to the default is covered as well.
    for (int quality : {1, 2, 4, 0})
    {
        EXPECT_EQ(quality, Int(Call("RendererProbe", "Quality", {self, &quality})));
        EXPECT_EQ(quality, renderer.GetQuality());
    }

    EXPECT_EQ(Wrap(&mesh), Call("RendererProbe", "SharedMesh", {self}));
    Call("RendererProbe", "SetSharedMesh", {self, Wrap(&other)});
    // GetMesh is the assigned mesh and GetCachedMesh the one the renderer works with; both must
    // change without waiting for another update.
    EXPECT_EQ(&other, renderer.GetMesh());
    EXPECT_EQ(&other, renderer.GetCachedMesh()) << "the renderer takes the new mesh up at once";
    EXPECT_EQ(Wrap(&other), Call("RendererProbe", "SharedMesh", {self}));
    Call("RendererProbe", "SetSharedMesh", {self, nullptr});
    EXPECT_EQ(nullptr, renderer.GetMesh());
    EXPECT_EQ(nullptr, Call("RendererProbe", "SharedMesh", {self}));
    // Puts the first mesh back, so the flag and bounds checks run on a renderer that has one.
    Call("RendererProbe", "SetSharedMesh", {self, Wrap(&mesh)});

    // On first and then off, so both directions of the change are seen.
    for (int flag : {1, 0})
    {
        EXPECT_EQ(flag != 0, Bool(Call("RendererProbe", "UpdateWhenOffscreen", {self, &flag})));
        EXPECT_EQ(flag != 0, renderer.GetUpdateWhenOffscreen());
    }

    // Centre (1, 2, 3), extents (0.5, 1, 1.5): 24 bytes, centre first.
    Call("RendererProbe", "SetLocalBounds", {self, FloatArray({1, 2, 3, 0.5f, 1, 1.5f})});
    // Taken by value, so these checks do not depend on what the renderer does later.
    const AABB stored = renderer.GetLocalAABB();
    EXPECT_EQ(Vector3f(1, 2, 3), stored.GetCenter());
    EXPECT_EQ(Vector3f(0.5f, 1, 1.5f), stored.GetExtent());
    EXPECT_FALSE(renderer.GetDirtyAABB()) << "bounds set by a script are not recomputed";
    // The bounds are in local space, so moving the object by 5 must not shift their centre.
    TransformOf(*renderer.GetGameObject()).SetPosition(Vector3f(5, 0, 0));
    EXPECT_EQ((std::vector<float>{1, 2, 3, 0.5f, 1, 1.5f}), Floats(Call("RendererProbe", "LocalBounds", {self})))
        << "they survive a move";
    DestroyObjectChecked(&mesh, true);
    DestroyObjectChecked(&other, true);
}

TEST_F(MeshRendererCalls, BlendShapeWeightsWithinTheChannelsAndRefusedOutside)
{
    Mesh& mesh = SkinnedTriangle("shapes", 2);
    SkinnedMeshRenderer& renderer = Skinned(Make("skinned"), &mesh);
    MonoObject* self = Wrap(&renderer);
    // Two channels make 0 and 1 the valid indices; the ranges tried below are built around that.
    ASSERT_EQ(2u, renderer.GetBlendShapeChannelCount());

    int one = 1;
    float weight = 75.0f;
    Call("RendererProbe", "SetWeight", {self, &one, &weight});
    // Setting only index 1 gives a list for both channels, with the untouched one at 0.
    ASSERT_EQ(2u, renderer.GetBlendShapeWeights().size());
    EXPECT_EQ(0.0f, renderer.GetBlendShapeWeights()[0]);
    EXPECT_EQ(75.0f, renderer.GetBlendShapeWeights()[1]);

    struct Read
    {
        int index;
        float expected;
    };
    // Reading outside the channels gives 0 without an exception. Index 2 equals the count and is
    // the first one past the end; -1 checks the lower bound.
    for (const Read& read : {Read{0, 0.0f}, Read{1, 75.0f}, Read{2, 0.0f}, Read{-1, 0.0f}, Read{1000, 0.0f}})
    {
        int index = read.index;
        EXPECT_EQ(read.expected, Float(Call("RendererProbe", "GetWeight", {self, &index}))) << "index " << index;
    }

    // Unlike a read, a refused write reports itself: one log line naming the index and the channel
    // count.
    for (int index : {2, -1, 7})
    {
        // Cleared for each index, so exactly one message is expected every time.
        MonoTesting::ClearCaptured();
        float value = 10.0f;
        Call("RendererProbe", "SetWeight", {self, &index, &value});
        const std::string message = "Array index (" + std::to_string(index) + ") is out of bounds (size=2)";
        EXPECT_EQ(1, MonoTesting::CountLog(message)) << message;
    }
    EXPECT_EQ(0.0f, renderer.GetBlendShapeWeights()[0]);
    EXPECT_EQ(75.0f, renderer.GetBlendShapeWeights()[1]) << "refused indices change nothing";
    DestroyObjectChecked(&mesh, true);
}

TEST_F(MeshRendererCalls, BakeMeshSkinsThePoseRelativeToTheRenderer)
{
    // Neither transform sits at the origin, so leaving out the bone's matrix or the renderer's
    // would give a result other than (1, 0, 0).
    Mesh& mesh = SkinnedTriangle("skin");
    SkinnedMeshRenderer& renderer = Skinned(Make("skinned", Vector3f(10, 0, 0)), &mesh);
    MonoObject* self = Wrap(&renderer);
    Transform& bone = TransformOf(Make("bone", Vector3f(11, 0, 0)));
    Call("RendererProbe", "SetBones", {self, TransformArray({&bone})});
    Call("RendererProbe", "SetRootBone", {self, Wrap(&bone)});

    MonoObject* target = Call("RendererProbe", "NewMesh");
    auto* baked = static_cast<Mesh*>(ScriptingObjectGetCachedPtr(target));
    ASSERT_NE(nullptr, baked);
    EXPECT_EQ("baked", Text(Call("RendererProbe", "Bake", {self, target})));
    // The bone's world matrix (a move by (11, 0, 0)) with the identity bind pose, seen from the
    // renderer's own transform (a move by (10, 0, 0)): every vertex moves by (1, 0, 0).
    ASSERT_EQ(3u, baked->GetVertexCount());
    // ExtractVertexArray fills memory the caller provides, so the count is asserted before three
    // positions are handed over.
    std::vector<Vector3f> positions(3);
    baked->ExtractVertexArray(positions.data());
    for (int i = 0; i < 3; ++i)
    {
        const Vector3f expected = kTriangle[i] + Vector3f(1, 0, 0);
        EXPECT_NEAR(expected.x, positions[(size_t)i].x, 1e-5f) << "vertex " << i;
        EXPECT_NEAR(expected.y, positions[(size_t)i].y, 1e-5f) << "vertex " << i;
        EXPECT_NEAR(expected.z, positions[(size_t)i].z, 1e-5f) << "vertex " << i;
    }
    // The pose is taken relative to the renderer although its root bone is set, so the root must
    // be back in place once the bake returns.
    EXPECT_EQ(&bone, renderer.GetRootBone()) << "the root bone is restored after the bake";

    EXPECT_EQ("NullReferenceException:", Text(Call("RendererProbe", "Bake", {self, nullptr})))
        << "a missing target mesh raises";
    // Only the native mesh goes; target is still a valid managed reference, which makes this a
    // different case from the null above.
    DestroyObjectChecked(baked, true);
    EXPECT_EQ("NullReferenceException:", Text(Call("RendererProbe", "Bake", {self, target})))
        << "a destroyed target mesh raises";
    DestroyObjectChecked(&mesh, true);
}

TEST_F(MeshRendererCalls, ABoneDestroyedAfterTheScriptSetItCountsAsTheIdentity)
{
    // With two bones, vertices 0 and 1 hang on the one that survives and vertex 2 on the one that
    // is destroyed.
    Mesh& mesh = SkinnedTriangle("two bones", 0, 2);
    SkinnedMeshRenderer& renderer = Skinned(Make("skinned", Vector3f(10, 0, 0)), &mesh);
    MonoObject* self = Wrap(&renderer);
    Transform& kept = TransformOf(Make("kept", Vector3f(11, 0, 0)));
    // Placed at 20 so that a leftover matrix would show: vertex 2 would then end at (10, 1, 0) and
    // not at (-10, 1, 0).
    Corva::GameObject& doomed = Make("doomed", Vector3f(20, 0, 0));
    Call("RendererProbe", "SetBones", {self, TransformArray({&kept, &TransformOf(doomed)})});
    // Destroyed after SetBones, so the list still has an entry at index 1 but it no longer
    // resolves to a transform.
    DestroyObjectChecked(&doomed, true);

    MonoObject* target = Call("RendererProbe", "NewMesh");
    auto* baked = static_cast<Mesh*>(ScriptingObjectGetCachedPtr(target));
    ASSERT_NE(nullptr, baked);
    // The missing bone does not make the bake fail; it completes with all three vertices.
    EXPECT_EQ("baked", Text(Call("RendererProbe", "Bake", {self, target})));
    ASSERT_EQ(3u, baked->GetVertexCount());
    std::vector<Vector3f> positions(3);
    baked->ExtractVertexArray(positions.data());
    // Vertices 0 and 1 follow the kept bone: a move by (1, 0, 0) seen from the renderer. Vertex 2's
    // bone is gone: its world matrix is the identity, seen from the renderer a move by (-10, 0, 0).
    const Vector3f expected[3] = {kTriangle[0] + Vector3f(1, 0, 0), kTriangle[1] + Vector3f(1, 0, 0),
                                  kTriangle[2] - Vector3f(10, 0, 0)};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(expected[i].x, positions[(size_t)i].x, 1e-5f) << "vertex " << i;
        EXPECT_NEAR(expected[i].y, positions[(size_t)i].y, 1e-5f) << "vertex " << i;
        EXPECT_NEAR(expected[i].z, positions[(size_t)i].z, 1e-5f) << "vertex " << i;
    }
    DestroyObjectChecked(baked, true);
    DestroyObjectChecked(&mesh, true);
}

TEST_F(MeshRendererCalls, EveryMemberRaisesOnARendererWhoseNativeObjectIsGone)
{
    Mesh& mesh = SkinnedTriangle("skin");
    SkinnedMeshRenderer& renderer = Skinned(Make("skinned"), &mesh);
    MonoObject* self = Wrap(&renderer);
    // Only the component is destroyed. Its game object stays alive and is removed in TearDown.
    DestroyObjectChecked(&renderer, true);
    // Getters and setters are both listed, since each is a separate call that has to check its
    // renderer.
    for (const char* member : {"bones", "set_bones", "rootBone", "set_rootBone", "quality", "set_quality", "sharedMesh",
                               "set_sharedMesh", "updateWhenOffscreen", "set_updateWhenOffscreen", "localBounds",
                               "set_localBounds", "GetBlendShapeWeight", "SetBlendShapeWeight"})
        EXPECT_EQ("NullReferenceException:", Text(Call("RendererProbe", "RendererFailure", {self, String(member)})))
            << member;
    // The target mesh is alive here, so the exception can only be about the renderer.
    MonoObject* target = Call("RendererProbe", "NewMesh");
    EXPECT_EQ("NullReferenceException:", Text(Call("RendererProbe", "Bake", {self, target})));
    DestroyObjectChecked(static_cast<Mesh*>(ScriptingObjectGetCachedPtr(target)), true);
    DestroyObjectChecked(&mesh, true);
}
} // namespace
