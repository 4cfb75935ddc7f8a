// The physics module as other subsystems reach it: a body's whole state in and out, its velocity, the gravity,
// a capsule's height and a collider's material, and nothing done to objects of other classes.

#include <cmath>

#include "Platform/Physics/HeightField.h"
#include "Platform/Physics/SDK.h"
#include "Platform/Physics/Shape.h"
#include "Runtime/Core/Modules/HeightFieldDesc.h"
#include "Runtime/Core/Math/MeshCollisionData.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

using namespace PhysicsTesting;

namespace
{
class Module : public PhysicsWorld
{
};
} // namespace

TEST_F(Module, BodyStateGravityHeightAndMaterial)
{
    IPhysics* physics = GetIPhysics();
    ASSERT_NE(physics, nullptr);
    EXPECT_EQ(GetMeshCollisionPhysics(), physics) << "the same module serves the meshes";
    Corva::GameObject& crate = MakeObject("crate", Vector3f(0, 3, 0));
    Add<BoxCollider>(crate);
    Rigidbody& body = Add<Rigidbody>(crate);
    const float s = std::sqrt(0.5f);
    const IPhysics::RigidbodyState in{Vector3f(1, 2, 3), Quaternionf(0, s, 0, s), Vector3f(4, 5, 6), Vector3f(0.5f, 0, 0)};
    physics->SetRigidbodyState(body, in);
    IPhysics::RigidbodyState out{};
    physics->GetRigidbodyState(body, out);
    EXPECT_FLOAT_EQ(out.position.z, 3);
    EXPECT_NEAR(out.rotation.y, s, 1e-6);
    EXPECT_NEAR(out.rotation.w, s, 1e-6);
    EXPECT_FLOAT_EQ(out.velocity.y, 5);
    EXPECT_FLOAT_EQ(out.angularVelocity.x, 0.5f);
    // The velocity alone, as a sound source on the body asks for it.
    const Vector3f velocity = physics->GetRigidbodyVelocity(body);
    EXPECT_FLOAT_EQ(velocity.x, 4);
    EXPECT_FLOAT_EQ(velocity.y, 5);
    EXPECT_FLOAT_EQ(velocity.z, 6);
    EXPECT_EQ(physics->GetRigidbodyVelocity(*crate.GetTransform()).y, 0) << "not a body";
    // Not a body: nothing is read or written.
    IPhysics::RigidbodyState untouched{Vector3f(9, 9, 9), Quaternionf(0, 0, 0, 1), Vector3f(), Vector3f()};
    physics->GetRigidbodyState(*crate.GetTransform(), untouched);
    EXPECT_EQ(untouched.position.x, 9);

    manager->SetGravity(Vector3f(0, -3, 0));
    EXPECT_EQ(physics->GetGravity().y, -3);

    Corva::GameObject& pill = MakeObject("pill", Vector3f(5, 0, 0));
    CapsuleCollider& capsule = Add<CapsuleCollider>(pill);
    physics->CapsuleColliderSetHeight(&capsule, 2);
    EXPECT_EQ(capsule.GetHeight(), 2);
    SphereCollider& sphere = Add<SphereCollider>(MakeObject("ball", Vector3f(9, 0, 0)));
    physics->CapsuleColliderSetHeight(&sphere, 7);
    physics->CapsuleColliderSetHeight(nullptr, 7);
    EXPECT_EQ(sphere.GetRadius(), 0.5f);

    PhysicMaterial* rubber = Produce<PhysicMaterial>();
    rubber->ResetToDefaults();
    rubber->OnAfterLoad(0);
    capsule.SetMaterial(PPtr<PhysicMaterial>(rubber));
    EXPECT_EQ(physics->GetColliderMaterial(capsule), rubber->GetInstanceID());
    EXPECT_EQ(physics->GetColliderMaterial(sphere), 0);
    EXPECT_EQ(physics->GetColliderMaterial(body), 0) << "not a collider";
    EXPECT_EQ(capsule.GetShape()->getMaterial(), rubber->GetMaterialIndex());
    DestroySingleObject(rubber);
}

// The terrain's height fields go to the kit as they are: created from the sample words, reloaded
// in place, released; descriptions the kit cannot read give none. A physic material's index is
// the kit's.
TEST_F(Module, HeightFieldsAndPhysicMaterialIndices)
{
    IPhysics* physics = GetIPhysics();
    PhysicsKit::SDK* sdk = GetPhysicsSDK();
    ASSERT_NE(sdk, nullptr);
    const UInt32 diagonal = 1u << 23;
    UInt32 samples[6];
    for (int i = 0; i < 6; ++i)
        samples[i] = UInt32(UInt16(SInt16(100 * i - 300))) | diagonal;
    HeightFieldDesc desc;
    desc.rows = 2;
    desc.columns = 3;
    desc.samples = samples;
    NxHeightField* field = physics->CreateHeightField(desc);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(sdk->getNbHeightFields(), 1);
    auto* kit = reinterpret_cast<PhysicsKit::HeightField*>(field);
    EXPECT_EQ(kit->getNbRows(), 2u);
    EXPECT_EQ(kit->getNbColumns(), 3u);
    EXPECT_EQ(kit->getHeight(0, 0), -300);
    EXPECT_EQ(kit->getHeight(1, 2), 200) << "row-major samples: row 1, column 2 is the sixth";
    samples[4] = UInt32(UInt16(SInt16(-7))) | diagonal;
    physics->LoadHeightField(*field, desc);
    EXPECT_EQ(kit->getHeight(1, 1), -7);
    HeightFieldDesc otherFormat = desc;
    otherFormat.format = 2;
    EXPECT_EQ(physics->CreateHeightField(otherFormat), nullptr);
    physics->ReleaseHeightField(*field);
    EXPECT_EQ(sdk->getNbHeightFields(), 0);
    // A height field the kit no longer has is left alone.
    physics->LoadHeightField(*field, desc);
    physics->ReleaseHeightField(*field);

    PhysicMaterial* ice = Produce<PhysicMaterial>();
    ice->ResetToDefaults();
    ice->OnAfterLoad(0);
    EXPECT_GT(ice->GetMaterialIndex(), 0);
    EXPECT_EQ(physics->GetPhysicMaterialIndex(*ice), ice->GetMaterialIndex());
    Corva::GameObject& rock = MakeObject("rock");
    EXPECT_EQ(physics->GetPhysicMaterialIndex(rock), 0) << "not a physic material";
    DestroySingleObject(ice);
}
