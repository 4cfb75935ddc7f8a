// The controller asset: written with the serialized-file test writer beside its clips, loaded
// through the persistent manager, its clip links, binding set, names, the notes to its users when
// a clip changes or the controller goes, and a second load read into the existing constant.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorOverrideController.h"
#include "Runtime/Animator/Tarvolo/AnimationSet.h"
#include "Runtime/Animator/Tarvolo/Controller.h"
#include "Runtime/Animator/Tarvolo/Tests/TarvoloTestSupport.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectLink.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/Tests/ObjectTestClasses.h"
#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

using ObjectTesting::TestThing;

namespace
{
// One delivered message: who received it, and whether the watched controller still had its
// constant and its built set at that moment. The state is sampled on delivery because a test
// cannot ask the controller once it has been destroyed.
struct Notice
{
    Object* receiver;
    bool bindingsStillThere;
};
std::vector<Notice> g_Notices;
// While this is null, each notice records false for bindingsStillThere. RecordNotice reads through
// it, so it has to be reset once the watched controller is gone.
AnimatorController* g_Watched = nullptr;

// Registered for TestThing, so plain test objects linked to a controller's users act as listeners.
// Notices are appended in delivery order, which the tests compare.
void RecordNotice(Object* receiver, int, MessageData&)
{
    g_Notices.push_back({receiver, g_Watched && g_Watched->HasBuiltBindings() &&
                                       g_Watched->GetControllerConstant() != nullptr});
}

void EnsureInitialized()
{
    // Both fixtures call this before each test, but the registrations are global and must happen
    // once per process.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Messages are numbered before the class initialisation registers the controller's handler.
    MessageHandler::StaticInitialize();
    RegisterAnimationClipClass();
    RegisterAnimatorControllerClass();
    RegisterAnimatorOverrideControllerClass();
    SerializeTesting::EnsurePersistTestClasses();
    ObjectTesting::EnsureClassesInitialized();
    InitializeAnimatorControllerClass();
    InitializeAnimatorOverrideControllerClass();
    RegisterMessageCallback(TestThing::ClassID, kOnDidModifyAnimatorController, &RecordNotice, 0);
    // Initialised last, after the class initialisations and RecordNotice have registered their
    // handlers.
    GetMessageHandler()->Initialize();
}

// The tests use channel 1 with three constants for a position and channel 2 with four for a
// rotation.
GenericBinding Transform(UInt32 path, UInt32 channel)
{
    GenericBinding b;
    b.path = path;
    b.attribute = channel;
    b.classID = 4;
    return b;
}

// A clip of constant transform curves only.
AnimationClip* MakeClip(const char* name, GenericBinding binding, std::vector<float> constants)
{
    AnimationClip* clip =
        static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemAnimation, kCreateAndRegister));
    clip->SetName(name);
    clip->SetAnimationType(AnimationClip::kGeneric);
    // The muscle clip and all it links to come from the clip's own allocator, so they belong to
    // the clip. The constants are copied there too, since the vector ends with this function.
    tarvolo::memory::ChainedAllocator& allocator = clip->GetMuscleClipAllocator();
    tarvolo::ClipMuscleConstant* muscle = allocator.Construct<tarvolo::ClipMuscleConstant>();
    tarvolo::Clip* data = allocator.Construct<tarvolo::Clip>();
    float* values = allocator.ConstructArray<float>(constants.size());
    for (size_t i = 0; i < constants.size(); ++i)
        values[i] = constants[i];
    data->m_ConstantClip.m_DataCount = (UInt32)constants.size();
    data->m_ConstantClip.m_Data.Set(values);
    muscle->m_Clip.Set(data);
    for (int i = 0; i < tarvolo::kClipMuscleIndexCount; ++i)
        muscle->m_IndexArray[i] = -1;
    clip->SetMuscleClip(muscle, 2048);
    // One binding covers the whole constant array, so the number of constants has to suit its
    // channel.
    clip->GetBindingConstant().genericBindings.push_back(binding);
    return clip;
}

// The clip lives only long enough to be serialized; after that its content exists just as bytes,
// and a test that loads it gets a new object.
std::vector<UInt8> ClipBytes(const char* name, GenericBinding binding, std::vector<float> constants)
{
    AnimationClip* clip = MakeClip(name, binding, constants);
    std::vector<UInt8> bytes = SerializeTesting::SerializeObjectBytes(*clip);
    DestroySingleObject(clip);
    return bytes;
}

class ControllerLoading : public SerializeTesting::PersistentManagerTest
{
protected:
    void SetUp() override
    {
        EnsureInitialized();
        SerializeTesting::PersistentManagerTest::SetUp();
        // Both are globals, so without the reset a test would see the notices and the watched
        // controller of the one before it.
        g_Notices.clear();
        g_Watched = nullptr;
    }

    // Clips at local IDs 1 and 2, the controller at 3 naming them and a missing clip (local ID 9).
    // With older, the file also stores the controller's type tree as an older writer did: the
    // layers under their older field and type names.
    void WriteAssets(const char* file, bool older = false)
    {
        AnimatorController* source = static_cast<AnimatorController*>(
            Object::Produce(AnimatorController::ClassID, 0, kMemAnimation, kCreateAndRegister));
        source->SetName("Locomotion");
        // The size 6000 is stored with the controller; after loading it comes back as the
        // controller size and as the capacity of the allocator's first block.
        source->SetControllerConstant(&tarvolo::testdata::BuildController(source->GetConstantAllocator()), 6000);
        source->GetTOS() = {{0xF10A7, "Speed"}, {0x1A7, std::string(7000, 'n')}};
        SerializeTesting::FixtureFile fixture;
        fixture.objects.push_back(MakeObject(1, AnimationClip::ClassID, ClipBytes("Idle", Transform(0x1234, 1), {1, 2, 3})));
        fixture.objects.push_back(MakeObject(2, AnimationClip::ClassID, ClipBytes("Walk", Transform(0x1234, 1), {1, 2, 4})));
        // Written as references into this file (file 0) at local IDs 1, 2 and 9.
        source->GetClipReferences() = {PPtr<AnimationClip>(1001), PPtr<AnimationClip>(1002), PPtr<AnimationClip>(1009)};
        // The table turns each instance ID into a file and a local ID. 1009 becomes local ID 9,
        // where the fixture stores no object, and this makes the third clip the missing one.
        const SerializeTesting::FixtureReferenceTable table = {{1001, {0, 1}}, {1002, {0, 2}}, {1009, {0, 9}}};
        fixture.objects.push_back(
            MakeObject(3, AnimatorController::ClassID, SerializeTesting::SerializeObjectBytes(*source, table)));
        // Declared outside the branch because the fixture keeps its address, which must stay valid
        // until WriteFile has run.
        TypeTree olderTree;
        if (older)
        {
            // Starting from the current tree and renaming only the layer nodes leaves the
            // controller's bytes as they are, so the two kinds of file differ in names alone.
            BuildTypeTreeForObject(*source, olderTree, 0);
            TypeTree* layers = const_cast<TypeTree*>(FindTypeTreeChildByPath(olderTree, "m_Controller.m_LayerArray"));
            ASSERT_NE(layers, nullptr);
            layers->m_Name = "m_HumanLayerArray";
            RenameType(*layers, "LayerConstant", "HumanLayerConstant");
            fixture.typeTrees.push_back({AnimatorController::ClassID, &olderTree});
        }
        // The made-up instance IDs are removed first, so that nothing run by the destruction can
        // try to resolve them.
        source->GetClipReferences().clear();
        DestroySingleObject(source);
        WriteFile(file, fixture);
    }
    // Renames the node and everything below it, since the type can also appear on nested element
    // nodes. Only a type equal to the whole name changes; one that merely contains it stays.
    static void RenameType(TypeTree& node, const char* type, const char* olderType)
    {
        if (node.m_Type == type)
            node.m_Type = olderType;
        for (auto& child : node.m_Children)
            RenameType(*child, type, olderType);
    }
    static SerializeTesting::FixtureObject MakeObject(SInt64 localID, int classID, std::vector<UInt8> bytes)
    {
        SerializeTesting::FixtureObject object;
        object.localID = localID;
        object.classID = classID;
        object.bytes = std::move(bytes);
        return object;
    }
};

TEST_F(ControllerLoading, LoadsLinksItsClipsAndBuildsItsBindings)
{
    WriteAssets("controller.assets");
    // Resolving the reference is what loads the controller from the file, so the checks below see
    // the result of a real load.
    AnimatorController* controller = PPtr<AnimatorController>(IDFor("controller.assets", 3)).Resolve();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->GetControllerConstant(), nullptr);
    EXPECT_EQ(controller->GetControllerConstant()->m_LayerCount, 3u);
    EXPECT_EQ(controller->GetControllerSize(), 6000u);
    // The missing clip stays in the list and out of the links.
    ASSERT_EQ(controller->GetAnimationClips().size(), 3u);
    EXPECT_EQ(controller->GetClipLinks().GetCount(), 2);
    ASSERT_TRUE(controller->HasBuiltBindings());
    AnimationSetBindings* bindings = controller->GetAnimationSetBindings();
    ASSERT_NE(bindings, nullptr);
    // The two clips hold the position at different constants: one varying transform binding.
    EXPECT_EQ(bindings->transformBindingCount, 1u);
    EXPECT_EQ(bindings->animatedTransformCount, 1u);
    // The set keeps a slot for the missing clip, so its slots still match the clip list: 0 is
    // Idle, 1 is Walk and 2 is null.
    ASSERT_EQ(bindings->animationSet->m_ClipCount, 3u);
    EXPECT_EQ(bindings->animationSet->m_ClipConstant[2].m_Clip, nullptr);
    EXPECT_EQ(controller->StringFromID(0xF10A7), "Speed");
    EXPECT_EQ(controller->StringFromID(0x1A7), std::string(7000, 'n'));
    // An identifier without a name answers the empty string.
    EXPECT_EQ(controller->StringFromID(12345), "");
    SerializeTesting::DestroyStoredObjects();
}

TEST_F(ControllerLoading, ClearedClipCurvesReachEveryUserAndTheSetIsBuiltAgain)
{
    WriteAssets("controller.assets");
    AnimatorController* controller = PPtr<AnimatorController>(IDFor("controller.assets", 3)).Resolve();
    ASSERT_NE(controller, nullptr);
    Object* first = Object::Produce(TestThing::ClassID, 0, kMemBaseObject, kCreateAndRegister);
    Object* second = Object::Produce(TestThing::ClassID, 0, kMemBaseObject, kCreateAndRegister);
    ObjectLink firstLink(first), secondLink(second);
    // The order of linking matters: the checks below expect the second user to be told before the
    // first.
    firstLink.LinkTo(controller->GetUsers());
    secondLink.LinkTo(controller->GetUsers());

    AnimationClip* walk = PPtr<AnimationClip>(IDFor("controller.assets", 2)).Resolve();
    ASSERT_NE(walk, nullptr);
    g_Watched = controller;
    // Clearing the curves drops the clip's muscle data: the set must not outlive it.
    walk->ClearCurves();
    ASSERT_EQ(g_Notices.size(), 2u);
    EXPECT_EQ(g_Notices[0].receiver, second) << "last linked first";
    EXPECT_EQ(g_Notices[1].receiver, first);
    // HasBuiltBindings only reports, while GetAnimationSetBindings builds on demand, so the
    // dropped state has to be checked before the set is requested again.
    EXPECT_FALSE(controller->HasBuiltBindings());
    // The next request builds the set again, now without the changed clip's muscle data.
    AnimationSetBindings* rebuilt = controller->GetAnimationSetBindings();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->animationSet->m_ClipConstant[1].m_Clip, nullptr);
    // Idle holds (1, 2, 3) and Walk held (1, 2, 4), so the position varied only between the two.
    // With Idle alone nothing varies: the binding still counts, but no transform is animated.
    EXPECT_EQ(rebuilt->animatedTransformCount, 0u) << "the idle clip's constant alone";
    EXPECT_EQ(rebuilt->transformBindingCount, 1u);

    // Destroyed: both users hear it while the constant and the set are still there.
    g_Notices.clear();
    DestroySingleObject(controller);
    ASSERT_EQ(g_Notices.size(), 2u);
    EXPECT_TRUE(g_Notices[0].bindingsStillThere && g_Notices[1].bindingsStillThere);
    // The links are emptied by the controller's destruction, so the users are not left pointing at
    // a freed list.
    EXPECT_EQ(firstLink.GetTarget(), nullptr);
    EXPECT_EQ(secondLink.GetTarget(), nullptr);
    // Reset before the users are destroyed, because the pointer now names a freed controller.
    g_Watched = nullptr;
    DestroySingleObject(first);
    DestroySingleObject(second);
    SerializeTesting::DestroyStoredObjects();
}

TEST_F(ControllerLoading, AFileWithTheOlderLayerNamesLoadsTheSameController)
{
    // What the Animator's class initialisation registers (the manager's set-up cleared the table).
    tarvolo::RegisterControllerConstantFieldRenames();
    // The renames have to be registered before the older file is resolved, because its layer array
    // is matched to the current field through them.
    WriteAssets("current.assets");
    WriteAssets("older.assets", true);
    AnimatorController* now = PPtr<AnimatorController>(IDFor("current.assets", 3)).Resolve();
    AnimatorController* then = PPtr<AnimatorController>(IDFor("older.assets", 3)).Resolve();
    ASSERT_NE(now, nullptr);
    ASSERT_NE(then, nullptr);
    ASSERT_NE(then->GetControllerConstant(), nullptr);
    EXPECT_EQ(then->GetControllerConstant()->m_LayerCount, 3u);
    ASSERT_TRUE(then->HasBuiltBindings());
    EXPECT_EQ(then->GetAnimationSetBindings()->transformBindingCount, 1u);
    // The same records, byte for byte, evaluate alike: compare what each constant writes back.
    EXPECT_EQ(SerializeTesting::WriteToBytes(*const_cast<tarvolo::ControllerConstant*>(then->GetControllerConstant())),
              SerializeTesting::WriteToBytes(*const_cast<tarvolo::ControllerConstant*>(now->GetControllerConstant())));
    EXPECT_EQ(then->StringFromID(0xF10A7), "Speed");
    SerializeTesting::DestroyStoredObjects();
}

TEST_F(ControllerLoading, ASecondLoadReadsIntoTheExistingConstant)
{
    WriteAssets("controller.assets");
    AnimatorController* controller = PPtr<AnimatorController>(IDFor("controller.assets", 3)).Resolve();
    ASSERT_NE(controller, nullptr);
    // Both addresses are taken before the reload. Comparing them afterwards shows that the
    // constant and its first block were reused, which equal contents alone would not prove.
    const tarvolo::ControllerConstant* constant = controller->GetControllerConstant();
    const auto* firstBlock = controller->GetConstantAllocator().GetFirstBlock();
    EXPECT_EQ(firstBlock->capacity, 6000u) << "the stored size reserved the first block";
    ASSERT_TRUE(Manager().ReloadFromDisk(*controller));
    EXPECT_EQ(controller->GetControllerConstant(), constant);
    EXPECT_EQ(controller->GetConstantAllocator().GetFirstBlock(), firstBlock);
    // Records the read could not reuse go into ordinary blocks; a second reserve would have
    // chained another block of the stored size.
    for (const auto* block = firstBlock->next; block; block = block->next)
        EXPECT_NE(block->capacity, 6000u);
    // The set must be available after the reload too, although it refers to a constant that has
    // just been read over.
    EXPECT_NE(controller->GetAnimationSetBindings(), nullptr);
    SerializeTesting::DestroyStoredObjects();
}
// Override controllers over a base controller and clips made in code.
class OverrideTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureInitialized();
        g_Notices.clear();
        g_Watched = nullptr;
        base = static_cast<AnimatorController*>(
            Object::Produce(AnimatorController::ClassID, 0, kMemAnimation, kCreateAndRegister));
        base->SetControllerConstant(&tarvolo::testdata::BuildController(base->GetConstantAllocator()), 0);
        base->GetTOS() = {{7, "Run"}};
        p = MakeClip("P", Transform(0x1234, 1), {1, 2, 3});
        q = MakeClip("Q", Transform(0x1234, 2), {0, 0, 0, 1});
        r = MakeClip("R", Transform(0x9999, 1), {4, 5, 6});
        // P is listed twice on purpose: a single override pair for P then has to replace slots 0
        // and 2 while Q stays in slot 1.
        base->GetClipReferences() = {PPtr<AnimationClip>(p), PPtr<AnimationClip>(q), PPtr<AnimationClip>(p)};
        // Called by hand because objects made in code do not pass through a load, where their
        // links and bindings would be set up.
        base->OnAfterLoad(0);
        override_ = static_cast<AnimatorOverrideController*>(
            Object::Produce(AnimatorOverrideController::ClassID, 0, kMemAnimation, kCreateAndRegister));
        // The override controller gets its base here but no OnAfterLoad; the tests that need its
        // links first add their pairs and then call it.
        override_->SetBaseController(base);
    }
    void TearDown() override
    {
        // The override controller goes first, then its base, then the clips they refer to. Null
        // entries are skipped, so a test that destroys one of these objects itself must set its
        // pointer to null.
        for (Object* o : std::initializer_list<Object*>{override_, base, p, q, r})
            if (o)
                DestroySingleObject(o);
    }
    // Compares references by instance ID without resolving them, so a null reference shows up as
    // 0.
    std::vector<int> IDs(const RuntimeAnimatorController::AnimationClipVector& clips)
    {
        std::vector<int> ids;
        for (const PPtr<AnimationClip>& c : clips)
            ids.push_back(c.GetInstanceID());
        return ids;
    }

    AnimatorController* base = nullptr;
    AnimatorOverrideController* override_ = nullptr;
    AnimationClip *p = nullptr, *q = nullptr, *r = nullptr;
};

TEST_F(OverrideTest, EffectiveAndLinkedClipLists)
{
    override_->GetClips().push_back({PPtr<AnimationClip>(p), PPtr<AnimationClip>(r)});
    override_->OnAfterLoad(0);
    // The base list P, Q, P with the pair P to R becomes R, Q, R.
    const std::vector<int> rqr = {r->GetInstanceID(), q->GetInstanceID(), r->GetInstanceID()};
    EXPECT_EQ(IDs(override_->GetAnimationClips()), rqr);
    EXPECT_EQ(IDs(override_->GetLinkedClips()), rqr);
    EXPECT_EQ(override_->GetControllerConstant(), base->GetControllerConstant());
    EXPECT_EQ(override_->StringFromID(7), "Run");
    EXPECT_EQ(override_->StringFromID(8), "");
    AnimationSetBindings* bindings = override_->GetAnimationSetBindings();
    ASSERT_NE(bindings, nullptr);
    EXPECT_NE(bindings, base->GetAnimationSetBindings()) << "a set of its own";
    // R's position on 0x9999 and Q's rotation on 0x1234: P's position is gone.
    ASSERT_EQ(bindings->transformBindingCount, 2u);
    EXPECT_EQ(bindings->transformBindings[0].path, 0x9999u);
    // Links are counted per slot, not per distinct clip: R fills two slots and Q one, which makes
    // 3.
    EXPECT_EQ(override_->GetClipLinks().GetCount(), 3);
    EXPECT_EQ(override_->GetBaseLink().GetTarget(), &base->GetUsers()) << "joined the base's users on load";

    // A null override keeps the original in the effective list and null in the linked one.
    override_->GetClips()[0].m_OverrideClip = PPtr<AnimationClip>();
    // OnAfterLoad is not called again after the pair changed, so both lists must be worked out
    // from the current pairs on request.
    const std::vector<int> pqp = {p->GetInstanceID(), q->GetInstanceID(), p->GetInstanceID()};
    EXPECT_EQ(IDs(override_->GetAnimationClips()), pqp);
    // Slots 0 and 2 have a pair whose override is null and give 0; Q has no pair, so its slot
    // keeps the original.
    const std::vector<int> linked = {0, q->GetInstanceID(), 0};
    EXPECT_EQ(IDs(override_->GetLinkedClips()), linked);
}

TEST_F(OverrideTest, AModifiedClipOrBaseDropsTheSetAndTellsTheUsers)
{
    override_->GetClips().push_back({PPtr<AnimationClip>(p), PPtr<AnimationClip>(r)});
    override_->OnAfterLoad(0);
    Object* user = Object::Produce(TestThing::ClassID, 0, kMemBaseObject, kCreateAndRegister);
    ObjectLink link(user);
    link.LinkTo(override_->GetUsers());
    // The set has to exist before the clip changes; otherwise finding none afterwards would prove
    // nothing.
    ASSERT_NE(override_->GetAnimationSetBindings(), nullptr);
    r->ClearCurves();
    EXPECT_FALSE(override_->HasBuiltBindings());
    // R fills slots 0 and 2, yet the user hears of the change only once.
    ASSERT_EQ(g_Notices.size(), 1u);
    EXPECT_EQ(g_Notices[0].receiver, user);
    AnimationSetBindings* rebuilt = override_->GetAnimationSetBindings();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->animationSet->m_ClipConstant[0].m_Clip, nullptr) << "R has no muscle data now";

    // The base going drops the set too; the overrides stay for a base that comes back.
    g_Notices.clear();
    DestroySingleObject(base);
    // Set to null so that TearDown does not destroy the base a second time.
    base = nullptr;
    EXPECT_FALSE(override_->HasBuiltBindings());
    EXPECT_EQ(g_Notices.size(), 1u);
    // Without a base there is nothing to build from: the set and the constant are null, the clip
    // list is empty and names come back empty.
    EXPECT_EQ(override_->GetAnimationSetBindings(), nullptr);
    EXPECT_EQ(override_->GetControllerConstant(), nullptr);
    EXPECT_TRUE(override_->GetAnimationClips().empty());
    EXPECT_EQ(override_->StringFromID(7), "");
    EXPECT_EQ(override_->GetClips().size(), 1u);
    // This user was made by the test, and TearDown destroys only the fixture's own objects.
    DestroySingleObject(user);
}

TEST_F(OverrideTest, SerializedForm)
{
    override_->SetName("Sprint");
    override_->GetClips().push_back({PPtr<AnimationClip>(p), PPtr<AnimationClip>(r)});
    override_->GetClips().push_back({PPtr<AnimationClip>(q), PPtr<AnimationClip>()});
    // R is placed in file 1 and the others in file 0, so the expected bytes cover references both
    // inside and outside the file.
    const SerializeTesting::FixtureReferenceTable table = {
        {base->GetInstanceID(), {0, 3}}, {p->GetInstanceID(), {0, 1}}, {r->GetInstanceID(), {1, 5}},
        {q->GetInstanceID(), {0, 2}}};
    const std::vector<UInt8> bytes = SerializeTesting::SerializeObjectBytes(*override_, table);
    // Name "Sprint" (length, six bytes, aligned), then the base reference, the count and the pairs.
    SerializeTesting::FixtureBytes expected;
    expected.u32(6).u8('S').u8('p').u8('r').u8('i').u8('n').u8('t').align();
    expected.u32(0).u32(3);
    // The pair count 2 comes first, then each pair as original and override, every reference being
    // a file and a local ID. P is (0, 1) and R is (1, 5); on the next line Q is (0, 2) and its
    // null override (0, 0).
    expected.u32(2).u32(0).u32(1).u32(1).u32(5);
    expected.u32(0).u32(2).u32(0).u32(0);
    EXPECT_EQ(bytes, expected.out);
}
} // namespace
