// Physics when the kit cannot start (another SDK holds it): the error at class start, a manager
// that writes 0 for the kit's values but 1.0 for the minimum penetration, and bodies, colliders,
// the fixed step and the queries that do nothing and answer no hit.

#include <gtest/gtest.h>

#include <cstring>

#include "Platform/Physics/SDK.h"
#include "Platform/Physics/Tests/KitTestSupport.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Tests/PhysicsEngineSupport.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"

namespace
{
using namespace PhysicsTesting;

} // namespace

// The order of the steps matters here. The engine starts once per process, so the other SDK has to
// exist before the first call that reaches EnsurePhysicsEngine, or the engine would bring its own
// kit up.
TEST(PhysicsWithoutKit, EverythingAnswersNothingAndTheFileKeepsItsShape)
{
    PhysicsKitTest::CountingAllocator allocator;
    PhysicsKitTest::RecordingOutput output;
    PhysicsKit::SDK* other = PhysicsKit::CreatePhysicsSDK(allocator, output);
    ASSERT_NE(other, nullptr);
    // Opened before the engine starts, because the error is logged while the classes are being
    // started.
    CoreTesting::LogCapture log;
    EnsurePhysicsEngine();
    EXPECT_EQ(log.Count("Couldn't load physics"), 1);
    EXPECT_EQ(GetPhysicsSDK(), nullptr);
    EXPECT_EQ(GetDynamicsScene(), nullptr);
    EXPECT_NE(GetIRaycast(), nullptr) << "the modules exist; they find no scene";

    // The manager is made by hand and put in its global slot, then taken through the same reset
    // and load steps as one that has a kit.
    auto* manager = Produce<PhysicsManager>();
    SetGlobalManager(kPhysicsManagerSlot, manager);
    manager->ResetToDefaults();
    manager->OnAfterLoad(0);
    const std::vector<UInt8> bytes = SerializeTesting::WriteObjectToBytes(*manager);
    // Gravity (12), the material reference (8), then the five kit floats.
    ASSERT_GE(bytes.size(), 40u);
    // The first kit float is at 12 + 8 = 20, so these four are at 20, 24, 28 and 32, and the fifth
    // ends at byte 40.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(SerializeTesting::ValueAt<float>(bytes, 20 + 4 * size_t(i)), 0.0f) << "kit float " << i;
    EXPECT_EQ(SerializeTesting::ValueAt<float>(bytes, 36), 1.0f) << "m_MinPenetrationForPenalty without a kit";
    EXPECT_TRUE(SerializeTesting::ReadObjectFromBytes(*manager, bytes, true));

    Corva::GameObject* gameObject = &MakeGameObject("crate");
    auto* box = Produce<BoxCollider>();
    box->ResetToDefaults();
    gameObject->AddComponentInternal(*box);
    auto* body = Produce<Rigidbody>();
    body->ResetToDefaults();
    gameObject->AddComponentInternal(*body);
    EXPECT_EQ(box->GetShape(), nullptr);
    EXPECT_EQ(body->GetActor(), nullptr);
    // No expectation is needed for the two steps: they pass by returning with no scene to
    // simulate.
    manager->FixedUpdate();
    manager->Update();
    RaycastHit hit;
    // The rays start at z = -5 and point along +z at the crate at the origin, so the misses are
    // not a matter of aim.
    EXPECT_FALSE(manager->Raycast(Vector3f(0, 0, -5), Vector3f(0, 0, 1), 100, hit, -1));
    EXPECT_TRUE(manager->RaycastAll(Vector3f(0, 0, -5), Vector3f(0, 0, 1), 100, -1).empty());
    EXPECT_FALSE(manager->CapsuleCast(Vector3f(0, 0, -5), Vector3f(0, 1, -5), 0.5f, Vector3f(0, 0, 1), 100, hit, -1));
    IRaycast::HitInfo info;
    EXPECT_FALSE(GetIRaycast()->Raycast(Vector3f(0, 0, -5), Vector3f(0, 0, 1), 100, -1, info));

    // The components go while the manager is still in its slot. The slot is emptied before the
    // manager is destroyed, so it never holds a dead pointer, and the other SDK is released last.
    GameObjectTesting::DestroyHierarchy(*gameObject);
    SetGlobalManager(kPhysicsManagerSlot, nullptr);
    DestroySingleObject(manager);
    PhysicsKit::ReleasePhysicsSDK(other);
}
