// The physics manager: its file layout, the kit values it keeps in SDK parameters, bad files, the
// layer matrix, default materials, the level reset and the transform-message switch.

#include <cmath>
#include <cstring>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/Material.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/SDK.h"
#include "Platform/Physics/Shape.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/Transfers/TransferFlags.h"
#include "Runtime/Serialize/TypeTree/NameConversions.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

using namespace PhysicsTesting;
using Bytes = SerializeTesting::FixtureBytes;

namespace
{
// Builds files byte by byte, without the manager's own writer, so a change in the stored layout
// shows up as a failing test.
class Manager : public PhysicsWorld
{
protected:
    // A stored manager: gravity, no default material, five kit floats, iterations, the trigger
    // flag and the matrix words.
    Bytes File(Vector3f gravity, const float kit[5], int iterations, bool hitTriggers, std::vector<UInt32> words)
    {
        Bytes b;
        b.f32(gravity.x).f32(gravity.y).f32(gravity.z);
        // The empty material reference takes two words, the file ID and the path ID.
        b.u32(0).u32(0);
        for (int i = 0; i < 5; ++i)
            b.f32(kit[i]);
        b.u32(UInt32(iterations));
        // The flag is one byte padded to four. The iterations are at 12 + 8 + 20 = 40, the flag at
        // 44, the word count at 48 and the first matrix word at 52.
        b.u8(hitTriggers ? 1 : 0).align();
        b.u32(UInt32(words.size()));
        for (UInt32 w : words)
            b.u32(w);
        return b;
    }
    // Reads into the fixture's live manager. The kit floats reach the SDK parameters during the
    // read itself, while the matrix reaches the scene only with OnAfterLoad or
    // ApplyLayerCollisionMatrix.
    bool Read(const Bytes& b) { return SerializeTesting::ReadObjectFromBytes(*manager, b.out, true); }
    PhysicsKit::SDK& Sdk() { return *GetPhysicsSDK(); }
};

} // namespace

TEST_F(Manager, DefaultsOfANewManager)
{
    EXPECT_EQ(manager->GetGravity().x, 0);
    EXPECT_FLOAT_EQ(manager->GetGravity().y, -9.81f);
    EXPECT_EQ(manager->GetSolverIterationCount(), 6);
    EXPECT_TRUE(manager->GetRaycastsHitTriggers());
    ASSERT_EQ(manager->GetLayerCollisionMatrix().size(), 32u);
    for (UInt32 word : manager->GetLayerCollisionMatrix())
        EXPECT_EQ(word, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(Sdk().getParameter(PhysicsKit::kParamSkinWidth), 0.01f);
    EXPECT_EQ(Sdk().getParameter(PhysicsKit::kParamContinuousCollision), 1.0f);
    EXPECT_FLOAT_EQ(Sdk().getParameter(PhysicsKit::kParamCCDEpsilon), 0.01f);
    // Kit materials 1 and 2 exist with friction 0; the second disables friction.
    PhysicsKit::Scene* scene = GetDynamicsScene();
    // The loop covers the two fixed materials, which differ only in their flags: index 1 has none
    // and index 2 switches friction off.
    for (UInt16 index : {UInt16(1), UInt16(2)})
    {
        PhysicsKit::Material* material = scene->getMaterialFromIndex(index);
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->GetDesc().dynamicFriction, 0);
        EXPECT_EQ(material->GetDesc().staticFriction, 0);
        EXPECT_EQ(material->GetDesc().restitution, 0);
        EXPECT_EQ(material->getFlags(), index == 2 ? PhysicsKit::kMaterialDisableFriction : 0u);
    }
    // Without a default material, material 0 is 0.6 / 0.6 and restitution 0.
    const PhysicsKit::MaterialDesc& zero = scene->getMaterialFromIndex(0)->GetDesc();
    EXPECT_FLOAT_EQ(zero.dynamicFriction, 0.6f);
    EXPECT_FLOAT_EQ(zero.staticFriction, 0.6f);
    EXPECT_EQ(zero.restitution, 0);
    // Actor groups 0..2 report nothing, start/end, and also continued touch.
    EXPECT_EQ(scene->getActorGroupPairFlags(0, 0), 0u);
    // The flags are bits: 6 is start and end together, and 14 adds the 8 for continued touch. In
    // the mixed pairs checked here the higher group decides, so 0 with 1 gives 6 and 1 with 2
    // gives 14.
    EXPECT_EQ(scene->getActorGroupPairFlags(0, 1), 6u);
    EXPECT_EQ(scene->getActorGroupPairFlags(1, 2), 14u);
    EXPECT_EQ(scene->getActorGroupPairFlags(2, 2), 14u);
    // A new main scene keeps group 3 from colliding with itself until a matrix is applied.
    GetPhysicsSDK()->releaseScene(*scene);
    // The old scene is gone from here on, and the scene pointer and the material reference above
    // went with it. The lines below ask GetDynamicsScene again for that reason.
    CreatePhysicsScenes();
    EXPECT_FALSE(GetDynamicsScene()->getGroupCollisionFlag(3, 3));
    EXPECT_TRUE(GetDynamicsScene()->getGroupCollisionFlag(3, 4));
    // Loading applies the stored matrix to the new scene. All its bits are set, so group 3 now
    // collides with itself.
    manager->OnAfterLoad(0);
    EXPECT_TRUE(GetDynamicsScene()->getGroupCollisionFlag(3, 3)) << "the stored matrix says 3 and 3 collide";
}

TEST_F(Manager, TypeTreeNamesTypesFlagsAndOrder)
{
    TypeTree tree;
    BuildTypeTreeForObject(*manager, tree, 0);
    EXPECT_EQ(tree.m_Type, "PhysicsManager");
    struct Field
    {
        const char* name;
        const char* type;
        // Only the bits that must be set. The comparison masks with this value, so 0 checks
        // nothing about the flags of that field.
        UInt32 metaFlags;
    };
    const Field fields[] = {
        {"m_Gravity", "Vector3f", 0x800 | 0x200000},
        {"m_DefaultMaterial", "PPtr<PhysicMaterial>", 0x800},
        {"m_BounceThreshold", "float", 0},
        {"m_SleepVelocity", "float", 0},
        {"m_SleepAngularVelocity", "float", 0},
        {"m_MaxAngularVelocity", "float", 0},
        {"m_MinPenetrationForPenalty", "float", 0},
        {"m_SolverIterationCount", "int", 0},
        {"m_RaycastsHitTriggers", "bool", kMetaAlignBytes},
        {"m_LayerCollisionMatrix", "vector", 1},
    };
    // An ASSERT, because the loop below indexes the children by the table and a shorter tree would
    // be read past its end.
    ASSERT_EQ(tree.m_Children.size(), std::size(fields));
    for (size_t i = 0; i < std::size(fields); ++i)
    {
        const TypeTree& node = *tree.m_Children[i];
        SCOPED_TRACE(fields[i].name);
        EXPECT_EQ(node.m_Name, fields[i].name);
        EXPECT_EQ(node.m_Type, fields[i].type);
        EXPECT_EQ(node.m_MetaFlag & fields[i].metaFlags, fields[i].metaFlags);
    }
    const TypeTree& gravity = *tree.m_Children[0];
    ASSERT_EQ(gravity.m_Children.size(), 3u);
    EXPECT_EQ(gravity.m_Children[0]->m_Name, "x");
    EXPECT_EQ(gravity.m_Children[2]->m_Type, "float");
    const TypeTree& matrix = *tree.m_Children[9];
    // A vector is stored as one Array node with two children, the element count and then the
    // element type under the name data.
    ASSERT_EQ(matrix.m_Children.size(), 1u);
    EXPECT_EQ(matrix.m_Children[0]->m_Name, "Array");
    ASSERT_EQ(matrix.m_Children[0]->m_Children.size(), 2u);
    EXPECT_EQ(matrix.m_Children[0]->m_Children[1]->m_Name, "data");
    EXPECT_EQ(matrix.m_Children[0]->m_Children[1]->m_Type, "unsigned int");
    // These two are the words that File writes as zeros for an empty reference.
    EXPECT_EQ(tree.m_Children[1]->m_Children[0]->m_Name, "m_FileID");
    EXPECT_EQ(tree.m_Children[1]->m_Children[1]->m_Name, "m_PathID");
    // Older files name the bounce threshold without its h.
    std::vector<const char*> renames = GetFieldRenames("PhysicsManager", "m_BounceThreshold");
    ASSERT_EQ(renames.size(), 1u);
    EXPECT_STREQ(renames[0], "m_BounceTreshold");
}

TEST_F(Manager, KitValuesLiveInSdkParametersAndRoundTrip)
{
    // Five different values, so that two swapped fields cannot pass unnoticed.
    const float kit[5] = {2.0f, 0.3f, 0.5f, 9.0f, 0.04f};
    ASSERT_TRUE(Read(File(Vector3f(1, -20, 3), kit, 12, false, std::vector<UInt32>(32, 0x0F0F0F0Fu))));
    EXPECT_FLOAT_EQ(Sdk().getParameter(PhysicsKit::kParamBounceThreshold), -2.0f) << "stored negated";
    // The sleep velocities are kept squared: 0.3 becomes 0.09 and 0.5 becomes 0.25.
    EXPECT_FLOAT_EQ(Sdk().getParameter(PhysicsKit::kParamSleepLinearVelocitySquared), 0.09f);
    EXPECT_FLOAT_EQ(Sdk().getParameter(PhysicsKit::kParamSleepAngularVelocitySquared), 0.25f);
    EXPECT_FLOAT_EQ(Sdk().getParameter(PhysicsKit::kParamMaxAngularVelocity), 9.0f);
    EXPECT_FLOAT_EQ(Sdk().getParameter(PhysicsKit::kParamSkinWidth), 0.04f);
    EXPECT_EQ(manager->GetSolverIterationCount(), 12);
    EXPECT_FALSE(manager->GetRaycastsHitTriggers());
    EXPECT_FLOAT_EQ(manager->GetGravity().y, -20);

    std::vector<UInt8> written = SerializeTesting::WriteObjectToBytes(*manager);
    Bytes expected = File(Vector3f(1, -20, 3), kit, 12, false, std::vector<UInt32>(32, 0x0F0F0F0Fu));
    ASSERT_EQ(written.size(), expected.out.size());
    // Writing has to undo the conversions, turning -2 back into 2 and taking the root of 0.09 to
    // get 0.3. The root may not give the exact float back, hence the small tolerance.
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(SerializeTesting::ValueAt<float>(written, 20 + 4 * i), kit[i], 1e-6) << "kit float " << i;
    EXPECT_EQ(SerializeTesting::ValueAt<UInt32>(written, 40), 12u);
    EXPECT_EQ(written[44], 0);
    // The word count stands before the words: 32 at offset 48, then the first word at 52.
    EXPECT_EQ(SerializeTesting::ValueAt<UInt32>(written, 48), 32u);
    EXPECT_EQ(SerializeTesting::ValueAt<UInt32>(written, 52), 0x0F0F0F0Fu);
}

TEST_F(Manager, SolverIterationsAreClampedOnRead)
{
    const float kit[5] = {2, 0.15f, 0.14f, 7, 0.01f};
    struct Case
    {
        int stored, expected;
    };
    // The range is 1 to 100. 0 and -5 go up to 1, 500 comes down to 100, and both ends and a value
    // in between stay as they are. The clamp happens in the read, with no OnAfterLoad.
    const Case cases[] = {{0, 1}, {-5, 1}, {1, 1}, {100, 100}, {500, 100}, {37, 37}};
    for (const Case& c : cases)
    {
        ASSERT_TRUE(Read(File(Vector3f(0, -9.81f, 0), kit, c.stored, true, std::vector<UInt32>(32, ~0u))));
        EXPECT_EQ(manager->GetSolverIterationCount(), c.expected) << c.stored;
    }
}

TEST_F(Manager, NonFiniteFieldsAreRefusedByName)
{
    CoreTesting::LogCapture log;
    // Only the third value, the angular sleep velocity, is finite. It has to be taken although its
    // neighbours are refused.
    const float bad[5] = {NAN, INFINITY, 0.14f, -INFINITY, NAN};
    float before[8];
    // The parameters are noted before the read, because a refused field must leave the SDK's
    // current value alone.
    for (int p : {1, 2, 3, 4, 7})
        before[p] = Sdk().getParameter(p);
    ASSERT_TRUE(Read(File(Vector3f(NAN, 1, 2), bad, 6, true, std::vector<UInt32>(32, ~0u))));
    // One bad component refuses the whole vector: x is NaN, so y stays at -9.81 and does not
    // become the 1 from the file.
    EXPECT_FLOAT_EQ(manager->GetGravity().y, -9.81f);
    EXPECT_EQ(manager->GetGravity().x, 0);
    EXPECT_TRUE(log.Contains("m_Gravity"));
    for (const char* name : {"m_BounceThreshold", "m_SleepVelocity", "m_MaxAngularVelocity", "m_MinPenetrationForPenalty"})
        EXPECT_TRUE(log.Contains(name)) << name;
    // The finite field must not be reported, so the log names just the refused ones.
    EXPECT_FALSE(log.Contains("m_SleepAngularVelocity"));
    EXPECT_EQ(Sdk().getParameter(PhysicsKit::kParamBounceThreshold), before[4]);
    EXPECT_EQ(Sdk().getParameter(PhysicsKit::kParamSkinWidth), before[1]);
    // The good value went through its usual conversion and is kept as the square of 0.14.
    EXPECT_FLOAT_EQ(Sdk().getParameter(PhysicsKit::kParamSleepAngularVelocitySquared), 0.14f * 0.14f);
    for (int p : {1, 2, 3, 4, 7})
        EXPECT_TRUE(std::isfinite(Sdk().getParameter(p))) << p;
}

TEST_F(Manager, MatrixOfAnyWordCountAndTheUpperTriangle)
{
    const float kit[5] = {2, 0.15f, 0.14f, 7, 0.01f};
    PhysicsKit::Scene* scene = GetDynamicsScene();
    // Three words: word 1 clears bit 5 (layers 1 and 5), word 5 clears bit 1 (no effect: lower
    // triangle); the missing words collide with everything.
    ASSERT_TRUE(Read(File(Vector3f(0, -9.81f, 0), kit, 6, true, {~0u, ~(1u << 5), ~0u})));
    // The read only fills the manager's vector; this call carries it into the scene.
    manager->OnAfterLoad(0);
    // The missing words are treated as all ones when applied, but they are not added to the stored
    // matrix.
    EXPECT_EQ(manager->GetLayerCollisionMatrix().size(), 3u);
    // Asked in both orders, because one bit decides for the pair: word 1, bit 5 also governs layer
    // 5 against layer 1.
    EXPECT_FALSE(scene->getGroupCollisionFlag(1, 5));
    EXPECT_FALSE(scene->getGroupCollisionFlag(5, 1));
    EXPECT_TRUE(scene->getGroupCollisionFlag(3, 3)) << "a word the file lacks collides with everything";
    EXPECT_TRUE(scene->getGroupCollisionFlag(31, 31));

    std::vector<UInt32> words(40, ~0u);
    words[5] = ~(1u << 1);  // bit i of word j for i < j: ignored
    words[2] = ~(1u << 7);  // bit j of word i: decides
    ASSERT_TRUE(Read(File(Vector3f(0, -9.81f, 0), kit, 6, true, words)));
    manager->OnAfterLoad(0);
    // The three-word file had switched this pair off. Word 1 now has bit 5 set, so the pair must
    // come back, and the cleared bit 1 of word 5 must not stop it.
    EXPECT_TRUE(scene->getGroupCollisionFlag(1, 5));
    // Here i is 2 and j is 7, so the cleared bit 7 of word 2 switches the pair off in both orders.
    EXPECT_FALSE(scene->getGroupCollisionFlag(2, 7));
    EXPECT_FALSE(scene->getGroupCollisionFlag(7, 2));
    EXPECT_EQ(manager->GetLayerCollisionMatrix().size(), 40u) << "extra words are kept but not applied";

    // Layers 2 and 7 are still switched off from the file before. They collide again only if an
    // empty matrix is really applied and not skipped.
    ASSERT_TRUE(Read(File(Vector3f(0, -9.81f, 0), kit, 6, true, {})));
    manager->OnAfterLoad(0);
    EXPECT_TRUE(scene->getGroupCollisionFlag(2, 7)) << "an empty matrix collides everywhere";
}

TEST_F(Manager, ResetToDefaultsKeepsExistingMatrixBits)
{
    // A reference to the manager's own vector, so the checks after the reset see the result
    // directly.
    std::vector<UInt32>& matrix = manager->GetLayerCollisionMatrix();
    matrix.assign(4, 0x12345678u);
    manager->SetSolverIterationCount(40);
    manager->SetGravity(Vector3f(0, -1, 0));
    // The reset grows the matrix from 4 to 32 words. The new words are all ones, and the four
    // already there keep their bits, while gravity and the iteration count go back to their
    // defaults.
    manager->ResetToDefaults();
    ASSERT_EQ(matrix.size(), 32u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(matrix[size_t(i)], 0x12345678u);
    for (int i = 4; i < 32; ++i)
        EXPECT_EQ(matrix[size_t(i)], 0xFFFFFFFFu);
    EXPECT_EQ(manager->GetSolverIterationCount(), 6);
    EXPECT_FLOAT_EQ(manager->GetGravity().y, -9.81f);
}

TEST_F(Manager, ColliderTransformMessagesSwitchEveryColliderClass)
{
    MessageHandler& handler = *GetMessageHandler();
    const int message = kOnTransformChanged.messageIndex;
    // The switch works through this list, so a collider class missing from it would keep its
    // transform messages.
    const std::vector<int>& classes = manager->GetColliderClassIDs();
    for (int classID : {BoxCollider::ClassID, SphereCollider::ClassID, CapsuleCollider::ClassID})
        EXPECT_NE(std::find(classes.begin(), classes.end(), classID), classes.end()) << classID;
    EXPECT_EQ(std::find(classes.begin(), classes.end(), Collider::ClassID), classes.end()) << "abstract";
    // Switching off must reach each class in the list, not just the three named above, while
    // Rigidbody keeps its callback.
    manager->SetColliderTransformMessages(false);
    for (int classID : classes)
        EXPECT_FALSE(handler.HasMessageCallback(classID, message)) << classID;
    EXPECT_TRUE(handler.HasMessageCallback(Rigidbody::ClassID, message)) << "bodies keep theirs";
    EXPECT_FALSE(manager->GetColliderTransformMessages());
    // Switched back on to check the way back, and also because the message handler is shared with
    // the tests that run later in this process.
    manager->SetColliderTransformMessages(true);
    for (int classID : {BoxCollider::ClassID, SphereCollider::ClassID, CapsuleCollider::ClassID})
        EXPECT_TRUE(handler.HasMessageCallback(classID, message)) << classID;
}

TEST_F(Manager, LevelResetRebuildsOnlyAnEmptyScene)
{
    // Made without the fixture's help, so the test destroys it itself at the end.
    auto* material = Produce<PhysicMaterial>();
    material->ResetToDefaults();
    material->SetName("rubber");
    material->SetBounciness(0.7f);
    material->OnAfterLoad(0);
    int indexBefore = material->GetMaterialIndex();
    ASSERT_GE(indexBefore, 3);

    Corva::GameObject& wall = MakeObject("wall");
    // A box with no rigidbody becomes a static shape, which is enough to keep the scene from being
    // rebuilt.
    Add<BoxCollider>(wall);
    PhysicsKit::Scene* before = GetDynamicsScene();
    // Invokes the callback list directly, so the reset runs without a real level being unloaded.
    GetGlobalCallbacks().Invoke(kCallbackAfterLevelUnload);
    EXPECT_EQ(GetDynamicsScene(), before) << "a static shape remains";
    EXPECT_EQ(material->GetMaterialIndex(), indexBefore);

    // Off its game object first: the object is not to be touched once it is freed.
    Corva::Component& box = wall.GetComponentAtIndex(1);
    wall.RemoveComponentAtIndex(1);
    DestroySingleObject(&box);
    // The rebuild depends on this: the scene must have no actors left when the callback comes.
    ASSERT_EQ(GetDynamicsScene()->getNbActors(), 0);
    GetGlobalCallbacks().Invoke(kCallbackAfterLevelUnload);
    // Fetched again, because the pointer in before may belong to a released scene by now.
    PhysicsKit::Scene* after = GetDynamicsScene();
    ASSERT_NE(after, nullptr);
    ASSERT_NE(material->GetKitMaterial(), nullptr);
    // The kit material has to be made anew inside the new scene, as one from the old scene would
    // have gone with it.
    EXPECT_EQ(&material->GetKitMaterial()->getScene(), after);
    // Looked up by its current index and not by indexBefore, since the new scene may number its
    // materials differently.
    EXPECT_EQ(after->getMaterialFromIndex(UInt16(material->GetMaterialIndex())), material->GetKitMaterial());
    // The new kit material is filled from the fields, so the bounciness of 0.7 survives the
    // rebuild.
    EXPECT_FLOAT_EQ(material->GetKitMaterial()->GetDesc().restitution, 0.7f);
    EXPECT_NE(after->getMaterialFromIndex(2), nullptr) << "the fixed materials come back";
    EXPECT_FLOAT_EQ(after->getMaterialFromIndex(0)->GetDesc().dynamicFriction, 0.6f);
    // The new scene must be given the manager's gravity as well.
    EXPECT_FLOAT_EQ(after->getGravity().y, -9.81f);
    DestroySingleObject(material);
}

TEST_F(Manager, ClothSlotsFollowTheProcessorCount)
{
    struct Case
    {
        int processors, slots;
    };
    // Static, so that the lambda below can read it without a capture and still convert to a plain
    // function pointer.
    static int current = 1;
    // One processor gets a single slot. From two on there are four per processor, up to 32: 2
    // gives 8, 3 gives 12, 8 gives 32, and 16 would give 64 but stops at 32.
    const Case cases[] = {{1, 1}, {2, 8}, {3, 12}, {8, 32}, {16, 32}};
    for (const Case& c : cases)
    {
        current = c.processors;
        SetPhysicsProcessorCountSource([] { return current; });
        // The slot count is worked out when the scenes are created, so each case has to release
        // the main scene and create it again.
        GetPhysicsSDK()->releaseScene(*GetDynamicsScene());
        CreatePhysicsScenes();
        EXPECT_EQ(GetClothSceneSlotCount(), c.slots) << c.processors;
    }
    // Takes the test's source away, so that later tests do not run with its last processor count.
    SetPhysicsProcessorCountSource(nullptr);
}

TEST_F(Manager, DeepHierarchiesShareTheLastDepthList)
{
    CoreTesting::LogCapture log;
    Transform* parent = nullptr;
    Corva::GameObject* deepest = nullptr;
    // This makes 65 links, with depths 0 to 64. The last depth list is number 63, so the deepest
    // link is one level too deep to have its own.
    for (int depth = 0; depth <= 64; ++depth)
    {
        deepest = &MakeObject("link", Vector3f(0, 0, 0), parent);
        parent = deepest->GetTransform();
    }
    // Only the deepest link gets a body. Adding it gives the warning, and the body goes into list
    // 63 instead of being left out, which makes it the single entry there.
    Rigidbody& body = Add<Rigidbody>(*deepest);
    EXPECT_TRUE(log.Contains("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange"));
    EXPECT_TRUE(body.GetDepthListNode().IsInList());
    EXPECT_EQ(manager->GetDepthList(63).size_slow(), 1);
}

TEST_F(Manager, TheModuleRegistrationOverridesTheEmptyDefault)
{
    // The strong definition in the physics library registers the classes; the weak default would
    // add an empty pair.
    int before = RuntimeInitCleanupRegistry::GetCount();
    // Registering adds one pair at the end, so the new pair is found at the old count. Counting
    // from before keeps the test independent of what the process has registered already.
    RegisterPhysicsModule();
    ASSERT_EQ(RuntimeInitCleanupRegistry::GetCount(), before + 1);
    const RuntimeInitPair& pair = RuntimeInitCleanupRegistry::Get(before);
    EXPECT_NE(pair.registerClasses, nullptr);
    EXPECT_NE(pair.initialize, nullptr);
    // The class callbacks and the factory show that the real classes are registered and not just
    // an empty pair.
    EXPECT_TRUE(Object::HasClassCallbacks(Rigidbody::ClassID));
    EXPECT_TRUE(Object::FindClassRecord(BoxCollider::ClassID)->factory != nullptr);
}

TEST_F(Manager, LayersCollideAsTheUpperTriangleSays)
{
    // (i, j, word i's bit j, word j's bit i): a ball on layer j dropped onto a box on layer i rests on
    // it exactly when bit j of word min(i, j) is set.
    struct Case
    {
        int groundLayer, ballLayer;
        bool upperBit, lowerBit;
    };
    // For two different layers the rows set one bit and clear the other, so the result shows which
    // of them decides. For layer 5 against itself both are the same bit, so they must have equal
    // values.
    const Case cases[] = {{2, 9, true, false}, {2, 9, false, true}, {9, 2, true, false}, {9, 2, false, true},
                          {5, 5, false, false}, {5, 5, true, true}, {0, 31, false, true}, {0, 31, true, false}};
    // The objects of earlier cases stay in the scene. Each case moves 10 along x, and the boxes
    // are 4 wide, so a ball cannot meet the box of another case.
    float x = 0;
    for (const Case& c : cases)
    {
        const int low = std::min(c.groundLayer, c.ballLayer), high = std::max(c.groundLayer, c.ballLayer);
        std::vector<UInt32> words(32, 0xFFFFFFFFu);
        // With ground 9, ball 2 and only the upper bit set, low is 2 and high is 9. Word 2 keeps
        // its bit 9 and word 9 loses its bit 2, so the ball must still rest.
        if (!c.upperBit)
            words[size_t(low)] &= ~(1u << high);
        if (!c.lowerBit)
            words[size_t(high)] &= ~(1u << low);
        manager->GetLayerCollisionMatrix() = words;
        // Needed because the line above changes only the stored words, and the scene's flags stay
        // as they were until they are applied.
        manager->ApplyLayerCollisionMatrix();
        Corva::GameObject& ground = MakeObject("ground", Vector3f(x, -1, 0));
        // The layer is set before the collider is added, so the shape is made with the layer in
        // place.
        ground.SetLayer(unsigned(c.groundLayer));
        // The box is 2 high and centred at y = -1, which puts its top at y = 0.
        Add<BoxCollider>(ground).SetSize(Vector3f(4, 2, 4));
        Corva::GameObject& ball = MakeObject("ball", Vector3f(x, 1, 0));
        ball.SetLayer(unsigned(c.ballLayer));
        Add<SphereCollider>(ball);
        Rigidbody& body = Add<Rigidbody>(ball);
        Step(60);
        // A resting ball keeps its centre above the box top at 0. One that passes through the box
        // has fallen below it after the 60 steps.
        const bool rests = body.GetPosition().y > 0;
        EXPECT_EQ(rests, c.upperBit) << c.groundLayer << " under " << c.ballLayer << ", upper bit " << c.upperBit
                                     << ", lower bit " << c.lowerBit;
        x += 10;
    }
}
