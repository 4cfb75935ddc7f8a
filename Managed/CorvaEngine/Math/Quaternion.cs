// A rotation as x, y, z, w (16 bytes); the rotation arithmetic runs in native code, the values
// passed by reference.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public struct Quaternion
    {
        public float x, y, z, w;
        public Quaternion(float x, float y, float z, float w) { this.x = x; this.y = y; this.z = z; this.w = w; }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_AngleAxis(float angle, ref Vector3 axis, out Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_FromToRotation(ref Vector3 from, ref Vector3 to, out Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_LookRotation(ref Vector3 forward, ref Vector3 up, out Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Slerp(ref Quaternion a, ref Quaternion b, float t, out Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_UnclampedSlerp(ref Quaternion a, ref Quaternion b, float t, out Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Inverse(ref Quaternion q, out Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_ToEulerRad(ref Quaternion q, out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_FromEulerRad(ref Vector3 euler, out Quaternion value);

        public static Quaternion AngleAxis(float angle, Vector3 axis) { Quaternion r; INTERNAL_CALL_AngleAxis(angle, ref axis, out r); return r; }
        public static Quaternion FromToRotation(Vector3 a, Vector3 b) { Quaternion r; INTERNAL_CALL_FromToRotation(ref a, ref b, out r); return r; }
        public static Quaternion LookRotation(Vector3 f, Vector3 u) { Quaternion r; INTERNAL_CALL_LookRotation(ref f, ref u, out r); return r; }
        public static Quaternion Slerp(Quaternion a, Quaternion b, float t) { Quaternion r; INTERNAL_CALL_Slerp(ref a, ref b, t, out r); return r; }
        public static Quaternion UnclampedSlerp(Quaternion a, Quaternion b, float t) { Quaternion r; INTERNAL_CALL_UnclampedSlerp(ref a, ref b, t, out r); return r; }
        public static Quaternion Inverse(Quaternion q) { Quaternion r; INTERNAL_CALL_Inverse(ref q, out r); return r; }
        internal static Vector3 Internal_ToEulerRad(Quaternion q) { Vector3 r; INTERNAL_CALL_Internal_ToEulerRad(ref q, out r); return r; }
        internal static Quaternion Internal_FromEulerRad(Vector3 e) { Quaternion r; INTERNAL_CALL_Internal_FromEulerRad(ref e, out r); return r; }
    }
}
