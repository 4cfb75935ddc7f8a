// CorvaEngine.Rigidbody: velocity, position, gravity, kinematic state, constraints, forces and
// kinematic moves of a rigid body.
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
// Every binding below reaches its native body through this call. The result is dereferenced
// without a test, so the bindings rely on the conversion not returning when the wrapper has no
// Rigidbody behind it.
Rigidbody& Self(MonoObject* self)
{
    return *ScriptingObjectToObjectOrRaise<Rigidbody>(self);
}

// Vectors and quaternions cross the script boundary by address: a getter writes its result through
// the out pointer and a setter reads through a const one. Neither tests the pointer, so the
// managed side must pass the address of a real value.
void Rigidbody_INTERNAL_get_velocity(MonoObject* self, Vector3f* out) { *out = Self(self).GetVelocity(); }
void Rigidbody_INTERNAL_set_velocity(MonoObject* self, const Vector3f* value) { Self(self).SetVelocity(*value); }
// Booleans do not cross as C++ bool: they leave as an unsigned char and arrive as an int, and the
// conversion helpers translate at the edge.
unsigned char Rigidbody_get_useGravity(MonoObject* self) { return BoolToScriptingBool(Self(self).GetUseGravity()); }
void Rigidbody_set_useGravity(MonoObject* self, int value) { Self(self).SetUseGravity(ScriptingBoolToBool(value)); }
void Rigidbody_set_isKinematic(MonoObject* self, int value) { Self(self).SetIsKinematic(ScriptingBoolToBool(value)); }
void Rigidbody_set_constraints(MonoObject* self, int value) { Self(self).SetConstraints(value); }
// The mode goes on as the raw integer from the script, with no range check at this level.
void Rigidbody_INTERNAL_CALL_AddForce(MonoObject* self, const Vector3f* force, int mode) { Self(self).AddForce(*force, mode); }
void Rigidbody_INTERNAL_CALL_AddRelativeTorque(MonoObject* self, const Vector3f* torque, int mode)
{
    Self(self).AddRelativeTorque(*torque, mode);
}
void Rigidbody_INTERNAL_get_position(MonoObject* self, Vector3f* out) { *out = Self(self).GetPosition(); }
void Rigidbody_INTERNAL_set_position(MonoObject* self, const Vector3f* value) { Self(self).SetPosition(*value); }
void Rigidbody_INTERNAL_CALL_MovePosition(MonoObject* self, const Vector3f* position) { Self(self).MovePosition(*position); }
void Rigidbody_INTERNAL_CALL_MoveRotation(MonoObject* self, const Quaternionf* rotation) { Self(self).MoveRotation(*rotation); }

// Each row pairs a managed method's full name with the function that serves it. The cast to const
// void* drops the signature, so the compiler cannot notice a function whose parameters differ from
// the managed declaration: change both together, and give a new binding its row here.
const InternalCallEntry kRigidbodyCalls[] = {
    {"CorvaEngine.Rigidbody::INTERNAL_get_velocity", (const void*)&Rigidbody_INTERNAL_get_velocity},
    {"CorvaEngine.Rigidbody::INTERNAL_set_velocity", (const void*)&Rigidbody_INTERNAL_set_velocity},
    {"CorvaEngine.Rigidbody::get_useGravity", (const void*)&Rigidbody_get_useGravity},
    {"CorvaEngine.Rigidbody::set_useGravity", (const void*)&Rigidbody_set_useGravity},
    {"CorvaEngine.Rigidbody::set_isKinematic", (const void*)&Rigidbody_set_isKinematic},
    {"CorvaEngine.Rigidbody::set_constraints", (const void*)&Rigidbody_set_constraints},
    {"CorvaEngine.Rigidbody::INTERNAL_CALL_AddForce", (const void*)&Rigidbody_INTERNAL_CALL_AddForce},
    {"CorvaEngine.Rigidbody::INTERNAL_CALL_AddRelativeTorque", (const void*)&Rigidbody_INTERNAL_CALL_AddRelativeTorque},
    {"CorvaEngine.Rigidbody::INTERNAL_get_position", (const void*)&Rigidbody_INTERNAL_get_position},
    {"CorvaEngine.Rigidbody::INTERNAL_set_position", (const void*)&Rigidbody_INTERNAL_set_position},
    {"CorvaEngine.Rigidbody::INTERNAL_CALL_MovePosition", (const void*)&Rigidbody_INTERNAL_CALL_MovePosition},
    {"CorvaEngine.Rigidbody::INTERNAL_CALL_MoveRotation", (const void*)&Rigidbody_INTERNAL_CALL_MoveRotation},
};
} // namespace

void AddRigidbodyBindings()
{
    // The table has static storage, so its rows and name strings stay valid after this call
    // returns.
    AddInternalCallTable(MakeInternalCallTable(kRigidbodyCalls));
}
