// A character controller: moves by a motion vector with collisions, answering the collision flags
// of the move, and whether it stands on something and how fast it went.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class CharacterController : Collider
    {
        public int Move(Vector3 motion)
        {
            return INTERNAL_CALL_Move(this, ref motion);
        }

        public extern bool isGrounded { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public Vector3 velocity
        {
            get
            {
                Vector3 value = default(Vector3);
                INTERNAL_get_velocity(out value);
                return value;
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern int INTERNAL_CALL_Move(CharacterController self, ref Vector3 motion);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_velocity(out Vector3 value);
    }
}
