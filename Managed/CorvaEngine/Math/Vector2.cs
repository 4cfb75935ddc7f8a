// Two floats, 8 bytes with no gap, laid out as native code's Vector2f: native code reads and
// writes managed values in place.
using System;

namespace CorvaEngine
{
    public struct Vector2
    {
        // Squared distance below which == takes two points as the same, about 1e-05 apart.
        const float kEqualSqrDistance = 9.99999944e-11f;

        public float x;
        public float y;

        public Vector2(float x, float y) { this.x = x; this.y = y; }

        public static Vector2 zero { get { return new Vector2(0f, 0f); } }

        public float magnitude { get { return Mathf.Sqrt(x * x + y * y); } }
        public float sqrMagnitude { get { return x * x + y * y; } }
        public static float SqrMagnitude(Vector2 a) { return a.x * a.x + a.y * a.y; }

        public static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

        // A length at or below 1e-05, or not-a-number, gives zero.
        public void Normalize()
        {
            float m = magnitude;
            if (m > 1e-05f)
                this = this / m;
            else
                this = zero;
        }

        public Vector2 normalized
        {
            get
            {
                Vector2 copy = this;
                copy.Normalize();
                return copy;
            }
        }

        public static Vector2 Min(Vector2 a, Vector2 b) { return new Vector2(Mathf.Min(a.x, b.x), Mathf.Min(a.y, b.y)); }
        public static Vector2 Max(Vector2 a, Vector2 b) { return new Vector2(Mathf.Max(a.x, b.x), Mathf.Max(a.y, b.y)); }

        public static Vector2 operator +(Vector2 a, Vector2 b) { return new Vector2(a.x + b.x, a.y + b.y); }
        public static Vector2 operator -(Vector2 a, Vector2 b) { return new Vector2(a.x - b.x, a.y - b.y); }
        public static Vector2 operator -(Vector2 a) { return new Vector2(-a.x, -a.y); }
        public static Vector2 operator *(Vector2 a, float d) { return new Vector2(a.x * d, a.y * d); }
        public static Vector2 operator *(float d, Vector2 a) { return new Vector2(d * a.x, d * a.y); }
        public static Vector2 operator /(Vector2 a, float d) { return new Vector2(a.x / d, a.y / d); }

        // Close enough counts as equal; a not-a-number component makes both tests false.
        public static bool operator ==(Vector2 a, Vector2 b) { return SqrMagnitude(a - b) < kEqualSqrDistance; }
        public static bool operator !=(Vector2 a, Vector2 b) { return SqrMagnitude(a - b) >= kEqualSqrDistance; }

        public static implicit operator Vector2(Vector3 v) { return new Vector2(v.x, v.y); }
        public static implicit operator Vector3(Vector2 v) { return new Vector3(v.x, v.y, 0f); }

        // Exact per component, unlike ==: not-a-number equals not-a-number, +0 equals -0.
        public override bool Equals(object other)
        {
            if (!(other is Vector2))
                return false;
            Vector2 v = (Vector2)other;
            return x.Equals(v.x) && y.Equals(v.y);
        }

        // From the components' bits: +0 and -0 hash apart though they are Equals.
        public override int GetHashCode()
        {
            return BitConverter.SingleToInt32Bits(x) ^ (BitConverter.SingleToInt32Bits(y) << 2);
        }

        public override string ToString()
        {
            return TextFormatting.Format("({0:F1}, {1:F1})", new object[] { x, y });
        }
    }
}
