// The base of the 3D colliders: the body it belongs to, whether it is a trigger, its world bounds,
// the point of them nearest a position, and a ray cast against this collider alone. Value results
// come back through a zeroed temporary.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class Collider : Component
    {
        // The body whose physics actor holds this collider (on the same object or a parent), or null.
        public extern Rigidbody attachedRigidbody { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern bool isTrigger { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

        public Vector3 ClosestPointOnBounds(Vector3 position)
        {
            Vector3 value = default(Vector3);
            INTERNAL_CALL_ClosestPointOnBounds(this, ref position, out value);
            return value;
        }

        public Bounds bounds
        {
            get
            {
                Bounds value = default(Bounds);
                INTERNAL_get_bounds(out value);
                return value;
            }
        }

        // Only this collider is tested, whatever its layer. The caller's own record goes to the
        // native side, which alone writes it: on a miss it holds what the native side left there.
        public bool Raycast(Ray ray, out RaycastHit hitInfo, float distance)
        {
            return Internal_Raycast(this, ray, out hitInfo, distance);
        }

        static bool Internal_Raycast(Collider col, Ray ray, out RaycastHit hitInfo, float distance)
        {
            return INTERNAL_CALL_Internal_Raycast(col, ref ray, out hitInfo, distance);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_Internal_Raycast(Collider col, ref Ray ray, out RaycastHit hitInfo, float distance);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_ClosestPointOnBounds(Collider self, ref Vector3 position, out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_bounds(out Bounds value);
    }
}
