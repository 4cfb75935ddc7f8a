// CorvaEngine.Transform: position, rotation and scale in both spaces, the matrices between them,
// and walking and editing the hierarchy.
#include <cmath>
#include <cstring>

#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
// Turns the managed wrapper into its native Transform. The conversion raises when there is none,
// and the exception does not return, so callers use the reference without a check of their own.
Transform& Self(MonoObject* self)
{
    return *ScriptingObjectToObjectOrRaise<Transform>(self);
}

// Vectors, quaternions and matrices cross the managed boundary through pointers, not as return
// values. The getters write the whole struct to out, and the setters read it from value; neither
// tests the pointer for null, so the managed side must pass the address of a real struct.
void Transform_INTERNAL_get_position(MonoObject* self, Vector3f* out) { *out = Self(self).GetPosition(); }
void Transform_INTERNAL_set_position(MonoObject* self, const Vector3f* value) { Self(self).SetPosition(*value); }
void Transform_INTERNAL_get_localPosition(MonoObject* self, Vector3f* out) { *out = Self(self).GetLocalPosition(); }
void Transform_INTERNAL_set_localPosition(MonoObject* self, const Vector3f* value) { Self(self).SetLocalPosition(*value); }
void Transform_INTERNAL_get_localEulerAngles(MonoObject* self, Vector3f* out) { *out = Self(self).GetLocalEulerAngles(); }
void Transform_INTERNAL_set_localEulerAngles(MonoObject* self, const Vector3f* value) { Self(self).SetLocalEulerAngles(*value); }
void Transform_INTERNAL_get_rotation(MonoObject* self, Quaternionf* out) { *out = Self(self).GetRotation(); }
void Transform_INTERNAL_set_rotation(MonoObject* self, const Quaternionf* value) { Self(self).SetRotation(*value); }
// The stored four floats, not normalised.
void Transform_INTERNAL_get_localRotation(MonoObject* self, Quaternionf* out) { *out = Self(self).GetLocalRotation(); }
void Transform_INTERNAL_set_localRotation(MonoObject* self, const Quaternionf* value) { Self(self).SetLocalRotation(*value); }
void Transform_INTERNAL_get_localScale(MonoObject* self, Vector3f* out) { *out = Self(self).GetLocalScale(); }
void Transform_INTERNAL_set_localScale(MonoObject* self, const Vector3f* value) { Self(self).SetLocalScale(*value); }
void Transform_INTERNAL_get_lossyScale(MonoObject* self, Vector3f* out) { *out = Self(self).GetLossyScale(); }

// The parent pointer goes to ScriptingWrapperFor without a test here, so a transform without a
// parent takes the same path as one with a parent.
MonoObject* Transform_get_parent(MonoObject* self) { return ScriptingWrapperFor(Self(self).GetParent()); }

// The world position, rotation and scale stay; a refused parent change reports nothing.
void Transform_set_parent(MonoObject* self, MonoObject* parent)
{
    // Self comes first, so a dead self raises before the parent argument is looked at.
    Transform& transform = Self(self);
    // The parent uses the conversion that does not raise, because null is a valid argument here:
    // it makes the transform a root. SetParent's bool result is dropped, so a script has to read
    // the parent back to learn whether the change took place.
    transform.SetParent(ScriptingObjectToObject<Transform>(parent));
}

void Transform_INTERNAL_get_worldToLocalMatrix(MonoObject* self, Matrix4x4f* out)
{
    const Matrix4x4f m = Self(self).GetWorldToLocalMatrix();
    // sizeof is applied to the array member itself, so the whole matrix is copied. The elements
    // keep their native storage order, which the managed struct has to share.
    std::memcpy(out->m_Data, m.m_Data, sizeof m.m_Data);
}

void Transform_INTERNAL_get_localToWorldMatrix(MonoObject* self, Matrix4x4f* out)
{
    // Bound by reference, unlike the inverse matrix above, so the only copy made is the memcpy
    // into out. Nothing may change the transform between these two lines.
    const Matrix4x4f& m = Self(self).GetLocalToWorldMatrix();
    std::memcpy(out->m_Data, m.m_Data, sizeof m.m_Data);
}

// Registered under two managed names, RotateAroundInternal and RotateAround, so a change here
// affects both. The angle is in radians; a caller that holds degrees must convert first.
void Transform_INTERNAL_CALL_RotateAroundInternal(MonoObject* self, const Vector3f* axis, float radians)
{
    Self(self).RotateAround(*axis, radians);
}

void Transform_INTERNAL_CALL_RotateAroundLocal(MonoObject* self, const Vector3f* axis, float radians)
{
    Self(self).RotateAroundLocal(*axis, radians);
}

// Turns the transform so that its +Z axis points at the target. It first tries a rotation built
// from the direction and up; if that fails it falls back to one that ignores up, and if the target
// coincides with the position it leaves the rotation alone.
void Transform_INTERNAL_CALL_LookAt(MonoObject* self, const Vector3f* target, const Vector3f* up)
{
    Transform& transform = Self(self);
    const Vector3f position = transform.GetPosition();
    // Both points are in world space, and the direction is not normalised: from (1, 0, 0) to (1,
    // 0, 4) it is (0, 0, 4).
    const Vector3f direction(target->x - position.x, target->y - position.y, target->z - position.z);
    Quaternionf rotation = Quaternionf::identity();
    // A false result means that this direction and up gave no rotation, so control goes on to the
    // fallback. Whatever is in rotation at that point is not used, as MatrixToQuaternion fills it
    // again.
    if (LookRotationToQuaternion(direction, *up, &rotation))
    {
        transform.SetRotation(rotation);
        return;
    }
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // A target at or almost at the position gives no direction to face. Returning here keeps the
    // old rotation and avoids a division by zero below.
    if (length <= 0.00001f)
        return;
    Matrix3x3f m;
    // Rotates +Z straight onto the unit direction, leaving the roll around it to SetFromToRotation
    // since up plays no part. With the position at the origin and the target at (0, 5, 0), the
    // length is 5 and +Z is turned onto (0, 1, 0).
    m.SetFromToRotation(Vector3f(0.0f, 0.0f, 1.0f),
                        Vector3f(direction.x / length, direction.y / length, direction.z / length));
    MatrixToQuaternion(m, rotation);
    transform.SetRotation(rotation);
}

void Transform_INTERNAL_CALL_TransformDirection(MonoObject* self, const Vector3f* v, Vector3f* out)
{
    *out = Self(self).TransformDirection(*v);
}
void Transform_INTERNAL_CALL_InverseTransformDirection(MonoObject* self, const Vector3f* v, Vector3f* out)
{
    *out = Self(self).InverseTransformDirection(*v);
}
void Transform_INTERNAL_CALL_TransformPoint(MonoObject* self, const Vector3f* v, Vector3f* out)
{
    *out = Self(self).TransformPoint(*v);
}
void Transform_INTERNAL_CALL_InverseTransformPoint(MonoObject* self, const Vector3f* v, Vector3f* out)
{
    *out = Self(self).InverseTransformPoint(*v);
}

// GetRoot returns a reference, so there is a transform to wrap in every case, unlike with
// get_parent.
MonoObject* Transform_get_root(MonoObject* self) { return ScriptingWrapperFor(&Self(self).GetRoot()); }
// Also registered twice, as get_childCount and GetChildCount.
int Transform_get_childCount(MonoObject* self) { return Self(self).GetChildCount(); }

MonoObject* Transform_GetChild(MonoObject* self, int index)
{
    Transform& transform = Self(self);
    // Valid indices run from 0 to the count minus 1: with three children, 2 is accepted while 3
    // and -1 raise. The raise does not return, so GetChild only sees an index in range.
    if (index < 0 || index >= transform.GetChildCount())
        RaiseCorvaException("Transform child out of bounds");
    return ScriptingWrapperFor(transform.GetChild(index));
}

// A child that SetParent refuses (its game object being destroyed, a parent being activated)
// keeps its place: skip it and go on with the next, so the loop always ends.
void Transform_DetachChildren(MonoObject* self)
{
    Transform& transform = Self(self);
    int index = 0;
    // The count is read again on each pass because a successful detach shortens the list. With
    // children A, B and C where B refuses, A leaves and B moves to index 0; B refuses, so index
    // becomes 1; C is at 1 and leaves; the count is then 1 and the loop ends with B still
    // attached.
    while (index < transform.GetChildCount())
    {
        Transform* child = transform.GetChild(index);
        // The index moves only past a null or refusing child. After a successful detach the next
        // child has slid into the same slot, so advancing there would skip it.
        if (!child || !child->SetParent(nullptr))
            ++index;
    }
}

void Transform_SetAsFirstSibling(MonoObject* self) { Self(self).SetAsFirstSibling(); }
void Transform_SetAsLastSibling(MonoObject* self) { Self(self).SetAsLastSibling(); }
// The index is handed on as given; the binding raises nothing for a value outside the child range,
// unlike GetChild.
void Transform_SetSiblingIndex(MonoObject* self, int index) { Self(self).SetSiblingIndex(index); }
int Transform_GetSiblingIndex(MonoObject* self) { return Self(self).GetSiblingIndex(); }

MonoObject* Transform_Find(MonoObject* self, MonoString* name)
{
    Transform& transform = Self(self);
    // The temporary string lives until the end of this statement, which covers the whole search.
    // The result points to a transform and not into the string, so it stays usable afterwards.
    Transform* found = transform.Find(ScriptingStringToStd(name).c_str());
    return ScriptingWrapperFor(found);
}

unsigned char Transform_IsChildOf(MonoObject* self, MonoObject* parent)
{
    Transform& transform = Self(self);
    // A null or destroyed parent raises here, whereas set_parent accepts null, because IsChildOf
    // needs a real transform to compare with.
    Transform& other = *ScriptingObjectToObjectOrRaise<Transform>(parent);
    return transform.IsChildOf(other) ? 1 : 0;
}

// Managed bools are returned as one byte holding exactly 0 or 1, and arrive as an int that
// ScriptingBoolToBool converts.
unsigned char Transform_get_hasChanged(MonoObject* self) { return Self(self).GetHasChanged() ? 1 : 0; }
void Transform_set_hasChanged(MonoObject* self, int value) { Self(self).SetHasChanged(ScriptingBoolToBool(value)); }

// Each entry ties a full managed name to a function. The cast to void* hides the parameter list,
// so changing a signature above compiles cleanly even when the managed declaration no longer
// agrees; change both together.
const InternalCallEntry kTransformCalls[] = {
    {"CorvaEngine.Transform::INTERNAL_get_position", (const void*)&Transform_INTERNAL_get_position},
    {"CorvaEngine.Transform::INTERNAL_set_position", (const void*)&Transform_INTERNAL_set_position},
    {"CorvaEngine.Transform::INTERNAL_get_localPosition", (const void*)&Transform_INTERNAL_get_localPosition},
    {"CorvaEngine.Transform::INTERNAL_set_localPosition", (const void*)&Transform_INTERNAL_set_localPosition},
    {"CorvaEngine.Transform::INTERNAL_get_localEulerAngles", (const void*)&Transform_INTERNAL_get_localEulerAngles},
    {"CorvaEngine.Transform::INTERNAL_set_localEulerAngles", (const void*)&Transform_INTERNAL_set_localEulerAngles},
    {"CorvaEngine.Transform::INTERNAL_get_rotation", (const void*)&Transform_INTERNAL_get_rotation},
    {"CorvaEngine.Transform::INTERNAL_set_rotation", (const void*)&Transform_INTERNAL_set_rotation},
    {"CorvaEngine.Transform::INTERNAL_get_localRotation", (const void*)&Transform_INTERNAL_get_localRotation},
    {"CorvaEngine.Transform::INTERNAL_set_localRotation", (const void*)&Transform_INTERNAL_set_localRotation},
    {"CorvaEngine.Transform::INTERNAL_get_localScale", (const void*)&Transform_INTERNAL_get_localScale},
    {"CorvaEngine.Transform::INTERNAL_set_localScale", (const void*)&Transform_INTERNAL_set_localScale},
    {"CorvaEngine.Transform::INTERNAL_get_lossyScale", (const void*)&Transform_INTERNAL_get_lossyScale},
    {"CorvaEngine.Transform::get_parent", (const void*)&Transform_get_parent},
    {"CorvaEngine.Transform::set_parent", (const void*)&Transform_set_parent},
    {"CorvaEngine.Transform::INTERNAL_get_worldToLocalMatrix", (const void*)&Transform_INTERNAL_get_worldToLocalMatrix},
    {"CorvaEngine.Transform::INTERNAL_get_localToWorldMatrix", (const void*)&Transform_INTERNAL_get_localToWorldMatrix},
    {"CorvaEngine.Transform::INTERNAL_CALL_RotateAroundInternal", (const void*)&Transform_INTERNAL_CALL_RotateAroundInternal},
    {"CorvaEngine.Transform::INTERNAL_CALL_RotateAround", (const void*)&Transform_INTERNAL_CALL_RotateAroundInternal},
    {"CorvaEngine.Transform::INTERNAL_CALL_RotateAroundLocal", (const void*)&Transform_INTERNAL_CALL_RotateAroundLocal},
    {"CorvaEngine.Transform::INTERNAL_CALL_LookAt", (const void*)&Transform_INTERNAL_CALL_LookAt},
    {"CorvaEngine.Transform::INTERNAL_CALL_TransformDirection", (const void*)&Transform_INTERNAL_CALL_TransformDirection},
    {"CorvaEngine.Transform::INTERNAL_CALL_InverseTransformDirection", (const void*)&Transform_INTERNAL_CALL_InverseTransformDirection},
    {"CorvaEngine.Transform::INTERNAL_CALL_TransformPoint", (const void*)&Transform_INTERNAL_CALL_TransformPoint},
    {"CorvaEngine.Transform::INTERNAL_CALL_InverseTransformPoint", (const void*)&Transform_INTERNAL_CALL_InverseTransformPoint},
    {"CorvaEngine.Transform::get_root", (const void*)&Transform_get_root},
    {"CorvaEngine.Transform::get_childCount", (const void*)&Transform_get_childCount},
    {"CorvaEngine.Transform::GetChildCount", (const void*)&Transform_get_childCount},
    {"CorvaEngine.Transform::GetChild", (const void*)&Transform_GetChild},
    {"CorvaEngine.Transform::DetachChildren", (const void*)&Transform_DetachChildren},
    {"CorvaEngine.Transform::SetAsFirstSibling", (const void*)&Transform_SetAsFirstSibling},
    {"CorvaEngine.Transform::SetAsLastSibling", (const void*)&Transform_SetAsLastSibling},
    {"CorvaEngine.Transform::SetSiblingIndex", (const void*)&Transform_SetSiblingIndex},
    {"CorvaEngine.Transform::GetSiblingIndex", (const void*)&Transform_GetSiblingIndex},
    {"CorvaEngine.Transform::Find", (const void*)&Transform_Find},
    {"CorvaEngine.Transform::IsChildOf", (const void*)&Transform_IsChildOf},
    {"CorvaEngine.Transform::get_hasChanged", (const void*)&Transform_get_hasChanged},
    {"CorvaEngine.Transform::set_hasChanged", (const void*)&Transform_set_hasChanged},
};
} // namespace

void AddTransformBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kTransformCalls));
}
