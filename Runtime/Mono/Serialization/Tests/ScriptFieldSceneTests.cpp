// A scene file with script components written by the test file writer and loaded through the
// persistent manager, on the main thread and on a loading thread; and two threads that build
// one script's commands at once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingThreads.h"
#include "Runtime/Mono/Serialization/Tests/ScriptSerializationTestSupport.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"
#include "Runtime/Serialize/Transfers/TransferFlags.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"
#include "Runtime/Core/Objects/ObjectSerialize.h"

using namespace ScriptSerializationTesting;

namespace
{
// Local IDs: 1 the ArrayCases script, 2 the ReferenceTarget script, 3 a ReferenceTarget
// behaviour, 4 the ArrayCases behaviour that refers to it from a field and an array.
std::string WriteScene(const std::string& fileName, int& targetLocal, int& casesLocal)
{
    Object* casesScript = MonoTesting::MakeTestScriptAsset(ClassOf("ArrayCases"), "ArrayCases");
    Object* targetScript = MonoTesting::MakeTestScriptAsset(ClassOf("ReferenceTarget"), "ReferenceTarget");
    MonoBehaviour& target = MakeScriptBehaviour("ReferenceTarget");
    MonoBehaviour& cases = MakeScriptBehaviour("ArrayCases");
    // m_Script is written as a reference, so each behaviour has to point at a script asset that
    // goes into the same file; the table below turns these references into local IDs 2 and 1.
    target.SetScript(targetScript->GetInstanceID(), nullptr);
    cases.SetScript(casesScript->GetInstanceID(), nullptr);
    MonoObject* instance = InstanceOf(cases);
    void* arguments[] = {nullptr, nullptr};
    int three = 3;
    // Mono takes a value-type argument as a pointer to the value, so the slot holds the address of
    // three. This makes an array of three zeros, which later reads back as numbers=[0,0,0,].
    arguments[0] = &three;
    CallMethod(instance, "MakeNumbers", arguments);
    arguments[0] = &three;
    arguments[1] = &three;
    // Both the capacity and the size are 3, and the list is filled with 1, 2, 3.
    CallMethod(InstanceOf(cases), "MakeList", arguments);
    SetObjectField(InstanceOf(cases), "single", InstanceOf(target));
    MonoArray* targets = mono_array_new(mono_domain_get(), ClassOf("ReferenceTarget"), 2);
    // Only element 0 is set. Element 1 stays null, so the scene also covers a null reference
    // inside an array, described as the 0 in "targets=ID,0,".
    mono_array_setref(targets, 0, InstanceOf(target));
    SetObjectField(InstanceOf(cases), "targets", (MonoObject*)targets);

    // Maps each live object's instance ID to a file index and a local ID. Index 0 is the file
    // itself, so every reference in the scene stays inside it.
    const SerializeTesting::FixtureReferenceTable references = {
        {casesScript->GetInstanceID(), {0, 1}},
        {targetScript->GetInstanceID(), {0, 2}},
        {target.GetInstanceID(), {0, 3}},
        {cases.GetInstanceID(), {0, 4}},
    };
    SerializeTesting::FixtureFile file;
    // The order has to match the table above, because the loop numbers objects by position: index
    // 2 is the target and gets local ID 3, the ID that references to it are written with.
    Object* objects[] = {casesScript, targetScript, &target, &cases};
    for (int i = 0; i < 4; ++i)
    {
        SerializeTesting::FixtureObject object;
        object.localID = i + 1;
        object.classID = objects[i]->GetClassID();
        object.bytes = SerializeTesting::SerializeObjectBytes(*objects[i], references);
        file.objects.push_back(object);
    }
    // An EXPECT rather than an ASSERT, since a fatal assertion returns without a value and this
    // function returns a string.
    EXPECT_TRUE(SerializeTesting::WriteFileBytes(AppendPathName(MonoTesting::BundleDataFolder(), fileName),
                                                 SerializeTesting::WriteFixtureFile(file)));
    targetLocal = 3;
    casesLocal = 4;
    // This text names the instance IDs of the objects just made. The loaded copies have other IDs,
    // so callers can't compare it with theirs directly.
    return CallString(InstanceOf(cases), "Describe");
}

} // namespace

TEST(ScriptFieldScene, BehaviourLoadedOnTheMainThreadGetsItsFieldsAndReferencesBack)
{
    int targetLocal, casesLocal;
    const std::string written = WriteScene("script-fields-main.assets", targetLocal, casesLocal);
    PersistentManager& manager = *GetPersistentManager();
    const int casesID = manager.InstanceIDForPathAndLocalID("script-fields-main.assets", casesLocal);
    // The cast gives null both when nothing was loaded and when the object is no MonoBehaviour, so
    // one assertion covers both.
    auto* loaded = dynamic_cast<MonoBehaviour*>(InstanceIDToObjectThreadSafe(casesID));
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetInstance(), nullptr);
    const int targetID = manager.InstanceIDForPathAndLocalID("script-fields-main.assets", targetLocal);
    const std::string described = CallString(InstanceOf(*loaded), "Describe");
    EXPECT_NE(described.find("numbers=[0,0,0,] list=[1,2,3,]"), std::string::npos) << described;
    // The expected ID comes from the manager for local ID 3, not from the behaviour that was
    // written, which shows that the reference was resolved through the file.
    EXPECT_NE(described.find("targets=" + std::to_string(targetID) + ",0, single=" + std::to_string(targetID)),
              std::string::npos)
        << described << " / " << written;
    // The test never asks for the target to be loaded. FindInstanceID only looks among objects
    // that exist, so finding it here means that loading the referring behaviour brought it in.
    EXPECT_NE(FindInstanceID(targetID), nullptr);
}

TEST(ScriptFieldScene, BehaviourLoadedOnALoadingThreadGetsItsFieldsAndReferencesBack)
{
    int targetLocal, casesLocal;
    WriteScene("script-fields-thread.assets", targetLocal, casesLocal);
    PersistentManager& manager = *GetPersistentManager();
    std::vector<SInt32> ids;
    // Local IDs start at 1 and the vector at 0, so ids[2] is the target and ids[3] the ArrayCases
    // behaviour.
    for (int local = 1; local <= 4; ++local)
        ids.push_back(manager.InstanceIDForPathAndLocalID("script-fields-thread.assets", local));
    std::atomic<bool> done{false};
    std::atomic<bool> attached{false};
    std::thread loader([&] {
        attached = AttachScriptingThread(nullptr) != nullptr;
        if (attached)
        {
            manager.LoadObjectsThreaded(ids.data(), (int)ids.size(), nullptr);
            DetachScriptingThread();
        }
        // Set also when attaching failed, or the loop below would never end.
        done = true;
    });
    // Integration belongs to the main thread, so it keeps running here while the loader works
    // instead of waiting in join.
    while (!done)
    {
        manager.IntegrateAllThreadedObjects();
        Thread::Sleep(0.001);
    }
    loader.join();
    // The loader can queue objects after the loop's last pass and before it sets done; this call
    // picks those up.
    manager.IntegrateAllThreadedObjects();
    // Checked only after the join, because a fatal assertion leaves the test and destroying a
    // joinable std::thread terminates the process.
    ASSERT_TRUE(attached);
    // A lookup that doesn't load, so an object the loading thread failed to deliver isn't quietly
    // loaded here.
    auto* loaded = dynamic_cast<MonoBehaviour*>(FindInstanceID(ids[3]));
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetInstance(), nullptr);
    const std::string described = CallString(InstanceOf(*loaded), "Describe");
    const std::string target = std::to_string(ids[2]);
    EXPECT_NE(described.find("numbers=[0,0,0,] list=[1,2,3,]"), std::string::npos) << described;
    EXPECT_NE(described.find("targets=" + target + ",0, single=" + target), std::string::npos) << described;
}

TEST(ScriptFieldScene, TwoThreadsFirstTransferringOneScriptPublishOneCacheAndWriteTheSameBytes)
{
    MonoBehaviour& first = MakeScriptBehaviour("RaceScript");
    MonoBehaviour& second = MakeScriptBehaviour("RaceScript");
    MonoScriptCache* cache = first.GetScriptCache();
    ASSERT_EQ(cache, second.GetScriptCache());
    // The race exists only while the class has no commands yet, so nothing may transfer a
    // RaceScript before this point.
    ASSERT_EQ(cache->transferCommands, nullptr);
    std::atomic<int> ready{0};
    std::vector<UInt8> bytes[2];
    MonoBehaviour* behaviours[2] = {&first, &second};
    auto body = [&](int index) {
        AttachScriptingThread(nullptr);
        ++ready;
        // Each thread waits until both are attached, so that their first transfers overlap.
        // Without this one could finish building before the other starts.
        while (ready.load() < 2)
        {
        }
        // Each thread writes only its own vector, and the joins make both visible to the main
        // thread, so no lock is needed.
        bytes[index] = WriteScriptFields(*behaviours[index]);
        DetachScriptingThread();
    };
    std::thread a(body, 0), b(body, 1);
    a.join();
    b.join();
    ASSERT_NE(cache->transferCommands, nullptr);
    void* published = cache->transferCommands;
    EXPECT_EQ(bytes[0], bytes[1]);
    EXPECT_FALSE(bytes[0].empty());
    // Later transfers use the published lists.
    EXPECT_EQ(WriteScriptFields(first), bytes[0]);
    EXPECT_EQ(cache->transferCommands, published);
}

TEST(ScriptFieldScene, ImmediateIntegrationLoadsAnUnloadedReferenceBeforeItIsStored)
{
    int targetLocal, casesLocal;
    WriteScene("script-fields-immediate.assets", targetLocal, casesLocal);
    PersistentManager& manager = *GetPersistentManager();
    const int targetID = manager.InstanceIDForPathAndLocalID("script-fields-immediate.assets", targetLocal);
    // Loading the script asset opens the file; the target stays unloaded.
    ASSERT_NE(InstanceIDToObjectThreadSafe(manager.InstanceIDForPathAndLocalID("script-fields-immediate.assets", 1)),
              nullptr);
    ASSERT_EQ(FindInstanceID(targetID), nullptr);
    // A reference field read with the immediate-integration option: the object is loaded and
    // integrated, and the field gets its script instance.
    MonoBehaviour& reader = MakeScriptBehaviour("ArrayCases");
    ByteImage b;
    // Five zero counts for numbers, list, points, items and targets, then the single reference as
    // the target's instance ID followed by a zero.
    b.I32(0).I32(0).I32(0).I32(0).I32(0).I32(targetID).I32(0);
    b.I32(0).Str("").U8(1).Align().I32(0).Str("").I32(0).I32(0).I32(0).I32(0);
    ASSERT_TRUE(ReadScriptFields(reader, b.Get(), kTransferThreadedRead));
    // Read at once (its integration is queued for the main thread) and stored as its instance.
    MonoObject* stored = GetObjectField(InstanceOf(reader), "single");
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(CallString(InstanceOf(reader), "Describe").find("single=" + std::to_string(targetID)), std::string::npos);
    manager.IntegrateAllThreadedObjects();
    auto* loaded = dynamic_cast<MonoBehaviour*>(FindInstanceID(targetID));
    ASSERT_NE(loaded, nullptr);
    // Integration has to keep the script instance the field already holds; a second instance would
    // leave the field pointing at an object the behaviour doesn't own.
    EXPECT_EQ(stored, loaded->GetInstance());
}

TEST(ScriptFieldScene, BehaviourTransfersCarryTheScriptFieldsAfterItsOwn)
{
    MonoBehaviour& behaviour = MakeScriptBehaviour("FiveBools");
    TypeTree tree;
    BuildTypeTreeForObject(behaviour, tree, 0);
    // Fatal because count - 4 below is unsigned and would wrap around with fewer children.
    // Counting from the end leaves room for nodes ahead of m_Script.
    ASSERT_GE(tree.m_Children.size(), 4u);
    const size_t count = tree.m_Children.size();
    EXPECT_EQ(tree.m_Type, "MonoBehaviour");
    EXPECT_EQ(tree.m_Children[count - 4]->m_Name, "m_Script");
    EXPECT_EQ(tree.m_Children[count - 3]->m_Name, "m_Name");
    EXPECT_EQ(tree.m_Children[count - 2]->m_Name, "flags");
    EXPECT_EQ(tree.m_Children[count - 1]->m_Name, "after");
    // The object's bytes end with the script's fields.
    const std::vector<UInt8> bytes = SerializeTesting::SerializeObjectBytes(behaviour);
    // 16 bytes: the count 5, five bools, three bytes of padding and the int 9.
    const std::vector<UInt8> fields = ByteImage().I32(5).U8(1).U8(0).U8(1).U8(1).U8(0).Align().I32(9).Get();
    // Guards the iterator arithmetic below, which would otherwise start before the first byte.
    ASSERT_GE(bytes.size(), fields.size());
    EXPECT_TRUE(std::equal(fields.begin(), fields.end(), bytes.end() - (ptrdiff_t)fields.size()));
}
