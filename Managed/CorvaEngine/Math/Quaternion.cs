// A rotation as x, y, z, w, 16 bytes with no gap, laid out as native code's Quaternionf: native
// code reads and writes managed values in place. Plain arithmetic runs here; whatever needs
// trigonometry or normalisation is an internal call. Nothing here normalises: the native calls
// that need a unit quaternion normalise their own copy.
using System;
using System.Globalization;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public struct Quaternion
    {
        // The Euler conversions cross into native code in radians, the API speaks degrees.
        const float kDegreesToRadians = 0.017453292f;
        const float kRadiansToDegrees = 57.29578f;
        // Signed dot product at or below which != takes two rotations as different.
        const float kUnequalDot = 0.999999f;

        public float x;
        public float y;
        public float z;
        public float w;

        [MethodImpl(MethodImplOptions.AggressiveInlining)] public Quaternion(float x, float y, float z, float w) { this.x = x; this.y = y; this.z = z; this.w = w; }

        public static Quaternion identity { get { return new Quaternion(0f, 0f, 0f, 1f); } }

        public static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

        // The angle is in degrees; an axis of length at most 1e-06 gives the identity.
        public static Quaternion AngleAxis(float angle, Vector3 axis)
        {
            Quaternion r;
            INTERNAL_CALL_AngleAxis(angle, ref axis, out r);
            return r;
        }

        public static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection)
        {
            Quaternion r;
            INTERNAL_CALL_FromToRotation(ref fromDirection, ref toDirection, out r);
            return r;
        }

        // A forward direction of length at most 1e-05 logs and gives the identity.
        public static Quaternion LookRotation(Vector3 forward, Vector3 upwards)
        {
            Quaternion r;
            INTERNAL_CALL_LookRotation(ref forward, ref upwards, out r);
            return r;
        }

        public static Quaternion LookRotation(Vector3 forward)
        {
            Vector3 up = Vector3.up;
            Quaternion r;
            INTERNAL_CALL_LookRotation(ref forward, ref up, out r);
            return r;
        }

        // t is limited to [0, 1] on the native side.
        public static Quaternion Slerp(Quaternion from, Quaternion to, float t)
        {
            Quaternion r;
            INTERNAL_CALL_Slerp(ref from, ref to, t, out r);
            return r;
        }

        internal static Quaternion UnclampedSlerp(Quaternion from, Quaternion to, float t)
        {
            Quaternion r;
            INTERNAL_CALL_UnclampedSlerp(ref from, ref to, t, out r);
            return r;
        }

        // No lower limit on the step: a negative one turns away from to. Rotations already at the
        // same angle give to itself, not an interpolated copy.
        public static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta)
        {
            float angle = Angle(from, to);
            if (angle == 0f)
                return to;
            float t = Mathf.Min(1f, maxDegreesDelta / angle);
            return UnclampedSlerp(from, to, t);
        }

        // The conjugate, not the reciprocal: a quaternion of length 2 keeps its length.
        public static Quaternion Inverse(Quaternion rotation)
        {
            Quaternion r;
            INTERNAL_CALL_Inverse(ref rotation, out r);
            return r;
        }

        // Degrees in [0, 180]. The absolute value counts q and -q as one rotation; the limit keeps
        // slightly long inputs inside the arc-cosine's domain.
        public static float Angle(Quaternion a, Quaternion b)
        {
            float dot = Dot(a, b);
            return Mathf.Acos(Mathf.Min(Mathf.Abs(dot), 1f)) * 2f * kRadiansToDegrees;
        }

        public Vector3 eulerAngles { get { return Internal_ToEulerRad(this) * kRadiansToDegrees; } }

        public static Quaternion Euler(float x, float y, float z) { return Internal_FromEulerRad(new Vector3(x, y, z) * kDegreesToRadians); }
        public static Quaternion Euler(Vector3 euler) { return Internal_FromEulerRad(euler * kDegreesToRadians); }

        internal static Vector3 Internal_ToEulerRad(Quaternion rotation)
        {
            Vector3 r;
            INTERNAL_CALL_Internal_ToEulerRad(ref rotation, out r);
            return r;
        }

        internal static Quaternion Internal_FromEulerRad(Vector3 euler)
        {
            Quaternion r;
            INTERNAL_CALL_Internal_FromEulerRad(ref euler, out r);
            return r;
        }

        // The Hamilton product with the native code's order of terms, so both round alike: the
        // result applied to a vector turns it by rhs first, then by lhs.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static Quaternion operator *(Quaternion lhs, Quaternion rhs)
        {
            return new Quaternion(
                lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
                lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
                lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
                lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z);
        }

        // Through the rotation matrix's elements, each intermediate rounded to a float. A non-unit
        // quaternion scales and shears the point as well.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static Vector3 operator *(Quaternion rotation, Vector3 point)
        {
            float x2 = rotation.x * 2f;
            float y2 = rotation.y * 2f;
            float z2 = rotation.z * 2f;
            float xx = rotation.x * x2;
            float yy = rotation.y * y2;
            float zz = rotation.z * z2;
            float xy = rotation.x * y2;
            float xz = rotation.x * z2;
            float yz = rotation.y * z2;
            float wx = rotation.w * x2;
            float wy = rotation.w * y2;
            float wz = rotation.w * z2;
            Vector3 r;
            r.x = (1f - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z;
            r.y = (xy + wz) * point.x + (1f - (xx + zz)) * point.y + (yz - wx) * point.z;
            r.z = (xz - wy) * point.x + (yz + wx) * point.y + (1f - (xx + yy)) * point.z;
            return r;
        }

        // The language wants the pair; == is the exact negation of != except that a not-a-number
        // dot product makes both false, as for the vectors.
        public static bool operator ==(Quaternion lhs, Quaternion rhs) { return Dot(lhs, rhs) > kUnequalDot; }

        // The signed dot product: q and -q are unequal though Angle finds 0 between them.
        public static bool operator !=(Quaternion lhs, Quaternion rhs) { return Dot(lhs, rhs) <= kUnequalDot; }

        // Exact per component, unlike !=: not-a-number equals not-a-number, +0 equals -0.
        public override bool Equals(object other)
        {
            if (!(other is Quaternion))
                return false;
            Quaternion q = (Quaternion)other;
            return x.Equals(q.x) && y.Equals(q.y) && z.Equals(q.z) && w.Equals(q.w);
        }

        // From the components' bits: +0 and -0 hash apart though they are Equals.
        public override int GetHashCode()
        {
            return BitConverter.SingleToInt32Bits(x) ^ (BitConverter.SingleToInt32Bits(y) << 2)
                ^ (BitConverter.SingleToInt32Bits(z) >> 2) ^ (BitConverter.SingleToInt32Bits(w) >> 1);
        }

        public override string ToString()
        {
            return string.Format(CultureInfo.InvariantCulture, "({0:F1}, {1:F1}, {2:F1}, {3:F1})", new object[] { x, y, z, w });
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_AngleAxis(float angle, ref Vector3 axis, out Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_FromToRotation(ref Vector3 fromDirection, ref Vector3 toDirection, out Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_LookRotation(ref Vector3 forward, ref Vector3 upwards, out Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Slerp(ref Quaternion from, ref Quaternion to, float t, out Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_UnclampedSlerp(ref Quaternion from, ref Quaternion to, float t, out Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Inverse(ref Quaternion rotation, out Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_ToEulerRad(ref Quaternion rotation, out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_FromEulerRad(ref Vector3 euler, out Quaternion value);
    }
}
