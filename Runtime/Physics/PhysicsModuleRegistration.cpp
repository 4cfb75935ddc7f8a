/*
 * Enters the 3D physics classes into the object system through the runtime's init and cleanup
 * registry. RegisterPhysicsModule adds RegisterPhysicsClasses to that registry, so it has to run
 * before the registry's entries are carried out. When called, RegisterPhysicsClasses passes each
 * class ID with its callbacks to Register, which leaves an ID alone if it already has some.
 */
#include "Runtime/Physics/PhysicsModuleRegistration.h"

#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/ClothRenderer.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/RaycastCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/SpringJoint.h"
#include "Runtime/Physics/WheelCollider.h"

namespace
{
// The first registration of an ID wins, which lets the whole table run more than once. A null init
// or cleanup means the class has no such step; the null between them is the same for every class
// here.
void Register(int classID, ClassCallback registerFunction, ClassCallback init, ClassCallback cleanup)
{
    if (!Object::HasClassCallbacks(classID))
        Object::RegisterClassCallbacks(classID, registerFunction, init, nullptr, cleanup);
}
} // namespace

void RegisterPhysicsClasses()
{
    // In class-ID order, as the module lists them; the classes of later work keep the table's
    // stand-ins until they exist.
    Register(Rigidbody::ClassID, &Rigidbody::RegisterClass, &Rigidbody::InitClass, nullptr);
    // The manager's InitClass starts the physics kit and creates the scenes, and CleanupClass is
    // its counterpart, so both must be given.
    Register(PhysicsManager::ClassID, &PhysicsManager::RegisterClass, &PhysicsManager::InitClass,
             &PhysicsManager::CleanupClass);
    Register(Collider::ClassID, &Collider::RegisterClass, &Collider::InitClass, nullptr);
    // The joint classes, here and below, pass neither init nor cleanup; one that gains an
    // InitClass must name it in its entry.
    Register(Corva::Joint::ClassID, &Corva::Joint::RegisterClass, nullptr, nullptr);
    Register(Corva::HingeJoint::ClassID, &Corva::HingeJoint::RegisterClass, nullptr, nullptr);
    Register(MeshCollider::ClassID, &MeshCollider::RegisterClass, &MeshCollider::InitClass, nullptr);
    Register(BoxCollider::ClassID, &BoxCollider::RegisterClass, nullptr, nullptr);
    Register(ConstantForce::ClassID, &ConstantForce::RegisterClass, nullptr, nullptr);
    Register(PhysicMaterial::ClassID, &PhysicMaterial::RegisterClass, &PhysicMaterial::InitClass, nullptr);
    Register(SphereCollider::ClassID, &SphereCollider::RegisterClass, nullptr, nullptr);
    Register(CapsuleCollider::ClassID, &CapsuleCollider::RegisterClass, nullptr, nullptr);
    Register(Corva::FixedJoint::ClassID, &Corva::FixedJoint::RegisterClass, nullptr, nullptr);
    Register(RaycastCollider::ClassID, &RaycastCollider::RegisterClass, nullptr, nullptr);
    Register(CharacterController::ClassID, &CharacterController::RegisterClass, &CharacterController::InitClass,
             nullptr);
    Register(Corva::CharacterJoint::ClassID, &Corva::CharacterJoint::RegisterClass, nullptr, nullptr);
    Register(Corva::SpringJoint::ClassID, &Corva::SpringJoint::RegisterClass, nullptr, nullptr);
    Register(WheelCollider::ClassID, &WheelCollider::RegisterClass, nullptr, nullptr);
    Register(Corva::ConfigurableJoint::ClassID, &Corva::ConfigurableJoint::RegisterClass, nullptr, nullptr);
    // Cloth's init and cleanup are given once, with the base entry; InteractiveCloth and
    // SkinnedCloth pass null for both.
    Register(Corva::Cloth::ClassID, &Corva::Cloth::RegisterClass, &Corva::Cloth::InitClass,
             &Corva::Cloth::CleanupClass);
    Register(Corva::InteractiveCloth::ClassID, &Corva::InteractiveCloth::RegisterClass, nullptr, nullptr);
    Register(ClothRenderer::ClassID, &ClothRenderer::RegisterClass, nullptr, nullptr);
    Register(Corva::SkinnedCloth::ClassID, &Corva::SkinnedCloth::RegisterClass, nullptr, nullptr);
}

// Overrides the registry's weak default, which adds an empty pair.
void RegisterPhysicsModule()
{
    // The same function fills both places of the pair. A second run changes nothing for classes
    // whose callbacks are still registered, because Register tests for them first.
    RuntimeInitCleanupRegistry::Add({&RegisterPhysicsClasses, &RegisterPhysicsClasses});
}
