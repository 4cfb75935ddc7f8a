// CorvaEngine.CharacterController: the move, whether the last move stood on something, and the
// last move's velocity.
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
// The result is dereferenced without a test, so this relies on the conversion raising a script
// exception for an object it cannot resolve.
CharacterController& Self(MonoObject* self)
{
    return *ScriptingObjectToObjectOrRaise<CharacterController>(self);
}

int CharacterController_INTERNAL_CALL_Move(MonoObject* self, const Vector3f* motion)
{
    return Self(self).Move(*motion);
}
// Answers from the flags stored by the last completed Move; no new query is made.
unsigned char CharacterController_get_isGrounded(MonoObject* self)
{
    return BoolToScriptingBool(Self(self).IsGrounded());
}
void CharacterController_INTERNAL_get_velocity(MonoObject* self, Vector3f* out)
{
    *out = Self(self).GetVelocity();
}

// Each name has to match the managed declaration exactly, and each function its signature, because
// the cast to a plain pointer removes every type check by the compiler.
const InternalCallEntry kCharacterControllerCalls[] = {
    {"CorvaEngine.CharacterController::INTERNAL_CALL_Move", (const void*)&CharacterController_INTERNAL_CALL_Move},
    {"CorvaEngine.CharacterController::get_isGrounded", (const void*)&CharacterController_get_isGrounded},
    {"CorvaEngine.CharacterController::INTERNAL_get_velocity", (const void*)&CharacterController_INTERNAL_get_velocity},
};
} // namespace

void AddCharacterControllerBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kCharacterControllerCalls));
}
