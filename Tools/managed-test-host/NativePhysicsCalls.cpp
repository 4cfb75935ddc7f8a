// The test calls of the physics topic: a rigid body's mass, which the managed API of this build
// does not set, and the physics layer's own ray query timed in C++, the floor under the managed one.
#include <chrono>
#include <cmath>

#include <mono/metadata/object.h>

#include "Runtime/Physics/PhysicsManager.h"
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

// Seconds for count queries of the ray through PhysicsManager::Raycast, with the distance and the
// layers Physics.Raycast(origin, direction, out hit) passes; hits receives how many hit, so that the
// caller sees the C++ loop asked what the managed one asks.
double TimePhysicsRaycast(Vector3f* origin, Vector3f* direction, int count, int* hits)
{
    constexpr int kDefaultRaycastLayers = ~(1 << 2);
    PhysicsManager& physics = GetPhysicsManager();
    RaycastHit hit;
    int found = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        found += physics.Raycast(*origin, *direction, INFINITY, hit, kDefaultRaycastLayers) ? 1 : 0;
    const auto end = std::chrono::steady_clock::now();
    *hits = found;
    return std::chrono::duration<double>(end - start).count();
}

const InternalCallEntry kNativePhysicsCalls[] = {
    {"CorvaTests.Native::SetRigidbodyMass", (const void*)&SetRigidbodyMass},
    {"CorvaTests.Native::TimePhysicsRaycast", (const void*)&TimePhysicsRaycast},
};
} // namespace

void AddNativePhysicsCalls()
{
    AddInternalCallTable(MakeInternalCallTable(kNativePhysicsCalls));
}
