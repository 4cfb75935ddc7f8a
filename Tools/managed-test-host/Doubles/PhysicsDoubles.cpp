// Doubles of the 3D and 2D physics calls the physics layers will register: each records what the
// managed overloads handed it (one line, read by CorvaTests.Native.TakeScriptedDoubleCalls) and
// answers something recognisable, so that the defaults, the forwarding and the hit record passed
// by reference are tested before the physics layers land. None of them queries anything.
#include <charconv>
#include <cstddef>
#include <string>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Tools/managed-test-host/ScriptedDoubles.h"

namespace
{
// The managed records as the doubles read and write them (64-bit layouts).
struct RayRecord
{
    Vector3f origin;
    Vector3f direction;
};
static_assert(sizeof(RayRecord) == 24);

struct RaycastHitRecord
{
    Vector3f point;
    Vector3f normal;
    int faceID;
    float distance;
    Vector2f uv;
    MonoObject* collider;
};
static_assert(sizeof(RaycastHitRecord) == 48 && offsetof(RaycastHitRecord, collider) == 40);

// What a single-hit double writes into the caller's record: a distance no caller passes, so that
// a test sees its own variable filled.
constexpr float kDoubleHitDistance = 7.25f;
// What the texture-coordinate double answers.
constexpr Vector2f kDoubleTextureCoord(0.25f, 0.75f);

std::string Number(float value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    return std::string(text, end);
}

std::string Numbers(const Vector3f& v)
{
    return Number(v.x) + " " + Number(v.y) + " " + Number(v.z);
}

// A hit as the native query leaves it: the collider cleared first, then the hit written.
MonoBoolean Hit(RaycastHitRecord* hit)
{
    hit->collider = nullptr;
    hit->distance = kDoubleHitDistance;
    return 1;
}

MonoBoolean Internal_Raycast(const Vector3f* origin, const Vector3f* direction, RaycastHitRecord* hit, float distance,
                             int layerMask)
{
    RecordScriptedDoubleCall("Internal_Raycast " + Numbers(*origin) + " " + Numbers(*direction) + " " + Number(distance) +
                             " " + std::to_string(layerMask));
    return Hit(hit);
}

MonoBoolean Internal_CapsuleCast(const Vector3f* point1, const Vector3f* point2, float radius, const Vector3f* direction,
                                 RaycastHitRecord* hit, float distance, int layerMask)
{
    RecordScriptedDoubleCall("Internal_CapsuleCast " + Numbers(*point1) + " " + Numbers(*point2) + " " + Number(radius) + " " +
                             Numbers(*direction) + " " + Number(distance) + " " + std::to_string(layerMask));
    return Hit(hit);
}

MonoBoolean ColliderRaycast(MonoObject* collider, const RayRecord* ray, RaycastHitRecord* hit, float distance)
{
    RecordScriptedDoubleCall(std::string("Collider.Internal_Raycast ") + (collider ? "collider" : "null") + " " +
                             Numbers(ray->origin) + " " + Numbers(ray->direction) + " " + Number(distance));
    return Hit(hit);
}

// An empty array of the engine's hit record: a miss.
MonoArray* RaycastAll(const Vector3f* origin, const Vector3f* direction, float distance, int layerMask)
{
    RecordScriptedDoubleCall("RaycastAll " + Numbers(*origin) + " " + Numbers(*direction) + " " + Number(distance) + " " +
                             std::to_string(layerMask));
    MonoClass* hit = mono_class_from_name(GetMonoManager()->GetEngineImage(), "CorvaEngine", "RaycastHit");
    return ScriptingArrayNew(hit, 0);
}

Vector2f CalculateRaycastTexCoord(MonoObject* collider, const Vector2f* uv, const Vector3f* point, int face, int channel)
{
    RecordScriptedDoubleCall(std::string("CalculateRaycastTexCoord ") + (collider ? "collider" : "null") + " " +
                             Number(uv->x) + " " + Number(uv->y) + " " + Numbers(*point) + " " + std::to_string(face) +
                             " " + std::to_string(channel));
    return kDoubleTextureCoord;
}

MonoObject* ColliderAttachedRigidbody(MonoObject*)
{
    RecordScriptedDoubleCall("Collider.attachedRigidbody");
    return nullptr;
}

void AddForce(MonoObject*, const Vector3f* force, int mode)
{
    RecordScriptedDoubleCall("AddForce " + Numbers(*force) + " " + std::to_string(mode));
}

void AddRelativeTorque(MonoObject*, const Vector3f* torque, int mode)
{
    RecordScriptedDoubleCall("AddRelativeTorque " + Numbers(*torque) + " " + std::to_string(mode));
}

void SetConstraints(MonoObject*, int constraints)
{
    RecordScriptedDoubleCall("set_constraints " + std::to_string(constraints));
}

// Writes nothing: the record shows what reached the native side.
int GetRayIntersectionNonAlloc(const RayRecord* ray, MonoArray* results, float distance, int layerMask)
{
    RecordScriptedDoubleCall("GetRayIntersectionNonAlloc " + Numbers(ray->origin) + " " + Numbers(ray->direction) + " " +
                             (results ? std::to_string(ScriptingArrayLength(results)) : std::string("null")) + " " +
                             Number(distance) + " " + std::to_string(layerMask));
    return 0;
}

MonoObject* Collider2DAttachedRigidbody(MonoObject*)
{
    RecordScriptedDoubleCall("Collider2D.attachedRigidbody");
    return nullptr;
}

const InternalCallEntry kPhysicsDoubles[] = {
    {"CorvaEngine.Physics::INTERNAL_CALL_Internal_Raycast", (const void*)&Internal_Raycast},
    {"CorvaEngine.Physics::INTERNAL_CALL_Internal_CapsuleCast", (const void*)&Internal_CapsuleCast},
    {"CorvaEngine.Physics::INTERNAL_CALL_RaycastAll", (const void*)&RaycastAll},
    {"CorvaEngine.RaycastHit::INTERNAL_CALL_CalculateRaycastTexCoord", (const void*)&CalculateRaycastTexCoord},
    {"CorvaEngine.Collider::get_attachedRigidbody", (const void*)&ColliderAttachedRigidbody},
    {"CorvaEngine.Collider::INTERNAL_CALL_Internal_Raycast", (const void*)&ColliderRaycast},
    {"CorvaEngine.Rigidbody::INTERNAL_CALL_AddForce", (const void*)&AddForce},
    {"CorvaEngine.Rigidbody::INTERNAL_CALL_AddRelativeTorque", (const void*)&AddRelativeTorque},
    {"CorvaEngine.Rigidbody::set_constraints", (const void*)&SetConstraints},
    {"CorvaEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionNonAlloc", (const void*)&GetRayIntersectionNonAlloc},
    {"CorvaEngine.Collider2D::get_attachedRigidbody", (const void*)&Collider2DAttachedRigidbody},
};

struct AddPhysicsDoubles
{
    AddPhysicsDoubles() { AddScriptedDoubleTable(MakeInternalCallTable(kPhysicsDoubles)); }
} g_AddPhysicsDoubles;
} // namespace
