#pragma once
// A recorded collision as the managed Collision a script's collision message receives, seen from
// the side the record's flag names.

#include <cstddef>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Physics/CollisionRecord.h"
#include "Runtime/Physics/ControllerHitReport.h"

class CharacterController;

// The managed ContactPoint: two vectors, then the two collider references.
struct ScriptingContactPoint
{
    Vector3f point;
    Vector3f normal;
    MonoObject* thisCollider;
    MonoObject* otherCollider;
};
static_assert(sizeof(ScriptingContactPoint) == 40, "the managed ContactPoint is 40 bytes on 64-bit");
static_assert(offsetof(ScriptingContactPoint, thisCollider) == 24 && offsetof(ScriptingContactPoint, otherCollider) == 32,
              "the managed ContactPoint's references");

// Side clear (the first party is notified): the second body and collider, the relative velocity
// negated, each contact's normal as stored and its first collider as this one. Side set: the
// first body and collider, the velocity as stored, normals negated and the colliders swapped.
// Null when the engine assembly lacks the classes or their layout.
MonoObject* BuildScriptingCollision(const CollisionRecord& record);

// The managed ControllerColliderHit of one hit record of the controller's move: the controller,
// the touched collider, point, normal, move direction and length, push flag 0.
MonoObject* BuildScriptingControllerHit(CharacterController& controller, const ControllerHitRecord& record);

// Installs both as the physics layer's conversions.
void InstallScriptingCollisionConversion();
