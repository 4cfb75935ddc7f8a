// The base of the 2D colliders: the body it is attached to.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class Collider2D : Behaviour
    {
        public extern Rigidbody2D attachedRigidbody { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
