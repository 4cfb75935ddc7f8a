// Three floats, 12 bytes with no gap, laid out as native code's Vector3f: native code reads and
// writes managed values in place.
using System;
using System.Globalization;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public struct Vector3
    {
        // Squared distance below which == takes two points as the same, about 1e-05 apart.
        const float kEqualSqrDistance = 9.99999944e-11f;
        // The smallest normal float: a projection axis shorter than this projects to zero.
        const float kMinNormal = 1.17549435e-38f;

        public float x;
        public float y;
        public float z;

        [MethodImpl(MethodImplOptions.AggressiveInlining)] public Vector3(float x, float y, float z) { this.x = x; this.y = y; this.z = z; }
        public Vector3(float x, float y) { this.x = x; this.y = y; this.z = 0f; }

        public float this[int index]
        {
            get
            {
                switch (index)
                {
                    case 0: return x;
                    case 1: return y;
                    case 2: return z;
                    default: throw new IndexOutOfRangeException("Invalid Vector3 index " + index.ToString(CultureInfo.InvariantCulture) + ": 0, 1 or 2 expected");
                }
            }
            set
            {
                switch (index)
                {
                    case 0: x = value; break;
                    case 1: y = value; break;
                    case 2: z = value; break;
                    default: throw new IndexOutOfRangeException("Invalid Vector3 index " + index.ToString(CultureInfo.InvariantCulture) + ": 0, 1 or 2 expected");
                }
            }
        }

        public static Vector3 zero { get { return new Vector3(0f, 0f, 0f); } }
        public static Vector3 one { get { return new Vector3(1f, 1f, 1f); } }
        public static Vector3 forward { get { return new Vector3(0f, 0f, 1f); } }
        public static Vector3 up { get { return new Vector3(0f, 1f, 0f); } }
        public static Vector3 down { get { return new Vector3(0f, -1f, 0f); } }
        public static Vector3 right { get { return new Vector3(1f, 0f, 0f); } }

        public float magnitude { get { return Mathf.Sqrt(x * x + y * y + z * z); } }
        [MethodImpl(MethodImplOptions.AggressiveInlining)] public static float Magnitude(Vector3 v) { return Mathf.Sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
        public float sqrMagnitude { get { return x * x + y * y + z * z; } }
        [MethodImpl(MethodImplOptions.AggressiveInlining)] public static float SqrMagnitude(Vector3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

        public static float Distance(Vector3 a, Vector3 b) { return Mathf.Sqrt(SqrMagnitude(a - b)); }

        [MethodImpl(MethodImplOptions.AggressiveInlining)] public static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static Vector3 Cross(Vector3 a, Vector3 b)
        {
            return new Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
        }

        // A length at or below 1e-05, or not-a-number, gives zero. The length and the division are
        // written out (the same float operations as Magnitude and the division operator): the
        // runtime does not inline a chain of calls this deep.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static Vector3 Normalize(Vector3 v)
        {
            float m = (float)Math.Sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            if (m > 1e-05f)
                return new Vector3(v.x / m, v.y / m, v.z / m);
            return new Vector3(0f, 0f, 0f);
        }

        public void Normalize() { this = Normalize(this); }
        public Vector3 normalized { [MethodImpl(MethodImplOptions.AggressiveInlining)] get { return Normalize(this); } }

        public static Vector3 Lerp(Vector3 a, Vector3 b, float t)
        {
            t = Mathf.Clamp01(t);
            return new Vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
        }

        // A negative step moves away from the target; a not-a-number distance gives not-a-number.
        public static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta)
        {
            Vector3 d = target - current;
            float m = d.magnitude;
            if (m <= maxDistanceDelta || m == 0f)
                return target;
            return current + d / m * maxDistanceDelta;
        }

        public static Vector3 Scale(Vector3 a, Vector3 b) { return new Vector3(a.x * b.x, a.y * b.y, a.z * b.z); }

        public static Vector3 Reflect(Vector3 inDirection, Vector3 inNormal)
        {
            return -2f * Dot(inNormal, inDirection) * inNormal + inDirection;
        }

        public static Vector3 Project(Vector3 vector, Vector3 onNormal)
        {
            float n = Dot(onNormal, onNormal);
            if (n < kMinNormal)
                return zero;
            return onNormal * Dot(vector, onNormal) / n;
        }

        public static Vector3 Min(Vector3 a, Vector3 b)
        {
            return new Vector3(Mathf.Min(a.x, b.x), Mathf.Min(a.y, b.y), Mathf.Min(a.z, b.z));
        }

        public static Vector3 Max(Vector3 a, Vector3 b)
        {
            return new Vector3(Mathf.Max(a.x, b.x), Mathf.Max(a.y, b.y), Mathf.Max(a.z, b.z));
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)] public static Vector3 operator +(Vector3 a, Vector3 b) { return new Vector3(a.x + b.x, a.y + b.y, a.z + b.z); }
        [MethodImpl(MethodImplOptions.AggressiveInlining)] public static Vector3 operator -(Vector3 a, Vector3 b) { return new Vector3(a.x - b.x, a.y - b.y, a.z - b.z); }
        [MethodImpl(MethodImplOptions.AggressiveInlining)] public static Vector3 operator -(Vector3 a) { return new Vector3(-a.x, -a.y, -a.z); }
        [MethodImpl(MethodImplOptions.AggressiveInlining)] public static Vector3 operator *(Vector3 a, float d) { return new Vector3(a.x * d, a.y * d, a.z * d); }
        [MethodImpl(MethodImplOptions.AggressiveInlining)] public static Vector3 operator *(float d, Vector3 a) { return new Vector3(d * a.x, d * a.y, d * a.z); }
        [MethodImpl(MethodImplOptions.AggressiveInlining)] public static Vector3 operator /(Vector3 a, float d) { return new Vector3(a.x / d, a.y / d, a.z / d); }

        // Close enough counts as equal; a not-a-number component makes both tests false.
        public static bool operator ==(Vector3 a, Vector3 b) { return SqrMagnitude(a - b) < kEqualSqrDistance; }
        public static bool operator !=(Vector3 a, Vector3 b) { return SqrMagnitude(a - b) >= kEqualSqrDistance; }

        // Exact per component, unlike ==: not-a-number equals not-a-number, +0 equals -0.
        public override bool Equals(object other)
        {
            if (!(other is Vector3))
                return false;
            Vector3 v = (Vector3)other;
            return x.Equals(v.x) && y.Equals(v.y) && z.Equals(v.z);
        }

        // From the components' bits: +0 and -0 hash apart though they are Equals.
        public override int GetHashCode()
        {
            return BitConverter.SingleToInt32Bits(x) ^ (BitConverter.SingleToInt32Bits(y) << 2)
                ^ (BitConverter.SingleToInt32Bits(z) >> 2);
        }

        public override string ToString()
        {
            return TextFormatting.Format("({0:F1}, {1:F1}, {2:F1})", new object[] { x, y, z });
        }
    }
}
