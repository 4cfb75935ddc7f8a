#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/GameObjects/AddComponent.h"
#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/GameObjects/Tests/ComponentTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Player/AssetUnloading/GarbageCollectorScans.h"
#include "Runtime/Player/AssetUnloading/UnloadUnusedAssets.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace
{
using namespace ComponentTesting;
using Corva::Component;
using Corva::GameObject;

// A fresh persistent manager over a private data folder for each test.
class UnloadUnusedAssetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureComponentTestClasses();
        Thread::SetMainThreadID(Thread::GetCurrentThreadID());
        const char* temp = getenv("TMPDIR");
        static int counter = 0;
        // The process ID keeps parallel runs apart and the counter keeps the tests of one run
        // apart. An unset or empty TMPDIR falls back to /tmp.
        m_Folder = std::string(temp && *temp ? temp : "/tmp") + "/corva-unload-" + std::to_string(getpid()) + "-" +
                   std::to_string(++counter);
        ASSERT_TRUE(CreateDirectoryRecursive(m_Folder));
        m_PreviousFolder = GetApplicationFolder();
        // The folder is set before the persistent manager is made; TearDown undoes the two in
        // reverse order and deletes the folder last.
        SetApplicationFolder(m_Folder);
        InitPathNamePersistentManager();
    }
    void TearDown() override
    {
        DestroyEverything();
        std::vector<Object*> all;
        // The survivors are gathered into a list first, so nothing is destroyed while the registry
        // is being searched.
        FindAllDerivedObjects(0, &all, 0);
        for (Object* object : all)
        {
            if (object->IsPersistent())
            {
                // The persistent flag is cleared first, so that the object is destroyed as an
                // ordinary runtime object.
                object->SetIsPersistent(false);
                DestroySingleObject(object);
            }
        }
        DeletePersistentManager();
        SetApplicationFolder(m_PreviousFolder);
        DeleteFileOrDirectory(m_Folder);
    }

    // A file of one material (local ID 1) using one texture (local ID 2), and a mesh (local ID 3).
    void WriteMaterialFile(const std::string& name)
    {
        StandInAsset material(0, kCreateDeferRegistration);
        material.SetName("mat");
        material.m_References.push_back(PPtr<Object>(1000001));
        StandInAsset texture(0, kCreateDeferRegistration);
        texture.SetName("tex");
        SerializeTesting::FixtureFile file;
        SerializeTesting::FixtureObject materialObject, textureObject;
        materialObject.localID = 1;
        materialObject.classID = kMaterial;
        // 1000001 is a placeholder that no object needs to carry. The map turns it into file index
        // 0, this same file, and local ID 2, so the loaded material refers to the texture.
        materialObject.bytes = SerializeTesting::SerializeObjectBytes(material, {{1000001, {0, 2}}});
        textureObject.localID = 2;
        textureObject.classID = kTexture2D;
        textureObject.bytes = SerializeTesting::SerializeObjectBytes(texture);
        StandInAsset mesh(0, kCreateDeferRegistration);
        mesh.SetName("mesh");
        SerializeTesting::FixtureObject meshObject;
        meshObject.localID = 3;
        meshObject.classID = kMesh;
        meshObject.bytes = SerializeTesting::SerializeObjectBytes(mesh);
        file.objects = {materialObject, textureObject, meshObject};
        ASSERT_TRUE(SerializeTesting::WriteFileBytes(AppendPathName(m_Folder, name), SerializeTesting::WriteFixtureFile(file)));
    }
    int IDFor(const std::string& path, SInt32 localID)
    {
        return GetPersistentManager()->InstanceIDForPathAndLocalID(path, localID);
    }

    std::string m_Folder;
    std::string m_PreviousFolder;
};

// Looks the ID up without loading anything. LoadObjectByInstanceID would bring a swept asset back
// from its file and hide that it had gone.
bool Alive(int instanceID)
{
    return FindInstanceID(instanceID) != nullptr;
}

StandInComponent& AddStandIn(GameObject& gameObject, int classID)
{
    std::string error;
    Component* component = AddComponentWithRequirements(gameObject, classID, nullptr, &error);
    EXPECT_NE(component, nullptr) << error;
    return *static_cast<StandInComponent*>(component);
}

// Sweeps twice: once while a scene renderer uses the material, then after the renderer's game
// object is destroyed. The material and the texture reached through it must live and go together.
TEST_F(UnloadUnusedAssetsTest, ATextureUsedThroughAMaterialLivesAsLongAsItsRenderer)
{
    WriteMaterialFile("gc.assets");
    const int materialID = IDFor("gc.assets", 1);
    const int textureID = IDFor("gc.assets", 2);
    auto* material = static_cast<StandInAsset*>(LoadObjectByInstanceID(materialID));
    ASSERT_NE(material, nullptr);
    ASSERT_EQ(material->m_References.size(), 1u);
    ASSERT_EQ(material->m_References[0].GetInstanceID(), textureID);
    // Loaded explicitly, so that there is a live texture for the sweep to keep or free.
    ASSERT_NE(LoadObjectByInstanceID(textureID), nullptr);

    GameObject& scene = GameObjectTesting::MakeGameObject("scene");
    StandInComponent& renderer = AddStandIn(scene, kMeshRenderer);
    renderer.m_References.push_back(PPtr<Object>(materialID));
    CoreTesting::LogCapture log;
    UnloadUnusedAssets(false);
    EXPECT_TRUE(Alive(materialID));
    EXPECT_TRUE(Alive(textureID));
    EXPECT_TRUE(Alive(scene.GetInstanceID())) << "scene objects are never swept";

    DestroyObjectChecked(&scene, false);
    // The first run closed the file; loading its mesh opens it again for the second.
    ASSERT_NE(LoadObjectByInstanceID(IDFor("gc.assets", 3)), nullptr);
    ASSERT_TRUE(GetPersistentManager()->IsStreamLoaded("gc.assets"));
    const int before = (int)GetInstanceIDMap().size();
    // Drops the first run's lines, so each count below belongs to the second run.
    log.Clear();
    UnloadUnusedAssets(false);
    EXPECT_FALSE(Alive(materialID));
    EXPECT_FALSE(Alive(textureID));
    const int after = (int)GetInstanceIDMap().size();
    // The three are the material, the texture and the mesh that was loaded to reopen the file.
    EXPECT_EQ(before - after, 3);
    char expected[200];
    snprintf(expected, sizeof(expected), "Unloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.", 3, after);
    EXPECT_EQ(log.Count(expected), 1) << (log.Lines().empty() ? "" : log.Lines().front());
    EXPECT_EQ(log.Count("Unloading 1 Unused Serialized files (Serialized files now loaded: 0 / Dirty serialized files: 0)"), 1);
    EXPECT_EQ(log.Count("Total: "), 1);
    EXPECT_EQ(log.Count("FindLiveObjects: "), 1);
    EXPECT_FALSE(GetPersistentManager()->IsStreamLoaded("gc.assets"));
    // Unloaded assets stay in their file and load again.
    EXPECT_NE(LoadObjectByInstanceID(materialID), nullptr);
}

// The same graph with low and with high instance IDs: renderer -> material -> texture, a mesh
// nothing references, a mesh flagged to survive, a leaf texture whose own reference is never followed.
struct GraphIDs
{
    int material, texture, orphanMesh, keptMesh, leafTexture, meshOfLeaf, runtimeCamera, looseMesh, unknownTarget;
};

void BuildGraph(const GraphIDs& ids, GameObject& scene)
{
    auto make = [](int classID, int id) {
        return static_cast<StandInAsset*>(Object::Produce(classID, id, kMemBaseObject, kCreateAndRegister));
    };
    StandInAsset* material = make(kMaterial, ids.material);
    // No object is made for unknownTarget, so marking has to pass over an ID that leads nowhere.
    material->m_References = {PPtr<Object>(ids.texture), PPtr<Object>(ids.unknownTarget)};
    make(kTexture2D, ids.texture);
    make(kMesh, ids.orphanMesh);
    make(kMesh, ids.keptMesh)->SetHideFlags(4);
    StandInAsset* leaf = make(kTexture2D, ids.leafTexture);
    // This is the one reference to meshOfLeaf. If that mesh is swept while the texture lives, the
    // texture's references were not followed.
    leaf->m_References = {PPtr<Object>(ids.meshOfLeaf)};
    make(kMesh, ids.meshOfLeaf);
    make(kMesh, ids.looseMesh);
    StandInComponent& renderer = AddStandIn(scene, kMeshRenderer);
    renderer.m_References = {PPtr<Object>(ids.material), PPtr<Object>(ids.leafTexture)};
    // A component made at runtime is a root on its own, even without a game object.
    auto* camera = static_cast<StandInComponent*>(Object::Produce(kCamera, ids.runtimeCamera, kMemBaseObject, kCreateAndRegister));
    camera->m_References = {PPtr<Object>(ids.looseMesh)};
}

// Builds the same graph with IDs around 100 and around 64000, on either side of the direct-mapping
// limit, and expects the same survivors from both.
TEST_F(UnloadUnusedAssetsTest, RuntimeObjectsRootsAndLeavesAlikeBelowAndAboveTheDirectMappingLimit)
{
    const GraphIDs low = {101, 103, 105, 107, 109, 111, 113, 115, 117};
    const GraphIDs high = {64001, 64003, 64005, 64007, 64009, 64011, 64013, 64015, 64017};
    for (const GraphIDs& ids : {low, high})
    {
        SCOPED_TRACE(ids.material);
        GameObject& scene = GameObjectTesting::MakeGameObject("scene");
        BuildGraph(ids, scene);
        CoreTesting::LogCapture log;
        UnloadUnusedAssets(false);
        EXPECT_TRUE(Alive(ids.material));
        EXPECT_TRUE(Alive(ids.texture));
        EXPECT_FALSE(Alive(ids.orphanMesh)) << "a mesh nothing references goes";
        EXPECT_TRUE(Alive(ids.keptMesh)) << "hide flag 4 keeps it";
        EXPECT_TRUE(Alive(ids.leafTexture));
        EXPECT_FALSE(Alive(ids.meshOfLeaf)) << "leaf classes are never scanned";
        EXPECT_TRUE(Alive(ids.runtimeCamera));
        EXPECT_TRUE(Alive(ids.looseMesh));
        EXPECT_FALSE(log.Contains("incorrect")) << "nothing was loaded";
        // Runtime objects that survived are destroyed by hand, so the second round starts without
        // the first graph. The lookup skips any that a failed expectation has already shown to be
        // gone.
        for (int id : {ids.material, ids.texture, ids.keptMesh, ids.leafTexture, ids.runtimeCamera, ids.looseMesh})
        {
            if (Object* object = FindInstanceID(id))
                DestroySingleObject(object);
        }
        DestroyObjectChecked(&scene, false);
    }
}

TEST_F(UnloadUnusedAssetsTest, PersistentComponentsAreNoRootsAndScriptReferencesKeepAssets)
{
    GameObject& scene = GameObjectTesting::MakeGameObject("scene");
    StandInComponent& filter = AddStandIn(scene, kMeshFilter);
    StandInAsset& shared = MakeAsset(kMesh, "shared");
    filter.m_References = {PPtr<Object>(&shared)};
    // A component read from a file keeps nothing alive by itself.
    auto* stored = static_cast<StandInComponent*>(Object::Produce(kMeshFilter, 0, kMemBaseObject, kCreateAndRegister));
    StandInAsset& onlyStored = MakeAsset(kMesh, "onlyStored");
    stored->m_References = {PPtr<Object>(&onlyStored)};
    // Marks the component as coming from a file. Without this it would be a root of its own, like
    // the runtime camera in BuildGraph, and would keep onlyStored alive.
    stored->SetIsPersistent(true);
    StandInAsset& heldByScript = MakeAsset(kMesh, "heldByScript");
    const int storedID = stored->GetInstanceID(), onlyStoredID = onlyStored.GetInstanceID(), heldID = heldByScript.GetInstanceID();

    ScopedHost scripted;
    // One real ID among a 0 and an ID with no object behind it: the walk must mark the first and
    // ignore the others.
    scripted.host.staticReferences = {heldID, 0, 987654};
    CoreTesting::LogCapture log;
    UnloadUnusedAssets(true);
    EXPECT_EQ(scripted.host.livenessWalks, 1);
    EXPECT_TRUE(Alive(shared.GetInstanceID()));
    EXPECT_FALSE(Alive(storedID));
    EXPECT_FALSE(Alive(onlyStoredID));
    EXPECT_TRUE(Alive(heldID)) << "a static field of a script holds it";
    // The same host still reports the static reference, but this run is told not to follow script
    // references, so the mesh goes.
    UnloadUnusedAssets(false);
    EXPECT_FALSE(Alive(heldID)) << "without script references nothing holds it";
}

// No scripting host is set up here, so a run that asks for script references has no liveness walk
// to tell which wrappers are in use. It must then keep each wrapped object, while an unwrapped one
// still goes.
TEST_F(UnloadUnusedAssetsTest, WithoutALivenessWalkEveryObjectWithAManagedWrapperStays)
{
    StandInAsset& wrapped = MakeAsset(kMesh, "wrapped");
    StandInAsset& plain = MakeAsset(kMesh, "plain");
    int fakeManaged = 0;
    // The address of a local serves as a non-null wrapper. It is cleared again before the local
    // goes out of scope.
    wrapped.SetCachedScriptingObject(reinterpret_cast<ScriptingObject*>(&fakeManaged));
    const int wrappedID = wrapped.GetInstanceID(), plainID = plain.GetInstanceID();
    CoreTesting::LogCapture log;
    UnloadUnusedAssets(true);
    EXPECT_TRUE(Alive(wrappedID));
    EXPECT_FALSE(Alive(plainID));
    wrapped.SetCachedScriptingObject(nullptr);
    UnloadUnusedAssets(false);
    EXPECT_FALSE(Alive(wrappedID)) << "without script references a wrapper keeps nothing";
}

TEST_F(UnloadUnusedAssetsTest, UnusedScriptComponentsAreToldBeforeTheyGo)
{
    ScopedHost scripted;
    ScriptingClass& player = scripted.host.AddScriptClass("Player");
    // Made without a game object, unlike the component attached to the scene below; that is the
    // one difference that decides which of the two is swept.
    auto* loose = static_cast<StandInBehaviour*>(Object::Produce(kMonoBehaviour, 0, kMemBaseObject, kCreateAndRegister));
    loose->m_Class = &player;
    GameObject& scene = GameObjectTesting::MakeGameObject("scene");
    std::string error;
    Component* attached = AddComponentWithRequirements(scene, kMonoBehaviour, &player, &error);
    ASSERT_NE(attached, nullptr) << error;
    const int looseID = loose->GetInstanceID();
    CoreTesting::LogCapture log;
    UnloadUnusedAssets(true);
    // The list must hold exactly this one ID, so the attached component, which stays, is not told
    // of an unload.
    EXPECT_EQ(scripted.host.notifiedBeforeUnload, std::vector<int>{looseID});
    EXPECT_FALSE(Alive(looseID)) << "a script component without a game object is no root";
    EXPECT_TRUE(Alive(attached->GetInstanceID()));
    EXPECT_TRUE(Alive(scripted.host.ScriptOf(player)->GetInstanceID()));
}

// A scan that loads an object while marking, as a faulty class could.
void LoadingScan(Object& object, GarbageCollectorMarker&)
{
    // The new mesh is added to the scanned material's own references, so the test can find it
    // again and check that it survived.
    static_cast<StandInAsset&>(object).m_References.push_back(PPtr<Object>(&MakeAsset(kMesh, "loaded")));
}

TEST_F(UnloadUnusedAssetsTest, ARunThatLoadedObjectsDeletesNothing)
{
    GameObject& scene = GameObjectTesting::MakeGameObject("scene");
    StandInComponent& renderer = AddStandIn(scene, kMeshRenderer);
    StandInAsset& material = MakeAsset(kMaterial, "mat");
    renderer.m_References = {PPtr<Object>(&material)};
    StandInAsset& orphan = MakeAsset(kMesh, "orphan");
    const int orphanID = orphan.GetInstanceID();
    RegisterGarbageCollectorScan(kMaterial, &LoadingScan);
    CoreTesting::LogCapture log;
    UnloadUnusedAssets(false);
    // Null takes the scan out again, and materials go back to their remapping transfer. Left in
    // place, it would load another mesh in the next run, and the table, shared by all tests, would
    // fail the last test's check on kMaterial.
    RegisterGarbageCollectorScan(kMaterial, nullptr);
    EXPECT_EQ(log.Count("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes."), 1);
    EXPECT_TRUE(Alive(orphanID)) << "objects loaded meanwhile may reference what is unmarked";
    // Exactly one reference shows that the scan ran once on this material.
    ASSERT_EQ(material.m_References.size(), 1u);
    EXPECT_TRUE(Alive(material.m_References[0].GetInstanceID()));
    UnloadUnusedAssets(false);
    // This run loads nothing, so the orphan that the first run had to spare is now freed.
    EXPECT_FALSE(Alive(orphanID));
}

// Records what a scan or a remapping transfer marks.
struct RecordingMarker final : GarbageCollectorMarker, GenerateIDFunctor
{
    // A multiset keeps repeats, so a reference marked twice by one way and once by the other makes
    // the comparison fail.
    std::multiset<int> marked;
    void Mark(int instanceID) override
    {
        // A null reference, such as the parent of a root transform, is left out for both ways
        // alike.
        if (instanceID != 0)
            marked.insert(instanceID);
    }
    LivenessState* GetLivenessState() override { return nullptr; }
    SInt32 GenerateInstanceID(SInt32 instanceID, UInt32) override
    {
        Mark(instanceID);
        // Returning the ID unchanged lets the transfer report each reference without altering the
        // object.
        return instanceID;
    }
};

// The three objects differ on purpose: a root with two children and a camera, a child with two
// components of the same class, and a child with nothing but its transform.
TEST_F(UnloadUnusedAssetsTest, ClassScansMarkExactlyWhatTheRemappingTransferMarks)
{
    GameObject& root = GameObjectTesting::MakeGameObject("root");
    GameObject& child = GameObjectTesting::MakeGameObject("child");
    GameObject& other = GameObjectTesting::MakeGameObject("other");
    child.GetTransform()->SetParent(root.GetTransform());
    other.GetTransform()->SetParent(root.GetTransform());
    AddStandIn(root, kCamera);
    AddStandIn(child, kBoxCollider);
    AddStandIn(child, kBoxCollider);
    int checkedClasses = 0;
    for (GameObject* gameObject : {&root, &child, &other})
    {
        for (Object* object : {static_cast<Object*>(gameObject), static_cast<Object*>(gameObject->GetTransform())})
        {
            GarbageCollectorScan scan = FindGarbageCollectorScan(object->GetClassID());
            ASSERT_NE(scan, nullptr);
            RecordingMarker byScan, byTransfer;
            scan(*object, byScan);
            PPtrRemapTransfer transfer(0x2002000, false);
            transfer.SetIDFunctor(&byTransfer);
            object->RemapReferences(transfer);
            EXPECT_EQ(byScan.marked, byTransfer.marked) << Object::ClassIDToName(object->GetClassID());
            // Two empty results would also compare equal, so this makes sure that something was
            // marked.
            EXPECT_FALSE(byScan.marked.empty());
            ++checkedClasses;
        }
    }
    // Three game objects and their three transforms, which confirms that the loops reached every
    // pair.
    EXPECT_EQ(checkedClasses, 6);
    EXPECT_EQ(FindGarbageCollectorScan(kMaterial), nullptr) << "classes without a scan use their transfer";
    // A negative class ID must give null instead of reading in front of the table.
    EXPECT_EQ(FindGarbageCollectorScan(-1), nullptr);
}
} // namespace
