// Loading stored objects on the main thread.

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"

using namespace SerializeTesting;

namespace
{
using ObjectLoading = PersistentManagerTest;
} // namespace

// References are resolved one at a time, so the test can tell an object that was merely named from
// one that was loaded.
TEST_F(ObjectLoading, SeveralObjectsOfSeveralClassesLoadWithTheirIDsTypesAndValues)
{
    CoreTesting::LogCapture log;
    FixtureFile file;
    // A pair is (local file ID, local ID), and file 0 is the file itself: {0, 2} names the thing
    // below, while {0, 0} is no reference at all.
    file.objects.push_back(MakeAsset(1, "first", 11, {0, 0}, {0, 2}, {4, 5, 6}));
    file.objects.push_back(MakeThing(2, 1, 22));
    file.objects.push_back(MakeAsset(5, "third", 33, {0, 1}));
    WriteFile("level.assets", file);
    // IDs are numbered in the order they are asked for, not by local ID. The manager is fresh, so
    // these three calls give 2, 4 and 6.
    const int first = IDFor("level.assets", 1);
    const int thing = IDFor("level.assets", 2);
    const int third = IDFor("level.assets", 5);
    EXPECT_EQ(first, 2);

    // Live assets are counted against a baseline, so the check below holds whatever else is alive
    // at this point.
    const int aliveBefore = PersistTestAsset::Alive();
    PPtr<PersistTestAsset> reference(first);
    PersistTestAsset* asset = reference.Resolve();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->GetInstanceID(), first);
    EXPECT_EQ(asset->GetClassID(), PersistTestAsset::ClassID);
    EXPECT_TRUE(asset->IsPersistent());
    EXPECT_STREQ(asset->GetName(), "first");
    EXPECT_EQ(asset->m_Value, 11);
    EXPECT_EQ(asset->m_Numbers, (std::vector<SInt32>{4, 5, 6}));
    EXPECT_EQ(asset->m_AfterLoadModes, (std::vector<int>{1}));
    EXPECT_EQ(asset->m_Strong.GetInstanceID(), thing) << "a reference names the object without loading it";
    EXPECT_EQ(FindInstanceID(thing), nullptr);

    // Loading the same object again gives the same object.
    EXPECT_EQ(reference.Resolve(), asset);
    // Asking the manager directly must also find the live object rather than read a second copy,
    // which the count on the next line would show.
    EXPECT_EQ(Manager().LoadObject(first), asset);
    EXPECT_EQ(PersistTestAsset::Alive(), aliveBefore + 1);

    Object* thingObject = asset->m_Strong.Resolve();
    ASSERT_NE(thingObject, nullptr);
    EXPECT_EQ(thingObject->GetClassID(), PersistTestThing::ClassID);
    EXPECT_EQ(static_cast<PersistTestThing*>(thingObject)->m_Count, 22);
    auto* thirdAsset = static_cast<PersistTestAsset*>(LoadObjectByInstanceID(third));
    ASSERT_NE(thirdAsset, nullptr);
    // The third asset stores {0, 1}, a reference back to an object that is already loaded, so it
    // has to resolve to the same pointer.
    EXPECT_EQ(thirdAsset->m_Other.Resolve(), asset);
    EXPECT_TRUE(log.Lines().empty());

    // Unknown IDs and files that do not exist give null without a word.
    EXPECT_EQ(Manager().LoadObject(4242), nullptr);
    // IDFor hands out an ID without looking for the file, so a missing file shows only when the
    // object is loaded.
    EXPECT_EQ(LoadObjectByInstanceID(IDFor("missing.assets", 1)), nullptr);
    // Here the file exists but has no such object: its local IDs are 1, 2 and 5.
    EXPECT_EQ(LoadObjectByInstanceID(IDFor("level.assets", 3)), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

// Local file IDs above 0 count the externals of the file that holds the reference, starting at 1.
// The same number can therefore mean different files: 1 is shared/b.assets inside a.assets, but
// C.ASSETS inside b.assets.
TEST_F(ObjectLoading, CrossFileReferencesResolveThroughExternalReferences)
{
    FixtureFile a;
    a.objects.push_back(MakeAsset(1, "in a", 1, {1, 7}, {2, 3}));
    a.externals.push_back(FixtureExternal{"shared/b.assets"});
    a.externals.push_back(FixtureExternal{"c.assets"});
    FixtureFile b;
    b.objects.push_back(MakeAsset(7, "in b", 7, {1, 3}));
    // External paths start at the data folder, not at the folder of the file naming them: b.assets
    // lies in shared, yet this name reaches the c.assets beside a.assets.
    b.externals.push_back(FixtureExternal{"C.ASSETS"});
    FixtureFile c;
    c.objects.push_back(MakeThing(3, 0, 33));
    WriteFile("a.assets", a);
    ASSERT_TRUE(CreateDirectoryRecursive(DataFolder() + "/shared"));
    WriteFile("shared/b.assets", b);
    WriteFile("c.assets", c);

    auto* inA = static_cast<PersistTestAsset*>(LoadObjectByInstanceID(IDFor("a.assets", 1)));
    ASSERT_NE(inA, nullptr);
    auto* inB = static_cast<PersistTestAsset*>(inA->m_Other.Resolve());
    ASSERT_NE(inB, nullptr);
    EXPECT_STREQ(inB->GetName(), "in b");
    Object* inC = inA->m_Strong.Resolve();
    ASSERT_NE(inC, nullptr);
    EXPECT_EQ(static_cast<PersistTestThing*>(inC)->m_Count, 33);
    EXPECT_EQ(inB->m_Other.Resolve(), inC) << "both files name c.assets, in different letter case";
}

// Covers a reload that works and the two ways it can fail, each of which returns false and logs
// its own message.
TEST_F(ObjectLoading, ReloadFromDiskRestoresTheStoredFields)
{
    CoreTesting::LogCapture log;
    FixtureFile file;
    file.objects.push_back(MakeAsset(1, "one", 5));
    WriteFile("a.assets", file);
    auto* asset = static_cast<PersistTestAsset*>(LoadObjectByInstanceID(IDFor("a.assets", 1)));
    ASSERT_NE(asset, nullptr);
    asset->m_Value = 99;
    EXPECT_TRUE(Manager().ReloadFromDisk(*asset));
    EXPECT_EQ(asset->m_Value, 5);
    // The list has grown from {1} to {1, 1}: the reload ran the after-load step again on the same
    // object instead of replacing it.
    EXPECT_EQ(asset->m_AfterLoadModes, (std::vector<int>{1, 1}));

    PersistTestAsset* runtime = static_cast<PersistTestAsset*>(
        Object::Produce(PersistTestAsset::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    EXPECT_FALSE(Manager().ReloadFromDisk(*runtime));
    EXPECT_EQ(log.Count("Trying to reload asset from disk that is not stored on disk"), 1);
    DestroySingleObject(runtime);

    // This object has a stored ID, but no file was written behind it, so it gets past the first
    // check and fails at the lookup. Its ID is positive, so TearDown destroys it.
    auto* missing = static_cast<PersistTestAsset*>(
        Object::Produce(PersistTestAsset::ClassID, IDFor("gone.assets", 1), kMemBaseObject, kCreateAndRegister));
    EXPECT_FALSE(Manager().ReloadFromDisk(*missing));
    EXPECT_EQ(log.Count("Trying to reload asset but can't find object on disk"), 1);
}

TEST_F(ObjectLoading, GameObjectAndTransformLoadAndFindEachOther)
{
    Corva::GameObject& made = GameObjectTesting::MakeGameObject("stored", false);
    Transform& transform = GameObjectTesting::TransformOf(made);
    transform.SetLocalPosition(Vector3f(1, 2, 3));
    // The live objects refer to each other by runtime instance ID. The table turns those IDs into
    // local IDs 1 and 2 of this file while the bytes are written, so the localID values set below
    // must match it.
    const FixtureReferenceTable table = {{made.GetInstanceID(), {0, 1}}, {transform.GetInstanceID(), {0, 2}}};
    FixtureFile file;
    FixtureObject gameObject;
    gameObject.localID = 1;
    gameObject.classID = Corva::GameObject::ClassID;
    gameObject.bytes = SerializeObjectBytes(made, table);
    FixtureObject transformObject;
    transformObject.localID = 2;
    transformObject.classID = Transform::ClassID;
    transformObject.bytes = SerializeObjectBytes(transform, table);
    file.objects = {gameObject, transformObject};
    WriteFile("scene.assets", file);
    // The originals go before anything is loaded, so what the checks below find can only come from
    // the file.
    GameObjectTesting::DestroyHierarchy(made);

    // Only the game object is asked for by ID. Its transform has to arrive through the stored
    // component reference, and must carry the ID that belongs to local ID 2.
    auto* loaded = static_cast<Corva::GameObject*>(LoadObjectByInstanceID(IDFor("scene.assets", 1)));
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->GetName(), "stored");
    ASSERT_EQ(loaded->GetComponentCount(), 1);
    Transform* loadedTransform = loaded->GetTransform();
    ASSERT_NE(loadedTransform, nullptr);
    EXPECT_EQ(loadedTransform->GetInstanceID(), IDFor("scene.assets", 2));
    EXPECT_EQ(loadedTransform->GetGameObject(), loaded);
    EXPECT_EQ(loadedTransform->GetLocalPosition().y, 2.0f);
}
