// The hit array for scripts in the real runtime: C# built against the engine assembly reads every
// element's collider wrapper and distance, with a full collection run after each element is
// filled, so that a wrapper kept anywhere but in the managed array itself would be lost or moved.

#include <gtest/gtest.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/mono-gc.h>

#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/Tests/ManagedLayout.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CollisionScripting.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastHitScripting.h"
#include "Runtime/Physics/ScriptingRaycastHit.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/Tests/PhysicsEngineSupport.h"

namespace
{
using namespace MonoTesting;

class ScriptingEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        HostOptions options;
        options.engineAssembly = CORVA_ENGINE_DLL;
        options.scriptAssembly = CORVA_PHYSICS_CHECK_DLL;
        ASSERT_TRUE(StartHost(options));
        MessageHandler::StaticInitialize();
        Object::CallClassInitCallbacks();
        // The script components' message forwarding (the joint-break messages reach scripts).
        Object::CallClassPostInitCallbacks();
        GetMessageHandler()->Initialize();
    }
};

const ::testing::Environment* const g_Environment =
    ::testing::AddGlobalTestEnvironment(new ScriptingEnvironment);

int g_Collections = 0;
void CollectEverything(int)
{
    mono_gc_collect(mono_gc_max_generation());
    ++g_Collections;
}

} // namespace

// The records the physics calls read and write in place are the runtime's layout of the managed
// ones, field by field.
TEST(RaycastHitScripting, TheSharedRecordsHaveTheManagedLayout)
{
    ExpectManagedLayout("CorvaEngine", "RaycastHit", sizeof(ScriptingRaycastHit),
                        {{"m_Point", offsetof(ScriptingRaycastHit, point)},
                         {"m_Normal", offsetof(ScriptingRaycastHit, normal)},
                         {"m_FaceID", offsetof(ScriptingRaycastHit, faceID)},
                         {"m_Distance", offsetof(ScriptingRaycastHit, distance)},
                         {"m_UV", offsetof(ScriptingRaycastHit, barycentric)},
                         {"m_Collider", offsetof(ScriptingRaycastHit, collider)}});
    ExpectManagedLayout("CorvaEngine", "Ray", sizeof(ScriptingRay),
                        {{"m_Origin", offsetof(ScriptingRay, origin)}, {"m_Direction", offsetof(ScriptingRay, direction)}});
    // The contact points of a collision, written element by element into the managed array.
    ExpectManagedLayout("CorvaEngine", "ContactPoint", sizeof(ScriptingContactPoint),
                        {{"m_Point", offsetof(ScriptingContactPoint, point)},
                         {"m_Normal", offsetof(ScriptingContactPoint, normal)},
                         {"m_ThisCollider", offsetof(ScriptingContactPoint, thisCollider)},
                         {"m_OtherCollider", offsetof(ScriptingContactPoint, otherCollider)}});
}

TEST(RaycastHitScripting, TheRuntimeRegisteredThePhysicsModule)
{
    // Scripting's start ran the module table, and the physics library's registration replaced the
    // empty default: the classes have factories.
    ASSERT_GE(RuntimeInitCleanupRegistry::GetCount(), 3);
    EXPECT_NE(RuntimeInitCleanupRegistry::Get(2).initialize, nullptr) << "the physics pair";
    EXPECT_NE(Object::FindClassRecord(BoxCollider::ClassID)->factory, nullptr);
}

TEST(RaycastHitScripting, EveryElementCarriesItsColliderWrapperThroughCollections)
{
    auto* time = PhysicsTesting::Produce<TimeManager>();
    SetGlobalManager(kTimeManagerSlot, time);
    auto* manager = PhysicsTesting::Produce<PhysicsManager>();
    SetGlobalManager(kPhysicsManagerSlot, manager);
    manager->OnAfterLoad(0);
    std::vector<Corva::GameObject*> objects;
    for (int i = 0; i < 8; ++i)
    {
        Corva::GameObject& object = PhysicsTesting::MakeGameObject("target", Vector3f(0, 0, 5.0f + 3.0f * float(i)));
        Collider* collider = i % 2 ? static_cast<Collider*>(PhysicsTesting::Produce<SphereCollider>()) : PhysicsTesting::Produce<BoxCollider>();
        collider->ResetToDefaults();
        object.AddComponentInternal(*collider);
        objects.push_back(&object);
    }
    std::vector<RaycastHit> hits = manager->RaycastAll(Vector3f(0, 0, 0), Vector3f(0, 0, 1), INFINITY, -1);
    ASSERT_EQ(hits.size(), 8u);
    RaycastHit none = hits[0];
    none.collider = nullptr;
    none.distance = 123;
    hits.push_back(none);
    MonoArray* ids = ScriptingArrayNew(mono_get_int32_class(), int(hits.size()));
    MonoArray* distances = ScriptingArrayNew(mono_get_single_class(), int(hits.size()));
    for (size_t i = 0; i < hits.size(); ++i)
    {
        ScriptingArrayElements<int32_t>(ids)[i] = hits[i].collider ? hits[i].collider->GetInstanceID() : 0;
        ScriptingArrayElements<float>(distances)[i] = hits[i].distance;
    }
    uint32_t keepIDs = mono_gchandle_new(reinterpret_cast<MonoObject*>(ids), 1);
    uint32_t keepDistances = mono_gchandle_new(reinterpret_cast<MonoObject*>(distances), 1);

    g_Collections = 0;
    SetRaycastHitFillProbe(&CollectEverything);
    MonoArray* array = RaycastHitsToScriptingArray(hits);
    SetRaycastHitFillProbe(nullptr);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(g_Collections, 9);
    // One more collection before the script reads it.
    uint32_t keepArray = mono_gchandle_new(reinterpret_cast<MonoObject*>(array), 0);
    mono_gc_collect(mono_gc_max_generation());
    array = reinterpret_cast<MonoArray*>(mono_gchandle_get_target(keepArray));
    void* arguments[] = {array, ids, distances};
    MonoObject* right = CallStatic(ScriptClass("CorvaTests", "RaycastHitCheck"), "CountRight", arguments);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(mono_object_unbox(right)), int(hits.size()));
    MonoObject* type = CallStatic(ScriptClass("CorvaTests", "RaycastHitCheck"), "ElementType", arguments);
    ASSERT_NE(type, nullptr);

    // An empty list gives an empty array of the same element class.
    MonoArray* empty = RaycastHitsToScriptingArray({});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(ScriptingArrayLength(empty), 0);

    for (Corva::GameObject* object : objects)
        GameObjectTesting::DestroyHierarchy(*object);
    mono_gchandle_free(keepArray);
    mono_gchandle_free(keepIDs);
    mono_gchandle_free(keepDistances);
    SetGlobalManager(kPhysicsManagerSlot, nullptr);
    DestroySingleObject(manager);
    SetGlobalManager(kTimeManagerSlot, nullptr);
    DestroySingleObject(time);
}
