// A rigid body the physics simulation moves. Every member forwards to the native component; the
// managed side adds only the overloads without a force mode, which pass the plain force mode 0.
// Force-mode codes and frozen-axis bits pass to the physics layer unchanged. Vectors and rotations
// go by reference; getters hand a zeroed local for the call to fill.
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class Rigidbody : Component
    {
        public Vector3 velocity
        {
            get
            {
                Vector3 value = Vector3.zero;
                INTERNAL_get_velocity(out value);
                return value;
            }
            set { INTERNAL_set_velocity(ref value); }
        }

        // A world-space force; a kinematic body ignores it.
        public void AddForce(Vector3 force, int mode) { INTERNAL_CALL_AddForce(this, ref force, mode); }
        public void AddForce(Vector3 force) { INTERNAL_CALL_AddForce(this, ref force, 0); }
        public void AddForce(float x, float y, float z) { AddForce(x, y, z, 0); }
        public void AddForce(float x, float y, float z, int mode) { AddForce(new Vector3(x, y, z), mode); }

        // A torque in the body's own space; a kinematic body ignores it.
        public void AddRelativeTorque(Vector3 torque) { INTERNAL_CALL_AddRelativeTorque(this, ref torque, 0); }

        public Vector3 position
        {
            get
            {
                Vector3 value = Vector3.zero;
                INTERNAL_get_position(out value);
                return value;
            }
            set { INTERNAL_set_position(ref value); }
        }

        // A kinematic body gets there during the next step; a dynamic one is placed at once.
        public void MovePosition(Vector3 position) { INTERNAL_CALL_MovePosition(this, ref position); }
        public void MoveRotation(Quaternion rot) { INTERNAL_CALL_MoveRotation(this, ref rot); }

        public extern bool useGravity { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool isKinematic { [MethodImpl(MethodImplOptions.InternalCall)] set; }
        // Bits 2, 4, 8 freeze the position along x, y, z; 16, 32, 64 the rotation about them.
        public extern int constraints { [MethodImpl(MethodImplOptions.InternalCall)] set; }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_velocity(out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_velocity(ref Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_position(out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_position(ref Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_AddForce(Rigidbody self, ref Vector3 force, int mode);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_AddRelativeTorque(Rigidbody self, ref Vector3 torque, int mode);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_MovePosition(Rigidbody self, ref Vector3 position);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_MoveRotation(Rigidbody self, ref Quaternion rot);
    }
}
