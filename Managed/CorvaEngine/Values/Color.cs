// A colour as four float channels, 16 bytes with no gap in the order r, g, b, a: native code reads
// and writes it in place as its ColorRGBAf. Arithmetic is done in double and each channel rounded
// to float once, so results do not depend on how the JIT keeps intermediate floats.
namespace CorvaEngine
{
    public struct Color
    {
        public float r;
        public float g;
        public float b;
        public float a;

        public Color(float r, float g, float b, float a) { this.r = r; this.g = g; this.b = b; this.a = a; }
        public Color(float r, float g, float b) { this.r = r; this.g = g; this.b = b; this.a = 1f; }

        public static Color red { get { return new Color(1f, 0f, 0f, 1f); } }
        public static Color green { get { return new Color(0f, 1f, 0f, 1f); } }
        public static Color blue { get { return new Color(0f, 0f, 1f, 1f); } }
        public static Color white { get { return new Color(1f, 1f, 1f, 1f); } }
        public static Color black { get { return new Color(0f, 0f, 0f, 1f); } }
        // Green and blue are the floats nearest 235/255 and 4/255.
        public static Color yellow { get { return new Color(1f, 0.921568632f, 0.0156862754f, 1f); } }
        public static Color cyan { get { return new Color(0f, 1f, 1f, 1f); } }
        public static Color clear { get { return new Color(0f, 0f, 0f, 0f); } }

        static float Lerp(float from, float to, double t) { return (float)(from + ((double)to - from) * t); }

        public static Color Lerp(Color a, Color b, float t)
        {
            double u = Mathf.Clamp01(t);
            return new Color(Lerp(a.r, b.r, u), Lerp(a.g, b.g, u), Lerp(a.b, b.b, u), Lerp(a.a, b.a, u));
        }

        // No clamping: sums and products may leave [0, 1].
        public static Color operator +(Color a, Color b)
        {
            return new Color((float)((double)a.r + b.r), (float)((double)a.g + b.g), (float)((double)a.b + b.b), (float)((double)a.a + b.a));
        }

        public static Color operator *(Color a, Color b)
        {
            return new Color((float)((double)a.r * b.r), (float)((double)a.g * b.g), (float)((double)a.b * b.b), (float)((double)a.a * b.a));
        }

        public static Color operator *(Color a, float s)
        {
            return new Color((float)((double)a.r * s), (float)((double)a.g * s), (float)((double)a.b * s), (float)((double)a.a * s));
        }

        public static Color operator *(float s, Color a) { return a * s; }

        // Close enough counts as equal, as for the vectors.
        public static bool operator ==(Color lhs, Color rhs) { return (Vector4)lhs == (Vector4)rhs; }
        public static bool operator !=(Color lhs, Color rhs) { return (Vector4)lhs != (Vector4)rhs; }

        public static implicit operator Vector4(Color c) { return new Vector4(c.r, c.g, c.b, c.a); }

        // Exact per channel, unlike ==: not-a-number equals not-a-number, +0 equals -0.
        public override bool Equals(object other)
        {
            if (!(other is Color))
                return false;
            Color c = (Color)other;
            return r.Equals(c.r) && g.Equals(c.g) && b.Equals(c.b) && a.Equals(c.a);
        }

        // The vector hash of the channels as Equals sees them, so that equal colours hash alike.
        public override int GetHashCode()
        {
            return new Vector4(HashKey.Of(r), HashKey.Of(g), HashKey.Of(b), HashKey.Of(a)).GetHashCode();
        }

        public override string ToString()
        {
            return TextFormatting.Format("Color(r {0:F3}, g {1:F3}, b {2:F3}, a {3:F3})", new object[] { r, g, b, a });
        }
    }
}
