// Scene settings over a scripted occlusion kit and over the real kit without data: tome loading,
// release and write-back, the culling scene's rebuild from them, and bad input.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/Culling/Tests/FakeOcclusionKit.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Camera/Tests/RendererTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

using namespace RendererTesting;

namespace
{
// Bytes builds the stream that a SceneSettings is read from: a counted byte block padded to four,
// then two counted arrays of references. Tests read it into settings from MakeSettings, often with
// a FakeOcclusionKit that scripts the loader's answers and counts loads and releases, and compare
// what is written back. A scene rebuild takes its tome and objects from the settings in
// kSceneSettingsSlot, so tests fill that slot before rebuilding and clear it before destroying
// those settings. Teardown then rebuilds the shared culling scene without the test's objects.
struct Bytes
{
    std::vector<UInt8> out;
    Bytes& u8(UInt8 v)
    {
        out.push_back(v);
        return *this;
    }
    // Writes the lowest byte first whatever the host's byte order: 0x20000000 becomes 00 00 00 20,
    // and an ID of -5, cast to unsigned, becomes FB FF FF FF.
    Bytes& u32(UInt32 v)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(UInt8(v >> (8 * i)));
        return *this;
    }
    // Pads by the length of the whole buffer, so alignment counts from the start of the stream. At
    // the start, {1, 2, 3, 4, 5} gives 4 + 5 = 9 bytes and three zeros up to 12; an empty block is
    // just its zero count.
    Bytes& data(const std::vector<UInt8>& bytes)
    {
        u32((UInt32)bytes.size());
        out.insert(out.end(), bytes.begin(), bytes.end());
        while (out.size() % 4)
            out.push_back(0);
        return *this;
    }
    // Each ID is followed by a zero word, so a reference takes 8 bytes and the array needs no
    // padding after it.
    Bytes& refs(const std::vector<int>& ids)
    {
        u32((UInt32)ids.size());
        for (int id : ids)
            u32((UInt32)id).u32(0);
        return *this;
    }
};

using SerializeTesting::ReadObjectFromBytes;
using SerializeTesting::WriteObjectToBytes;

// The engine has to be up before the object is produced. The fixture does not track the result, so
// each test destroys it with DestroySingleObject.
SceneSettings* MakeSettings()
{
    EnsureRendererEngine();
    return static_cast<SceneSettings*>(Object::Produce(SceneSettings::ClassID, 0, kMemBaseObject, kCreateAndRegister));
}

class SceneSettingsWorld : public ::testing::Test
{
protected:
    // Runs after the test body's locals, a fake kit among them, are gone. The slot is emptied
    // first so that Rebuild finds no settings, and the game objects go before the list update and
    // the rebuild so that no node keeps pointing at a destroyed renderer.
    void TearDown() override
    {
        SetGlobalManager(kSceneSettingsSlot, nullptr);
        for (Corva::GameObject* gameObject : objects)
            DestroyGameObject(*gameObject);
        UpdateRendererList();
        GetCullingScene().Rebuild();
        GetCullingScene().NotifyInvisible();
        GetCullingScene().NotifyInvisible();
    }
    // Game objects that a test has made and leaves to TearDown to destroy.
    std::vector<Corva::GameObject*> objects;
};
} // namespace

TEST_F(SceneSettingsWorld, ReReadingReleasesTheOldTomeFirstAndWritesItsBytesBack)
{
    FakeOcclusionKit kit;
    SceneSettings* settings = MakeSettings();
    const std::vector<UInt8> tomeBytes = {1, 2, 3, 4, 5};
    Bytes file;
    // The 0 is a null reference that must keep its place, because a tome names its objects by
    // their position in this array. The file has 12 + 20 + 12 = 44 bytes.
    file.data(tomeBytes).refs({-5, 0}).refs({-9});
    ASSERT_TRUE(ReadObjectFromBytes(*settings, file.out));
    ASSERT_NE(nullptr, settings->GetTome());
    EXPECT_EQ(2u, settings->GetObjects().size());
    EXPECT_EQ(-5, settings->GetObjects()[0].GetInstanceID());
    ASSERT_EQ(1u, settings->GetPortals().size());
    EXPECT_EQ(-9, settings->GetPortals()[0].instanceID);
    EXPECT_EQ(file.out, WriteObjectToBytes(*settings));

    ASSERT_TRUE(ReadObjectFromBytes(*settings, file.out));
    // Load, release, load: the old tome goes back to the kit before the new one is loaded, so the
    // settings never hold two.
    EXPECT_EQ((std::vector<char>{'L', 'R', 'L'}), kit.tomeEvents);
    // Destruction gives back the second tome, which makes two releases for two loads. It happens
    // while kit is still in scope, so the fake sees it.
    DestroySingleObject(settings);
    EXPECT_EQ(2, kit.releases);
}

TEST_F(SceneSettingsWorld, WithoutATomeAnEmptyOcclusionBlockIsWrittenThenBothArrays)
{
    FakeOcclusionKit kit;
    SceneSettings* settings = MakeSettings();
    Bytes file;
    file.data({}).refs({-3}).refs({});
    ASSERT_TRUE(ReadObjectFromBytes(*settings, file.out));
    EXPECT_EQ(nullptr, settings->GetTome());
    EXPECT_EQ(0, kit.loads) << "no bytes, no load";
    EXPECT_EQ(file.out, WriteObjectToBytes(*settings));
    DestroySingleObject(settings);
}

TEST_F(SceneSettingsWorld, AnOlderTomeFormatIsRefusedWithTheWarningAndTheArraysAreStillRead)
{
    FakeOcclusionKit kit;
    kit.nextStatus = 1;
    SceneSettings* settings = MakeSettings();
    Bytes file;
    // The three bytes end at offset 7 and one zero pads them, so the object count starts at 8. The
    // read has to go on from there after the tome is refused.
    file.data({9, 9, 9}).refs({-1, -2}).refs({});
    CoreTesting::LogCapture log;
    ASSERT_TRUE(ReadObjectFromBytes(*settings, file.out));
    EXPECT_EQ(1, log.Count("Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion "
                           "culling data."));
    EXPECT_EQ(nullptr, settings->GetTome());
    // The refused tome is handed back to the kit during the read, so nothing is left to release
    // later.
    EXPECT_EQ(1, kit.releases);
    EXPECT_EQ(2u, settings->GetObjects().size());
    DestroySingleObject(settings);
}

TEST_F(SceneSettingsWorld, WithTheRealKitTheSceneCullsByFrustumAndTheBytesComeBackUnchanged)
{
    SceneSettings* settings = MakeSettings();
    Corva::GameObject& gameObject = MakeGameObject("static");
    objects.push_back(&gameObject);
    TestRenderer& renderer = AddTestRenderer(gameObject);
    UpdateRendererList();
    Bytes file;
    // The real kit makes no tome of these six bytes, yet the settings keep them, so saving the
    // scene again does not lose the data.
    file.data({0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45}).refs({renderer.GetInstanceID()}).refs({});
    ASSERT_TRUE(ReadObjectFromBytes(*settings, file.out));
    EXPECT_EQ(nullptr, settings->GetTome());
    SetGlobalManager(kSceneSettingsSlot, settings);
    settings->OnAfterLoad(0);
    CullingScene& scene = GetCullingScene();
    scene.RebuildIfNeeded();
    // Without a tome there are no static nodes, even though the object array names the renderer;
    // it becomes a dynamic node instead.
    EXPECT_EQ(0, scene.GetStaticNodeCount());
    EXPECT_EQ(1, scene.GetDynamicNodeCount());
    EXPECT_EQ(file.out, WriteObjectToBytes(*settings));
    SetGlobalManager(kSceneSettingsSlot, nullptr);
    DestroySingleObject(settings);
}

TEST_F(SceneSettingsWorld, TheSceneRebuildsFromTheSettingsTomeWithNodeIForObjectI)
{
    FakeOcclusionKit kit;
    // The position is the tome's object and so the node; the value is an index into the settings'
    // object array. Object 0 has user ID 1, so node 0 gets renderers[1], and object 1 has user ID
    // 0, so node 1 gets renderers[0].
    kit.nextObjectUserIDs = {1, 0, 2};
    std::vector<TestRenderer*> renderers;
    for (int i = 0; i < 2; ++i)
    {
        Corva::GameObject& gameObject = MakeGameObject("occluder");
        objects.push_back(&gameObject);
        renderers.push_back(&AddTestRenderer(gameObject));
    }
    UpdateRendererList();
    SceneSettings* settings = MakeSettings();
    Bytes file;
    // User ID 2 names no entry of the object array: a placeholder, never an index into it.
    file.data({7}).refs({renderers[0]->GetInstanceID(), renderers[1]->GetInstanceID()}).refs({});
    ASSERT_TRUE(ReadObjectFromBytes(*settings, file.out));
    SetGlobalManager(kSceneSettingsSlot, settings);
    settings->OnAfterLoad(0);
    CullingScene& scene = GetCullingScene();
    scene.RebuildIfNeeded();
    ASSERT_EQ(3, scene.GetStaticNodeCount());
    EXPECT_EQ(renderers[1], scene.GetNodes()[0].renderer);
    EXPECT_EQ(renderers[0], scene.GetNodes()[1].renderer);
    EXPECT_EQ(nullptr, scene.GetNodes()[2].renderer);
    // A static renderer's scene handle is its node index, so the handles are swapped in the same
    // way.
    EXPECT_EQ(0, renderers[1]->GetSceneHandle());
    EXPECT_EQ(1, renderers[0]->GetSceneHandle());
    EXPECT_EQ(settings->GetTome(), scene.GetTome());

    // Destroying the settings whose tome the scene uses makes the scene let go of it at once.
    SetGlobalManager(kSceneSettingsSlot, nullptr);
    DestroySingleObject(settings);
    EXPECT_EQ(nullptr, scene.GetTome());
    // The nodes follow at this rebuild: with no tome left, both renderers are dynamic and the
    // placeholder is gone.
    scene.RebuildIfNeeded();
    EXPECT_EQ(0, scene.GetStaticNodeCount());
    EXPECT_EQ(2, scene.GetNodeCount());
}

TEST_F(SceneSettingsWorld, DestroyingSettingsWhoseTomeTheSceneDoesNotUseLeavesTheSceneAlone)
{
    FakeOcclusionKit kit;
    kit.nextObjectUserIDs = {0};
    SceneSettings* used = MakeSettings();
    SceneSettings* other = MakeSettings();
    Bytes file;
    // The single object entry is null. User ID 0 finds it, and the scene still makes one static
    // node for the tome's object.
    file.data({1}).refs({0}).refs({});
    ASSERT_TRUE(ReadObjectFromBytes(*used, file.out));
    ASSERT_TRUE(ReadObjectFromBytes(*other, file.out));
    SetGlobalManager(kSceneSettingsSlot, used);
    CullingScene& scene = GetCullingScene();
    // Rebuild is called outright, as this test does not run OnAfterLoad. Both settings hold a
    // tome, but the scene takes the one from the slot.
    scene.Rebuild();
    ASSERT_EQ(used->GetTome(), scene.GetTome());
    ASSERT_EQ(1, scene.GetStaticNodeCount());
    const int queries = kit.queriesDestroyed;
    DestroySingleObject(other);
    EXPECT_EQ(used->GetTome(), scene.GetTome());
    EXPECT_EQ(1, scene.GetStaticNodeCount());
    // An unchanged count shows that the scene kept its query and did not tear it down and build it
    // again.
    EXPECT_EQ(queries, kit.queriesDestroyed);
    SetGlobalManager(kSceneSettingsSlot, nullptr);
    DestroySingleObject(used);
}

TEST_F(SceneSettingsWorld, CountsBeyondTheStreamAreRefused)
{
    FakeOcclusionKit kit;
    SceneSettings* settings = MakeSettings();
    CoreTesting::LogCapture log;
    Bytes objects;
    // At 8 bytes per reference this count needs 0x100000000 bytes, which is 0 in 32 bits, so the
    // check against the bytes left must not wrap.
    objects.data({}).u32(0x20000000);
    EXPECT_FALSE(ReadObjectFromBytes(*settings, objects.out));
    EXPECT_TRUE(settings->GetObjects().empty());
    Bytes tome;
    // The byte count is just under the signed 32-bit limit, so it stays positive as an int, and no
    // bytes follow it.
    tome.u32(0x7FFFFFF0);
    EXPECT_FALSE(ReadObjectFromBytes(*settings, tome.out));
    EXPECT_EQ(0, kit.loads) << "a refused block never reaches the loader";
    DestroySingleObject(settings);
}

TEST_F(SceneSettingsWorld, TypeTreeOfTheFileLayout)
{
    SceneSettings* settings = MakeSettings();
    TypeTree tree;
    BuildTypeTreeForObject(*settings, tree, 0);
    EXPECT_EQ("Base", tree.m_Name);
    EXPECT_EQ("SceneSettings", tree.m_Type);
    ASSERT_EQ(3u, tree.m_Children.size());
    const char* names[] = {"m_PVSData", "m_PVSObjectsArray", "m_PVSPortalsArray"};
    const char* elements[] = {"UInt8", "PPtr<Renderer>", "PPtr<OcclusionPortal>"};
    for (size_t i = 0; i < 3; ++i)
    {
        const TypeTree& field = *tree.m_Children[i];
        EXPECT_EQ(names[i], field.m_Name);
        EXPECT_EQ("vector", field.m_Type);
        ASSERT_EQ(1u, field.m_Children.size());
        const TypeTree& array = *field.m_Children[0];
        EXPECT_EQ("Array", array.m_Type);
        ASSERT_EQ(2u, array.m_Children.size());
        EXPECT_EQ("data", array.m_Children[1]->m_Name);
        EXPECT_EQ(elements[i], array.m_Children[1]->m_Type);
    }
    const TypeTree& bytes = *tree.m_Children[0];
    // The mark may sit on the vector or on its Array child, so either is accepted. The block needs
    // it because its length can be any number of bytes.
    EXPECT_TRUE((bytes.m_MetaFlag | bytes.m_Children[0]->m_MetaFlag) & kMetaAlignBytes)
        << "the byte block is followed by an alignment";
    DestroySingleObject(settings);
}
