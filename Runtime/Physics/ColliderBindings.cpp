// CorvaEngine.Collider and its box, sphere, capsule and mesh kinds: triggers, bounds, the collider's
// own ray cast, the kinds' dimensions and the mesh collider's mesh and flags. Getters read the
// fields; setters go through the collider's setters, which refresh the shape.
#include <mono/metadata/object.h>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Mono/ScriptingWrappers.h"

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/ScriptingRaycastHit.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
// The bindings below reach their native collider through here. The result is dereferenced at once,
// so a failed conversion has to leave by raising and must never come back as null. T is the class
// asked for: a box binding converts to BoxCollider, not merely to Collider.
template <class T>
T& Self(MonoObject* self)
{
    return *ScriptingObjectToObjectOrRaise<T>(self);
}

MonoObject* Collider_get_attachedRigidbody(MonoObject* self)
{
    return ScriptingWrapperFor(Self<Collider>(self).GetRigidbody());
}
// Booleans leave as one byte and arrive as an int, so each direction has its own conversion. Keep
// these widths when editing: the function is registered as an untyped pointer, and the compiler
// cannot compare it with the managed declaration.
unsigned char Collider_get_isTrigger(MonoObject* self) { return BoolToScriptingBool(Self<Collider>(self).GetIsTrigger()); }
void Collider_set_isTrigger(MonoObject* self, int value) { Self<Collider>(self).SetIsTrigger(ScriptingBoolToBool(value)); }

// The result is zeroed before the instance is converted: a raise leaves no stale point behind.
void Collider_INTERNAL_CALL_ClosestPointOnBounds(MonoObject* self, const Vector3f* position, Vector3f* out)
{
    *out = Vector3f(0, 0, 0);
    // From here on *out is already zero while position is still to be read, so the two pointers
    // must not name the same vector; if they did, the query would run from the origin.
    Collider& collider = Self<Collider>(self);
    // The collider's query also answers the squared distance. The script call returns the point
    // alone, so the value is dropped here.
    float sqrDistance = 0;
    collider.ClosestPointOnBounds(*position, *out, sqrDistance);
}

// Structs such as bounds and vectors come back through a pointer to the caller's storage, whereas
// floats, ints and flags are plain return values. The conversion of self comes before the write,
// so a raise leaves *out as it was.
void Collider_INTERNAL_get_bounds(MonoObject* self, AABB* out) { *out = Self<Collider>(self).GetBounds(); }

// The ray as the script built it; a hit names the receiving managed collider itself.
unsigned char Collider_INTERNAL_CALL_Internal_Raycast(MonoObject* self, const ScriptingRay* ray,
                                                      ScriptingRaycastHit* hitInfo, float distance)
{
    // Converted first, so a raise happens before hitInfo is written at all.
    Collider& collider = Self<Collider>(self);
    // Done ahead of the ray test because the miss path writes nothing more: a script that reuses
    // one hit struct must not find the collider of an earlier hit in it after a miss.
    ClearScriptingRaycastHitCollider(hitInfo);
    RaycastHit hit{};
    // The native hit is a local and is copied out on success alone; a miss returns 0 and its
    // contents are discarded.
    if (!collider.Raycast(ray->origin, ray->direction, distance, hit))
        return 0;
    // A ray tested against one collider can hit no other, so self serves as the collider reference
    // and no wrapper has to be looked up.
    WriteScriptingRaycastHit(hitInfo, hit, self);
    return 1;
}

// Size, centre and trigger in one call, through the same three setters in the order a script
// writing the properties would run them (each setter leaves an unchanged value alone).
void BoxCollider_INTERNAL_CALL_SetBox(MonoObject* self, const Vector3f* size, const Vector3f* center, int trigger)
{
    // One conversion serves the three setters, so an instance that cannot be converted raises
    // before any of the values has changed.
    BoxCollider& box = Self<BoxCollider>(self);
    box.SetSize(*size);
    box.SetCenter(*center);
    box.SetIsTrigger(ScriptingBoolToBool(trigger));
}

void BoxCollider_INTERNAL_get_center(MonoObject* self, Vector3f* out) { *out = Self<BoxCollider>(self).GetCenter(); }
// The pointer is read during the call and the vector handed on as it stands.
void BoxCollider_INTERNAL_set_center(MonoObject* self, const Vector3f* value) { Self<BoxCollider>(self).SetCenter(*value); }
void BoxCollider_INTERNAL_get_size(MonoObject* self, Vector3f* out) { *out = Self<BoxCollider>(self).GetSize(); }
// No sign or range check is made on this side, so any rule about sizes has to live in SetSize,
// where native callers meet it too.
void BoxCollider_INTERNAL_set_size(MonoObject* self, const Vector3f* value) { Self<BoxCollider>(self).SetSize(*value); }

// The centre is a vector and travels by pointer under an INTERNAL_ name; the radius is a float and
// travels directly under the plain property name. The capsule bindings split the same way.
void SphereCollider_INTERNAL_get_center(MonoObject* self, Vector3f* out) { *out = Self<SphereCollider>(self).GetCenter(); }
void SphereCollider_INTERNAL_set_center(MonoObject* self, const Vector3f* value)
{
    Self<SphereCollider>(self).SetCenter(*value);
}
float SphereCollider_get_radius(MonoObject* self) { return Self<SphereCollider>(self).GetRadius(); }
// Passed through unchecked, like the capsule's radius and height below.
void SphereCollider_set_radius(MonoObject* self, float value) { Self<SphereCollider>(self).SetRadius(value); }

void CapsuleCollider_INTERNAL_get_center(MonoObject* self, Vector3f* out) { *out = Self<CapsuleCollider>(self).GetCenter(); }
void CapsuleCollider_INTERNAL_set_center(MonoObject* self, const Vector3f* value)
{
    Self<CapsuleCollider>(self).SetCenter(*value);
}
float CapsuleCollider_get_radius(MonoObject* self) { return Self<CapsuleCollider>(self).GetRadius(); }
void CapsuleCollider_set_radius(MonoObject* self, float value) { Self<CapsuleCollider>(self).SetRadius(value); }
float CapsuleCollider_get_height(MonoObject* self) { return Self<CapsuleCollider>(self).GetHeight(); }
void CapsuleCollider_set_height(MonoObject* self, float value) { Self<CapsuleCollider>(self).SetHeight(value); }
// The direction is a bare int both ways, neither converted nor range-checked here, so the managed
// side and CapsuleCollider have to agree on its values.
int CapsuleCollider_get_direction(MonoObject* self) { return Self<CapsuleCollider>(self).GetDirection(); }
void CapsuleCollider_set_direction(MonoObject* self, int value) { Self<CapsuleCollider>(self).SetDirection(value); }

// A destroyed mesh or a wrapper of another class is stored as its instance ID and resolves to null.
MonoObject* MeshCollider_get_sharedMesh(MonoObject* self)
{
    // Works from the instance ID in the stored reference, so no Mesh pointer is dereferenced in
    // this binding.
    return ScriptingWrapperForPPtr(Self<MeshCollider>(self).GetSharedMesh().GetInstanceID());
}
void MeshCollider_set_sharedMesh(MonoObject* self, MonoObject* mesh)
{
    // The two arguments are treated differently: self raises when it has no native collider, while
    // mesh is only turned into a reference, so a dead mesh does not stop the call.
    Self<MeshCollider>(self).SetSharedMesh(PPtrFromScriptingObject<Mesh>(mesh));
}
unsigned char MeshCollider_get_convex(MonoObject* self) { return BoolToScriptingBool(Self<MeshCollider>(self).GetConvex()); }
void MeshCollider_set_convex(MonoObject* self, int value) { Self<MeshCollider>(self).SetConvex(ScriptingBoolToBool(value)); }
unsigned char MeshCollider_get_smoothSphereCollisions(MonoObject* self)
{
    return BoolToScriptingBool(Self<MeshCollider>(self).GetSmoothSphereCollisions());
}
void MeshCollider_set_smoothSphereCollisions(MonoObject* self, int value)
{
    Self<MeshCollider>(self).SetSmoothSphereCollisions(ScriptingBoolToBool(value));
}

// Each row ties a managed method, written as namespace, class, two colons and method name, to the
// function that serves it. The text has to match the managed declaration exactly, and the cast to
// const void* drops the signature, so a wrong parameter list still compiles. A new binding needs
// both its function and a row here.
const InternalCallEntry kColliderCalls[] = {
    {"CorvaEngine.MeshCollider::get_sharedMesh", (const void*)&MeshCollider_get_sharedMesh},
    {"CorvaEngine.MeshCollider::set_sharedMesh", (const void*)&MeshCollider_set_sharedMesh},
    {"CorvaEngine.MeshCollider::get_convex", (const void*)&MeshCollider_get_convex},
    {"CorvaEngine.MeshCollider::set_convex", (const void*)&MeshCollider_set_convex},
    {"CorvaEngine.MeshCollider::get_smoothSphereCollisions", (const void*)&MeshCollider_get_smoothSphereCollisions},
    {"CorvaEngine.MeshCollider::set_smoothSphereCollisions", (const void*)&MeshCollider_set_smoothSphereCollisions},
    {"CorvaEngine.Collider::get_attachedRigidbody", (const void*)&Collider_get_attachedRigidbody},
    {"CorvaEngine.Collider::get_isTrigger", (const void*)&Collider_get_isTrigger},
    {"CorvaEngine.Collider::set_isTrigger", (const void*)&Collider_set_isTrigger},
    {"CorvaEngine.Collider::INTERNAL_CALL_ClosestPointOnBounds", (const void*)&Collider_INTERNAL_CALL_ClosestPointOnBounds},
    {"CorvaEngine.Collider::INTERNAL_get_bounds", (const void*)&Collider_INTERNAL_get_bounds},
    {"CorvaEngine.Collider::INTERNAL_CALL_Internal_Raycast", (const void*)&Collider_INTERNAL_CALL_Internal_Raycast},
    {"CorvaEngine.BoxCollider::INTERNAL_get_center", (const void*)&BoxCollider_INTERNAL_get_center},
    {"CorvaEngine.BoxCollider::INTERNAL_set_center", (const void*)&BoxCollider_INTERNAL_set_center},
    {"CorvaEngine.BoxCollider::INTERNAL_get_size", (const void*)&BoxCollider_INTERNAL_get_size},
    {"CorvaEngine.BoxCollider::INTERNAL_set_size", (const void*)&BoxCollider_INTERNAL_set_size},
    {"CorvaEngine.BoxCollider::INTERNAL_CALL_SetBox", (const void*)&BoxCollider_INTERNAL_CALL_SetBox},
    {"CorvaEngine.SphereCollider::INTERNAL_get_center", (const void*)&SphereCollider_INTERNAL_get_center},
    {"CorvaEngine.SphereCollider::INTERNAL_set_center", (const void*)&SphereCollider_INTERNAL_set_center},
    {"CorvaEngine.SphereCollider::get_radius", (const void*)&SphereCollider_get_radius},
    {"CorvaEngine.SphereCollider::set_radius", (const void*)&SphereCollider_set_radius},
    {"CorvaEngine.CapsuleCollider::INTERNAL_get_center", (const void*)&CapsuleCollider_INTERNAL_get_center},
    {"CorvaEngine.CapsuleCollider::INTERNAL_set_center", (const void*)&CapsuleCollider_INTERNAL_set_center},
    {"CorvaEngine.CapsuleCollider::get_radius", (const void*)&CapsuleCollider_get_radius},
    {"CorvaEngine.CapsuleCollider::set_radius", (const void*)&CapsuleCollider_set_radius},
    {"CorvaEngine.CapsuleCollider::get_height", (const void*)&CapsuleCollider_get_height},
    {"CorvaEngine.CapsuleCollider::set_height", (const void*)&CapsuleCollider_set_height},
    {"CorvaEngine.CapsuleCollider::get_direction", (const void*)&CapsuleCollider_get_direction},
    {"CorvaEngine.CapsuleCollider::set_direction", (const void*)&CapsuleCollider_set_direction},
};
} // namespace

// The functions above have internal linkage, so this table is their only way out to the scripting
// runtime. It has to be registered before a script calls one of these methods.
void AddColliderBindings()
{
    // The array itself is passed, with no separate count, so adding or removing a row needs no
    // change here.
    AddInternalCallTable(MakeInternalCallTable(kColliderCalls));
}
