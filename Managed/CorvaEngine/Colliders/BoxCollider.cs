// A box collider: its centre and size in the object's local space.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class BoxCollider : Collider
    {
        public Vector3 center
        {
            get
            {
                Vector3 value = default(Vector3);
                INTERNAL_get_center(out value);
                return value;
            }
            set { INTERNAL_set_center(ref value); }
        }

        public Vector3 size
        {
            get
            {
                Vector3 value = default(Vector3);
                INTERNAL_get_size(out value);
                return value;
            }
            set { INTERNAL_set_size(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_center(out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_center(ref Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_size(out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_size(ref Vector3 value);
    }
}
