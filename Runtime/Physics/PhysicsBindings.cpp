// CorvaEngine.Physics: the scene's gravity and the closest-hit and every-hit queries along rays
// and swept capsules, over the physics manager.
#include <cmath>

#include <mono/metadata/object.h>

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/CollisionScripting.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastHitScripting.h"
#include "Runtime/Physics/ScriptingRaycastHit.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
// A direction not longer than this (or of NaN length) casts nothing.
constexpr float kMinimumDirectionLength = 0.00001f;

// The unit direction, or false for a degenerate one. The length is taken in float32.
bool NormalizedDirection(const Vector3f& direction, Vector3f& unit)
{
    // On false the output is left unwritten, so callers must not use it. (0, 0, 5) gives (0, 0,
    // 1), while (0.000003, 0.000004, 0) has length 0.000005 and is refused. A unit direction also
    // keeps the cast distance independent of the length the script passed.
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    if (!(length > kMinimumDirectionLength))
        return false;
    unit = Vector3f(direction.x / length, direction.y / length, direction.z / length);
    return true;
}

// The native hit into the script's record; the wrapper is made before anything is written.
unsigned char AnswerHit(ScriptingRaycastHit* target, const RaycastHit& hit)
{
    MonoObject* collider = ScriptingWrapperFor(hit.collider);
    WriteScriptingRaycastHit(target, hit, collider);
    // One byte, the size of a managed bool in an internal call.
    return 1;
}

void Physics_INTERNAL_get_gravity(Vector3f* out)
{
    // The vector goes out through a pointer; without a manager the script reads zero gravity.
    PhysicsManager* manager = GetPhysicsManagerPtr();
    *out = manager ? manager->GetGravity() : Vector3f(0, 0, 0);
}

unsigned char Physics_INTERNAL_CALL_Internal_Raycast(const Vector3f* origin, const Vector3f* direction,
                                                   ScriptingRaycastHit* hitInfo, float distance, int layerMask)
{
    // Cleared before any early return, so that a script reusing its record does not find the
    // collider of an earlier hit after a miss.
    ClearScriptingRaycastHitCollider(hitInfo);
    Vector3f unit;
    if (!NormalizedDirection(*direction, unit))
        return 0;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    RaycastHit hit{};
    // The record is filled only after a hit; on a miss the zeroed native hit is dropped.
    if (!manager || !manager->Raycast(*origin, unit, distance, hit, layerMask))
        return 0;
    return AnswerHit(hitInfo, hit);
}

// Same steps as the raycast. Only the direction is checked here: the two points, the radius and
// the distance reach the manager as the script gave them.
unsigned char Physics_INTERNAL_CALL_Internal_CapsuleCast(const Vector3f* point1, const Vector3f* point2, float radius,
                                                       const Vector3f* direction, ScriptingRaycastHit* hitInfo,
                                                       float distance, int layerMask)
{
    ClearScriptingRaycastHitCollider(hitInfo);
    Vector3f unit;
    if (!NormalizedDirection(*direction, unit))
        return 0;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    RaycastHit hit{};
    if (!manager || !manager->CapsuleCast(*point1, *point2, radius, unit, distance, hit, layerMask))
        return 0;
    return AnswerHit(hitInfo, hit);
}

// Gives scripts a zero-length array of the hit type, so they can loop over the result without a
// null test. Null is left for the case where the scripting manager or the hit class is not there.
MonoArray* EmptyHits()
{
    ScriptingManager* manager = GetScriptingManager();
    MonoClass* klass = manager ? manager->GetCommonClasses().raycastHit : nullptr;
    return klass ? CreateEmptyScriptingArray(klass) : nullptr;
}

MonoArray* Physics_INTERNAL_CALL_RaycastAll(const Vector3f* origin, const Vector3f* direction, float distance,
                                            int layerMask)
{
    Vector3f unit;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // The manager is tested first, and the direction is normalized into unit as part of the
    // condition, so unit is set whenever the query below runs.
    if (!manager || !NormalizedDirection(*direction, unit))
        return EmptyHits();
    // The manager's buffer is reused by the next query: converted before anything else runs.
    return RaycastHitsToScriptingArray(manager->RaycastAll(*origin, unit, distance, layerMask));
}

// A null or destroyed collider gives the default coordinate; this never raises.
Vector2f RaycastHit_INTERNAL_CALL_CalculateRaycastTexCoord(MonoObject* collider, const Vector2f* barycentric,
                                                           const Vector3f* point, int face, int uvSet)
{
    return RaycastHit::CalculateRaycastTexCoord(ScriptingObjectToObject<Collider>(collider), *barycentric, *point, face,
                                                uvSet);
}

// Mono finds an internal call by its full name, so each string must match the managed declaration.
// The casts drop the function types: a changed parameter list has to be changed on the managed
// side as well, since the compiler cannot notice a mismatch.
const InternalCallEntry kPhysicsCalls[] = {
    {"CorvaEngine.RaycastHit::INTERNAL_CALL_CalculateRaycastTexCoord",
     (const void*)&RaycastHit_INTERNAL_CALL_CalculateRaycastTexCoord},
    {"CorvaEngine.Physics::INTERNAL_get_gravity", (const void*)&Physics_INTERNAL_get_gravity},
    {"CorvaEngine.Physics::INTERNAL_CALL_Internal_Raycast", (const void*)&Physics_INTERNAL_CALL_Internal_Raycast},
    {"CorvaEngine.Physics::INTERNAL_CALL_Internal_CapsuleCast", (const void*)&Physics_INTERNAL_CALL_Internal_CapsuleCast},
    {"CorvaEngine.Physics::INTERNAL_CALL_RaycastAll", (const void*)&Physics_INTERNAL_CALL_RaycastAll},
};
} // namespace

void AddPhysicsBindings()
{
    InstallScriptingCollisionConversion();
    // The table is built from an array with static storage, so its entries stay valid after this
    // function returns.
    AddInternalCallTable(MakeInternalCallTable(kPhysicsCalls));
}
