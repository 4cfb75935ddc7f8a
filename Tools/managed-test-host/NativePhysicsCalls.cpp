// The test calls of the physics topic: a rigid body's mass, which the managed API of this build
// does not set.
#include <mono/metadata/object.h>

#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"
#include "Tools/managed-test-host/NativeTestCalls.h"

namespace
{
void SetRigidbodyMass(MonoObject* body, float mass)
{
    if (Rigidbody* native = ScriptingObjectToObject<Rigidbody>(body))
        native->SetMass(mass);
}

const InternalCallEntry kNativePhysicsCalls[] = {
    {"CorvaTests.Native::SetRigidbodyMass", (const void*)&SetRigidbodyMass},
};
} // namespace

void AddNativePhysicsCalls()
{
    AddInternalCallTable(MakeInternalCallTable(kNativePhysicsCalls));
}
