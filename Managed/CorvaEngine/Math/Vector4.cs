// Four floats, 16 bytes with no gap, laid out as native code's Vector4f: native code reads and
// writes managed values in place.
using System;

namespace CorvaEngine
{
    public struct Vector4
    {
        // Squared distance below which == takes two points as the same, about 1e-05 apart.
        const float kEqualSqrDistance = 9.99999944e-11f;

        public float x;
        public float y;
        public float z;
        public float w;

        public Vector4(float x, float y, float z, float w) { this.x = x; this.y = y; this.z = z; this.w = w; }
        public Vector4(float x, float y) { this.x = x; this.y = y; this.z = 0f; this.w = 0f; }

        public static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
        public static float SqrMagnitude(Vector4 a) { return Dot(a, a); }

        public static Vector4 operator -(Vector4 a, Vector4 b) { return new Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
        public static Vector4 operator *(Vector4 a, float d) { return new Vector4(a.x * d, a.y * d, a.z * d, a.w * d); }

        // Close enough counts as equal; a not-a-number component makes both tests false.
        public static bool operator ==(Vector4 a, Vector4 b) { return SqrMagnitude(a - b) < kEqualSqrDistance; }
        public static bool operator !=(Vector4 a, Vector4 b) { return SqrMagnitude(a - b) >= kEqualSqrDistance; }

        public static implicit operator Vector4(Vector3 v) { return new Vector4(v.x, v.y, v.z, 0f); }
        public static implicit operator Vector3(Vector4 v) { return new Vector3(v.x, v.y, v.z); }

        // Exact per component, unlike ==: not-a-number equals not-a-number, +0 equals -0.
        public override bool Equals(object other)
        {
            if (!(other is Vector4))
                return false;
            Vector4 v = (Vector4)other;
            return x.Equals(v.x) && y.Equals(v.y) && z.Equals(v.z) && w.Equals(v.w);
        }

        // From the components' bits: +0 and -0 hash apart though they are Equals.
        public override int GetHashCode()
        {
            return BitConverter.SingleToInt32Bits(x) ^ (BitConverter.SingleToInt32Bits(y) << 2)
                ^ (BitConverter.SingleToInt32Bits(z) >> 2) ^ (BitConverter.SingleToInt32Bits(w) >> 1);
        }

        public override string ToString()
        {
            return TextFormatting.Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", new object[] { x, y, z, w });
        }
    }
}
