// Interim: a collider component, with the body it belongs to for the ray-hit records.
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class Collider : Component
    {
        public extern Rigidbody attachedRigidbody { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
