// The liveness walk over object graphs built by C# scripts, with native test objects (text
// assets) behind the engine-object wrappers at the leaves.
#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/AddComponent.h"
#include "Runtime/Core/GameObjects/BehaviourManager.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/TextAsset.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/Liveness.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Player/AssetUnloading/UnloadUnusedAssets.h"

namespace
{
using namespace MonoTesting;

MonoClass* Graphs()
{
    return ScriptClass("Liveness", "Graphs");
}

MonoClass* EngineObjectClass()
{
    return Manager()->GetCommonClasses().engineObject;
}

// The asset is registered and given its instance ID before it is returned, because the tests
// compare IDs rather than addresses.
TextAsset& MakeAsset()
{
    auto* asset = static_cast<TextAsset*>(CorvaProduceObject<TextAsset, false>(kMemBaseObject, kCreateAndRegister));
    AssignRuntimeInstanceID(*asset);
    return *asset;
}

// The three members run in parallel: index i is the same asset as a native object, as a managed
// wrapper and as an ID.
struct Assets
{
    std::vector<TextAsset*> natives;
    MonoArray* array;
    std::vector<int> ids;
};

Assets MakeAssets(int count)
{
    Assets assets;
    assets.array = mono_array_new(mono_domain_get(), EngineObjectClass(), (uintptr_t)count);
    for (int i = 0; i < count; ++i)
    {
        TextAsset& asset = MakeAsset();
        assets.natives.push_back(&asset);
        assets.ids.push_back(asset.GetInstanceID());
        ScriptingArraySetObject(assets.array, i, ScriptingWrapperFor(&asset));
    }
    return assets;
}

// What one state's walks reported: the values of every batch, and each batch's size.
struct Reported
{
    // Each value is an object's address with bit 0 used as a flag, so it must be masked before use
    // as a pointer.
    std::vector<uintptr_t> values;
    std::vector<int> batches;

    // Clears the flag bit before reading the ID, and sorts because the tests do not rely on the
    // walk's order. Repeats are kept, so an object reported twice makes a comparison fail.
    std::vector<int> InstanceIDs() const
    {
        std::vector<int> ids;
        for (uintptr_t value : values)
            ids.push_back(ScriptingObjectGetInstanceID((MonoObject*)(value & ~(uintptr_t)1)));
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

// Runs once per batch, not once per walk, and therefore appends. The user data is the pointer
// given when the state was created.
void Collect(const uintptr_t* values, int count, void* userData)
{
    Reported& reported = *static_cast<Reported*>(userData);
    reported.batches.push_back(count);
    reported.values.insert(reported.values.end(), values, values + count);
}

std::vector<int> Sorted(std::vector<int> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Objects and arrays go in as their own pointers, without the extra address a value-type argument
// needs. An empty list becomes null.
MonoObject* Root(const char* method, std::vector<void*> arguments = {})
{
    return CallStatic(Graphs(), method, arguments.empty() ? nullptr : arguments.data());
}

TEST(Liveness, AStringOnlyRootReportsNothingEvenWithoutAFilter)
{
    Reported reported;
    // A null class means no filter, so the empty report shows that the walk itself leaves strings
    // out.
    LivenessState* state = LivenessStateCreate(nullptr, 0, &Collect, &reported);
    LivenessWalkFromObject(Root("StringOnlyRoot"), state);
    LivenessStateFree(state);
    EXPECT_TRUE(reported.values.empty());
    EXPECT_TRUE(reported.batches.empty());
}

TEST(Liveness, AnArrayOf200EngineObjectsIsReportedCompletelyInBatchesOf64)
{
    Assets assets = MakeAssets(200);
    Reported reported;
    // The 10 passed here is well under the 200 assets, and the report must still be complete.
    LivenessState* state = LivenessStateCreate(EngineObjectClass(), 10, &Collect, &reported);
    MonoObject* root = Root("ArrayRoot", {assets.array});
    LivenessWalkFromObject(root, state);
    LivenessStateFree(state);
    // The mixed array repeats the first asset and holds a string and a boxed integer: neither
    // is an engine object, and the repeated one is reported once.
    EXPECT_EQ(reported.InstanceIDs(), Sorted(assets.ids));
    // 200 = 3 * 64 + 8: full batches go out as they fill, and the remaining 8 have been delivered
    // by the time the state is freed.
    EXPECT_EQ(reported.batches, (std::vector<int>{64, 64, 64, 8}));
    for (uintptr_t value : reported.values)
        EXPECT_EQ(value & 1, 0u);
}

TEST(Liveness, StructFieldsAreVisitedThroughTheirReferencesAndEnumsAreNot)
{
    Assets assets = MakeAssets(3);
    MonoObject* a = ScriptingArrayGetObject(assets.array, 0);
    MonoObject* b = ScriptingArrayGetObject(assets.array, 1);
    MonoObject* c = ScriptingArrayGetObject(assets.array, 2);
    Reported reported;
    LivenessState* state = LivenessStateCreate(EngineObjectClass(), 0, &Collect, &reported);
    LivenessWalkFromObject(Root("StructRoot", {a, b, c}), state);
    LivenessStateFree(state);
    EXPECT_EQ(reported.InstanceIDs(), Sorted(assets.ids));

    // Without a filter: the holder's array of structs and the three wrappers, nothing for the
    // enum or integer fields.
    Reported all;
    state = LivenessStateCreate(nullptr, 0, &Collect, &all);
    LivenessWalkFromObject(Root("StructRoot", {a, b, c}), state);
    LivenessStateFree(state);
    // One array and three wrappers make 4. The holder is the root, and as nothing leads back to
    // it, it is not counted.
    EXPECT_EQ(all.values.size(), 4u);
}

TEST(Liveness, CyclesAndSelfReferencesEndAndEachObjectIsReportedOnce)
{
    Assets assets = MakeAssets(2);
    MonoObject* a = ScriptingArrayGetObject(assets.array, 0);
    MonoObject* b = ScriptingArrayGetObject(assets.array, 1);
    Reported reported;
    LivenessState* state = LivenessStateCreate(nullptr, 0, &Collect, &reported);
    MonoObject* root = Root("CycleRoot", {a, b});
    LivenessWalkFromObject(root, state);
    // The root is pushed without being marked: the cycle finds it again, so it counts too.
    std::set<uintptr_t> distinct(reported.values.begin(), reported.values.end());
    // The set drops repeats, so equal sizes mean that no object was reported twice.
    EXPECT_EQ(distinct.size(), reported.values.size());
    // Two nodes and two wrappers; one of the nodes is the root, found again through the cycle.
    EXPECT_EQ(reported.values.size(), 4u);
    // A second walk of the same state from the same root reports nothing new.
    const size_t before = reported.values.size();
    // Marks belong to the state and last across its walks, so a fresh report needs a fresh state.
    LivenessWalkFromObject(root, state);
    EXPECT_EQ(reported.values.size(), before);
    LivenessStateFree(state);
}

TEST(Liveness, AnObjectReachedFromAStaticAndFromARootIsReportedOnceByTheFirstWalk)
{
    Assets assets = MakeAssets(3);
    MonoObject* shared = ScriptingArrayGetObject(assets.array, 0);
    MonoObject* embedded = ScriptingArrayGetObject(assets.array, 2);
    int length = 3;
    // The temporary vector lives until the end of the full expression, so its data stays valid
    // during the call.
    MonoObject* chain = CallStatic(Graphs(), "Chain", std::vector<void*>{&length, assets.array}.data());
    // Asset 0 is reachable from the static field and the chain, asset 2 from the embedded struct
    // and the chain, yet each may appear only once.
    CallStatic(Graphs(), "SetStatics", std::vector<void*>{shared, chain, embedded}.data());

    Reported statics;
    LivenessState* state = LivenessStateCreate(EngineObjectClass(), 0, &Collect, &statics);
    LivenessWalkFromStatics(state);
    const std::vector<int> fromStatics = statics.InstanceIDs();
    // The static field, the chain's assets (0, 1, 2) and the embedded struct's.
    EXPECT_EQ(fromStatics, Sorted(assets.ids));
    // Only the collected values are emptied. The state still has the assets marked, so walking an
    // array of the same assets adds nothing.
    statics.values.clear();
    LivenessWalkFromObject(Root("ArrayRoot", {assets.array}), state);
    EXPECT_TRUE(statics.values.empty());
    LivenessStateFree(state);
    // Statics outlive the test; left set, they would keep these objects reachable for later walks.
    CallStatic(Graphs(), "ClearStatics", nullptr);
}

TEST(Liveness, AWalkFromStaticsRunsNoClassConstructor)
{
    // The class's runtime record and static storage exist, its constructor has not run.
    ASSERT_NE(mono_class_vtable(mono_domain_get(), ScriptClass("Liveness", "WithConstructor")), nullptr);
    Reported reported;
    LivenessState* state = LivenessStateCreate(nullptr, 0, &Collect, &reported);
    LivenessWalkFromStatics(state);
    LivenessStateFree(state);
    // The question goes to Graphs because calling a method on the class with the constructor could
    // itself run that constructor.
    MonoObject* ran = CallStatic(Graphs(), "ConstructorRan", nullptr);
    ASSERT_NE(ran, nullptr);
    // A managed boolean is one byte, so only that byte of the boxed value is read.
    EXPECT_FALSE(*(unsigned char*)mono_object_unbox(ran));
}

TEST(Liveness, A100000NodeChainWalksWithoutExhaustingTheStack)
{
    Assets assets = MakeAssets(7);
    // A walk that recursed once per node would need 100000 nested calls here.
    int length = 100000;
    MonoObject* chain = CallStatic(Graphs(), "Chain", std::vector<void*>{&length, assets.array}.data());
    Reported all;
    LivenessState* state = LivenessStateCreate(nullptr, 1000, &Collect, &all);
    LivenessWalkFromObject(chain, state);
    LivenessStateFree(state);
    // Every node but the root (pushed unmarked) and the seven wrappers.
    EXPECT_EQ(all.values.size(), (size_t)(length - 1 + 7));
}

TEST(Liveness, AnotherThreadAllocatingDuringTheWalkLeavesTheReportUnchanged)
{
    Assets assets = MakeAssets(50);
    int length = 20000;
    MonoObject* chain = CallStatic(Graphs(), "Chain", std::vector<void*>{&length, assets.array}.data());
    // The handle keeps the chain alive while the other thread allocates and may set off
    // collections. The 0 asks for an unpinned handle, so each round fetches the target again.
    const uint32_t keep = mono_gchandle_new(chain, 0);
    CallStatic(Graphs(), "StartAllocating", nullptr);
    for (int round = 0; round < 5; ++round)
    {
        Reported reported;
        // A new state each round, since a reused one would have everything marked and report
        // nothing after the first.
        LivenessState* state = LivenessStateCreate(EngineObjectClass(), 0, &Collect, &reported);
        LivenessWalkFromObject(mono_gchandle_get_target(keep), state);
        EXPECT_EQ(reported.InstanceIDs(), Sorted(assets.ids)) << "round " << round;
        LivenessStateFree(state);
    }
    // The allocating thread is told to stop before the handle is freed, so it does not run on into
    // later tests.
    CallStatic(Graphs(), "StopAllocating", nullptr);
    mono_gchandle_free(keep);
}

TEST(Liveness, FlaggedClassesAreReportedWithBitZero)
{
    Assets assets = MakeAssets(1);
    MonoObject* holder = Root("CycleRoot", {ScriptingArrayGetObject(assets.array, 0), nullptr});
    // The flag is set on the class, not on this one object, so the second node carries it too. It
    // lets objects through that the engine-object filter would leave out.
    LivenessSetClassFlag(mono_object_get_class(holder));
    Reported reported;
    LivenessState* state = LivenessStateCreate(EngineObjectClass(), 0, &Collect, &reported);
    LivenessWalkFromObject(holder, state);
    LivenessStateFree(state);
    // The two nodes (flagged, though not engine objects) and the asset (plain).
    int flagged = 0, plain = 0;
    for (uintptr_t value : reported.values)
        (value & 1 ? flagged : plain) += 1;
    // One of the two is the root, reached again through the cycle.
    EXPECT_EQ(flagged, 2);
    EXPECT_EQ(plain, 1);
}

TEST(Liveness, ClassQueriesFromTypeAttributes)
{
    EXPECT_TRUE(ScriptingClassIsInterfaceOrGenericParameter(Manager()->GetCommonClasses().iEnumerator));
    EXPECT_FALSE(ScriptingClassIsInterfaceOrGenericParameter(EngineObjectClass()));
    EXPECT_FALSE(ScriptingClassIsAbstract(EngineObjectClass()));
    // A static class is abstract and sealed in metadata.
    EXPECT_TRUE(ScriptingClassIsAbstract(Graphs()));
}

TEST(Liveness, TheReportKeepsAnAssetOnlyAStaticReferencesAndUnloadsAnUnreferencedOne)
{
    TextAsset& kept = MakeAsset();
    TextAsset& dropped = MakeAsset();
    // The IDs are copied now because the unload destroys one of the assets, after which only a
    // lookup by ID is valid.
    const int keptID = kept.GetInstanceID(), droppedID = dropped.GetInstanceID();
    MonoObject* keptWrapper = ScriptingWrapperFor(&kept);
    ScriptingWrapperFor(&dropped); // a wrapper that nothing holds
    // The other two statics are null, so this field is the only thing that refers to the kept
    // asset.
    CallStatic(Graphs(), "SetStatics", std::vector<void*>{keptWrapper, nullptr, nullptr}.data());
    UnloadUnusedAssets(true);
    EXPECT_NE(FindInstanceID(keptID), nullptr);
    EXPECT_EQ(FindInstanceID(droppedID), nullptr);
    CallStatic(Graphs(), "ClearStatics", nullptr);
}

TEST(Liveness, AnAssetOnlyAScriptComponentsFieldHoldsIsKept)
{
    // The message handler and the behaviour managers serve the whole process, so each is set up
    // only if that has not been done; the static flag covers a repeated run of this test.
    if (!GetMessageHandler())
    {
        MessageHandler::StaticInitialize();
        GetMessageHandler()->Initialize();
    }
    static bool managers = false;
    if (!managers)
    {
        managers = true;
        CreateBehaviourManagers();
    }
    Corva::GameObject* gameObject = CreateGameObjectFromScript("Holder");
    ASSERT_NE(gameObject, nullptr);
    MonoScript* script = CreateMonoScriptForClass(ScriptClass("", "LivenessAssetHolder"));
    auto* behaviour = static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject->AddComponentRaw(*behaviour);
    // The component is on its game object before it gets a script; the managed instance is read
    // only after that.
    behaviour->SetScript(script->GetInstanceID(), nullptr);
    MonoObject* instance = behaviour->GetInstance();
    ASSERT_NE(instance, nullptr);

    TextAsset& held = MakeAsset();
    const int heldID = held.GetInstanceID();
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(instance), "held");
    ASSERT_NE(field, nullptr);
    // For a reference field the setter takes the object pointer itself, not the address of a
    // variable holding it.
    mono_field_set_value(instance, field, ScriptingWrapperFor(&held));
    UnloadUnusedAssets(true);
    EXPECT_NE(FindInstanceID(heldID), nullptr);

    // Clearing the field is the only change between the two unloads, so the asset's disappearance
    // shows that the field alone had kept it.
    mono_field_set_value(instance, field, nullptr);
    UnloadUnusedAssets(true);
    EXPECT_EQ(FindInstanceID(heldID), nullptr);
}
} // namespace
