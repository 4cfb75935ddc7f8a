// Test calls of the physics topic: what scripts of this API cannot set on a rigid body (its
// mass), set natively; nothing for a dead body.
using System.Runtime.CompilerServices;
using CorvaEngine;

namespace CorvaTests
{
    public static partial class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetRigidbodyMass(Rigidbody body, float mass);
    }
}
