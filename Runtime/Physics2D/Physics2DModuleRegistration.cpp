/*
 * Gives the object system the callbacks of the 2D physics classes. RegisterPhysics2DModule places
 * RegisterPhysics2DClasses in the runtime init registry, and direct callers may run it as well;
 * both ways go through Register, which skips a class that already has callbacks.
 */
#include "Runtime/Physics2D/Physics2DModuleRegistration.h"

#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Physics2D/AnchoredJoint2D.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/DistanceJoint2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/HingeJoint2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/PolygonColliderBase2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/SliderJoint2D.h"
#include "Runtime/Physics2D/SpringJoint2D.h"
#include "Runtime/Physics2D/WheelJoint2D.h"

namespace
{
void Register(int classID, ClassCallback registerFunction, ClassCallback init, ClassCallback cleanup)
{
    // This test makes repeated registration harmless: a second run finds the callbacks in place
    // and changes nothing.
    if (!Object::HasClassCallbacks(classID))
        Object::RegisterClassCallbacks(classID, registerFunction, init, nullptr, cleanup);
}
} // namespace

void RegisterPhysics2DClasses()
{
    // The module's order.
    Register(Physics2DSettings::ClassID, &Physics2DSettings::RegisterClass, &Physics2DSettings::InitClass,
             &Physics2DSettings::CleanupClass);
    // A class passes null for a callback it does not have. In this table only the settings class
    // has a cleanup, and only the settings, Rigidbody2D and Collider2D have an init.
    Register(Rigidbody2D::ClassID, &Rigidbody2D::RegisterClass, &Rigidbody2D::InitClass, nullptr);
    Register(Collider2D::ClassID, &Collider2D::RegisterClass, &Collider2D::InitClass, nullptr);
    Register(CircleCollider2D::ClassID, &CircleCollider2D::RegisterClass, nullptr, nullptr);
    Register(PolygonCollider2D::ClassID, &PolygonCollider2D::RegisterClass, nullptr, nullptr);
    Register(PolygonColliderBase2D::ClassID, &PolygonColliderBase2D::RegisterClass, nullptr, nullptr);
    Register(BoxCollider2D::ClassID, &BoxCollider2D::RegisterClass, nullptr, nullptr);
    Register(EdgeCollider2D::ClassID, &EdgeCollider2D::RegisterClass, nullptr, nullptr);
    Register(PhysicsMaterial2D::ClassID, &PhysicsMaterial2D::RegisterClass, nullptr, nullptr);
    // The joint base comes first, then AnchoredJoint2D, then kinds such as the distance and hinge
    // joints that derive from it. A new class needs its own line in this function to be registered
    // with the module.
    Register(Joint2D::ClassID, &Joint2D::RegisterClass, nullptr, nullptr);
    Register(AnchoredJoint2D::ClassID, &AnchoredJoint2D::RegisterClass, nullptr, nullptr);
    Register(SpringJoint2D::ClassID, &SpringJoint2D::RegisterClass, nullptr, nullptr);
    Register(DistanceJoint2D::ClassID, &DistanceJoint2D::RegisterClass, nullptr, nullptr);
    Register(HingeJoint2D::ClassID, &HingeJoint2D::RegisterClass, nullptr, nullptr);
    Register(SliderJoint2D::ClassID, &SliderJoint2D::RegisterClass, nullptr, nullptr);
    Register(WheelJoint2D::ClassID, &WheelJoint2D::RegisterClass, nullptr, nullptr);
}

// Overrides the registry's weak default, which adds an empty pair.
void RegisterPhysics2DModule()
{
    // Both members of the pair are the same function, so it may run more than once and relies on
    // the guard in Register.
    RuntimeInitCleanupRegistry::Add({&RegisterPhysics2DClasses, &RegisterPhysics2DClasses});
}
