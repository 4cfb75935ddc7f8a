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

        // Size, centre and trigger together, left as writing size, center and isTrigger in that
        // order would leave them: controls that refit their box whenever they are shown or clipped
        // pay one internal call instead of three. Not part of the scripts' API: the engine's own
        // kits (EngineAssemblyInfo.cs) and its tests reach it.
        internal void SetBox(Vector3 size, Vector3 center, bool isTrigger)
        {
            INTERNAL_CALL_SetBox(this, ref size, ref center, isTrigger);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_SetBox(BoxCollider self, ref Vector3 size, ref Vector3 center, bool isTrigger);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_center(out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_center(ref Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_size(out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_size(ref Vector3 value);
    }
}
