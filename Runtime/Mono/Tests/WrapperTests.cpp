/*
 * Tests the lookups between native class IDs and managed classes, and the ties between native
 * objects, their managed wrappers and handle records. The tests need a running Mono domain and
 * reach it through the test host, which supplies the manager, the managed classes and calls into
 * managed code. The wrapper tests create native objects, ask for their wrappers and compare both
 * directions of the link. Where a managed object must outlive its native object or its thread, a
 * GC handle holds it.
 */
#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/threads.h>

#include <thread>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjectWithHandle.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingThreads.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace
{
using namespace MonoTesting;

// The caller owns the result and ends it with DestroySingleObject, as both tests that use it do.
Object* MakeNative(int classID)
{
    return Object::Produce(classID, 0, kMemBaseObject, kCreateAndRegister);
}

// The manager's reverse lookup gives -1 for the script class Player, while ScriptingClassToClassID
// folds the same class into 114. Code that needs an ID for script classes has to use the latter.
TEST(ScriptingManagerTables, ClassIDsMapToTheNearestManagedClass)
{
    MonoManager* manager = Manager();
    EXPECT_EQ(manager->ClassIDToScriptingClass(Transform::ClassID), EngineClass("Transform"));
    // FlareLayer derives from Behaviour and has no managed class of its own in the engine assembly.
    EXPECT_EQ(manager->ClassIDToScriptingClass(Object::ClassNameToID("FlareLayer")), EngineClass("Behaviour"));
    EXPECT_EQ(manager->ClassIDToScriptingClass(Object::ClassNameToID("Light")), EngineClass("Light"));
    EXPECT_EQ(manager->ClassIDToScriptingClass(114), EngineClass("MonoBehaviour"));
    // An ID that names no class gives null, not a fallback base class.
    EXPECT_EQ(manager->ClassIDToScriptingClass(-1), nullptr);
    EXPECT_EQ(manager->ClassIDForScriptingClass(EngineClass("Transform")), Transform::ClassID);
    EXPECT_EQ(manager->ClassIDForScriptingClass(ScriptClass("", "Player")), -1);

    struct Case
    {
        MonoClass* klass;
        int expected;
    };
    // Script classes share 114 whether they derive from another behaviour or are assets, and the
    // namespace keeps Game.Transform apart from the engine's Transform. A class that is neither,
    // such as Thrower, gives -1, as does null.
    const Case cases[] = {
        {ScriptClass("", "Player"), 114},
        {ScriptClass("", "DerivedBehaviour"), 114},
        {ScriptClass("", "MyAsset"), 114},
        // Named like an engine class that is not a script component: still a script class.
        {ScriptClass("Game", "Transform"), 114},
        {EngineClass("Transform"), Transform::ClassID},
        {EngineClass("Camera"), Object::ClassNameToID("Camera")},
        {ScriptClass("", "Thrower"), -1},
        {nullptr, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptingClassToClassID(c.klass), c.expected) << (c.klass ? mono_class_get_name(c.klass) : "null");

    // The flag starts at -1, which is neither of the expected answers, so a call that leaves it
    // unwritten fails the check.
    int isScript = -1, id = -2;
    MonoClass* scriptClass = nullptr;
    ClassIDOrScriptingClass(EngineClass("Transform"), isScript, id, scriptClass);
    EXPECT_EQ(isScript, 0);
    EXPECT_EQ(id, Transform::ClassID);
    ClassIDOrScriptingClass(ScriptClass("", "Player"), isScript, id, scriptClass);
    EXPECT_EQ(isScript, 1);
    EXPECT_EQ(scriptClass, ScriptClass("", "Player"));
}

// Follows one wrapper through both states: first with a live native object, then after that object
// is destroyed while the managed one is still held.
TEST(Wrappers, OneWrapperPerObjectAndNullOnceDestroyed)
{
    Object* transform = MakeNative(Transform::ClassID);
    ASSERT_NE(transform, nullptr);
    MonoObject* wrapper = ScriptingWrapperFor(transform);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(mono_object_get_class(wrapper), EngineClass("Transform"));
    // Asking again, by object or by instance ID, has to return the same managed object; a second
    // wrapper would break reference equality in scripts.
    EXPECT_EQ(ScriptingWrapperFor(transform), wrapper);
    EXPECT_EQ(ScriptingWrapperForPPtr(transform->GetInstanceID()), wrapper);
    EXPECT_EQ(ScriptingObjectGetInstanceID(wrapper), transform->GetInstanceID());
    EXPECT_EQ(ScriptingObjectGetCachedPtr(wrapper), transform);
    EXPECT_TRUE(IsScriptingObjectAlive(wrapper));
    EXPECT_TRUE(CompareBaseObjects(wrapper, wrapper));
    EXPECT_FALSE(CompareBaseObjects(wrapper, nullptr));
    // The managed side must agree with the native checks. The call returns a boxed bool, so the
    // value is read through the pointer that unboxing gives.
    void* arguments[1] = {wrapper};
    EXPECT_FALSE(*(bool*)mono_object_unbox(CallStatic(EngineClass("ScriptView"), "IsNull", arguments)));

    // Destroying the native object may drop its hold on the wrapper, so this handle keeps the
    // managed object alive, and the pointer is fetched again from it afterwards.
    const unsigned keep = ScriptingGCHandleNew(wrapper);
    DestroySingleObject(transform);
    wrapper = ScriptingGCHandleGetTarget(keep);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(wrapper), nullptr);
    EXPECT_FALSE(IsScriptingObjectAlive(wrapper));
    // A wrapper whose native object is gone compares equal to null although the managed object
    // itself still exists.
    EXPECT_TRUE(CompareBaseObjects(wrapper, nullptr));
    EXPECT_TRUE(CompareBaseObjects(nullptr, nullptr));
    arguments[0] = wrapper;
    EXPECT_TRUE(*(bool*)mono_object_unbox(CallStatic(EngineClass("ScriptView"), "IsNull", arguments)));
    ScriptingGCHandleFree(keep);
    EXPECT_EQ(ScriptingWrapperFor(nullptr), nullptr);
}

// Both threads bring their own new wrapper for the same native object, and both must come away
// with the one that was connected. A race depends on timing, hence the 20 rounds.
TEST(Wrappers, TwoThreadsConnectingAtOnceEndWithOneWrapper)
{
    for (int round = 0; round < 20; ++round)
    {
        Object* transform = MakeNative(Transform::ClassID);
        MonoClass* klass = EngineClass("Transform");
        unsigned handles[2] = {0, 0};
        auto connect = [&](int slot) {
            // A thread must be attached to the Mono runtime before it touches managed objects. The
            // assertion leaves just this lambda when it fails, which is why the lambda returns
            // nothing.
            ASSERT_NE(AttachScriptingThread(mono_get_root_domain()), nullptr);
            MonoObject* fresh = ScriptingObjectNew(klass);
            // The handle is taken on the returned wrapper, not on the fresh one, since the other
            // thread may have connected first. It also keeps the wrapper alive after this thread
            // detaches.
            handles[slot] = ScriptingGCHandleNew(ConnectScriptingWrapper(fresh, transform));
            DetachScriptingThread();
        };
        std::thread first(connect, 0), second(connect, 1);
        first.join();
        second.join();
        // Both joins are done, so the slots can be read without a lock.
        MonoObject* a = ScriptingGCHandleGetTarget(handles[0]);
        MonoObject* b = ScriptingGCHandleGetTarget(handles[1]);
        EXPECT_EQ(a, b);
        EXPECT_EQ(ToMonoObject(transform->GetCachedScriptingObject()), a);
        ScriptingGCHandleFree(handles[0]);
        ScriptingGCHandleFree(handles[1]);
        DestroySingleObject(transform);
    }
}

// A handle record creates its managed companion on the first request and returns that one from
// then on, and the companion leads back to the record.
TEST(Wrappers, HandleRecordsKeepOneCompanion)
{
    ScriptingObjectWithHandle record;
    MonoClass* klass = EngineClass("Coroutine");
    MonoObject* companion = ScriptingObjectWithHandle::GetOrCreate(&record, klass);
    ASSERT_NE(companion, nullptr);
    EXPECT_EQ(ScriptingObjectWithHandle::GetOrCreate(&record, klass), companion);
    EXPECT_EQ(GetHandleObjectRecord(companion), &record);
    void* arguments[] = {companion};
    // Reads the record pointer from managed code too, so both sides must agree on where the field
    // lies.
    MonoObject* pointer = CallStatic(EngineClass("HandleRecordProbe"), "Record", arguments);
    EXPECT_EQ(*(void**)mono_object_unbox(pointer), (void*)&record);
    EXPECT_EQ(ScriptingObjectWithHandle::GetOrCreate(nullptr, klass), nullptr);
    // The record's place is kept for the last class asked about: an object of a class without
    // fields has no record, one whose record lies further in keeps it there, and the companion
    // asked between them still finds its own.
    MonoObject* plain = ScriptingObjectNew(mono_get_object_class());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(GetHandleObjectRecord(plain), nullptr);
    MonoClass* offsetClass = EngineClass("OffsetRecordProbe");
    MonoObject* further = ScriptingObjectNew(offsetClass);
    ASSERT_NE(further, nullptr);
    // Mono counts a field's offset from the start of the object, header included, so a first field
    // would sit exactly at the header size.
    const int recordOffset = (int)mono_field_get_offset(mono_class_get_field_from_name(offsetClass, "record"));
    ASSERT_NE(recordOffset, ScriptingObjectHeaderSize()) << "the probe's record must not be the first word";
    ScriptingObjectWithHandle other;
    SetHandleObjectRecord(further, &other);
    // Looks at the raw memory, so a setter and getter that share the same wrong offset can't pass.
    EXPECT_EQ(*(void**)((char*)further + recordOffset), (void*)&other);
    EXPECT_EQ(GetHandleObjectRecord(companion), &record);
    EXPECT_EQ(GetHandleObjectRecord(further), &other);
    EXPECT_EQ(GetHandleObjectRecord(plain), nullptr);
    EXPECT_EQ(GetHandleObjectRecord(companion), &record);
    record.ReleaseHandle();
}
} // namespace
