// Interim: a 2D collider component, with the body it belongs to for the 2D ray-hit record.
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class Collider2D : Behaviour
    {
        public extern Rigidbody2D attachedRigidbody { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
