// Test calls of the physics topic: what scripts of this API cannot set on a rigid body (its
// mass), set natively; nothing for a dead body. The physics layer's ray query timed in C++ (the
// seconds for count queries, with Physics.Raycast's default distance and layers; hits: how many hit).
using System.Runtime.CompilerServices;
using CorvaEngine;

namespace CorvaTests
{
    public static partial class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetRigidbodyMass(Rigidbody body, float mass);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern double TimePhysicsRaycast(ref Vector3 origin, ref Vector3 direction, int count, out int hits);
    }
}
