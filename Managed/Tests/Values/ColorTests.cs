// Color and Color32: the named colours, arithmetic rounded once from double, the two equalities,
// the byte conversion's truncation and clamping, and text in the invariant culture.
using System;
using System.Globalization;
using System.Threading;
using CorvaEngine;
using CorvaTests.MathTests;

namespace CorvaTests.ValueTests
{
    public static class ColorTests
    {
        const float NaN = float.NaN;

        static string Check(string what, Color expected, Color actual)
        {
            return Exact.Check(what, new Vector4(expected.r, expected.g, expected.b, expected.a), new Vector4(actual.r, actual.g, actual.b, actual.a));
        }

        static string Check(string what, Color32 expected, Color32 actual)
        {
            bool same = expected.r == actual.r && expected.g == actual.g && expected.b == actual.b && expected.a == actual.a;
            return same ? null : what + ": expected (" + expected.r + ", " + expected.g + ", " + expected.b + ", " + expected.a
                + "), got (" + actual.r + ", " + actual.g + ", " + actual.b + ", " + actual.a + ")";
        }

        [CorvaTest]
        public static void NamedColours()
        {
            Exact.All(
                Check("red", new Color(1f, 0f, 0f, 1f), Color.red),
                Check("green", new Color(0f, 1f, 0f, 1f), Color.green),
                Check("blue", new Color(0f, 0f, 1f, 1f), Color.blue),
                Check("white", new Color(1f, 1f, 1f, 1f), Color.white),
                Check("black", new Color(0f, 0f, 0f, 1f), Color.black),
                // The floats nearest 235/255 and 4/255, worked from the fractions themselves.
                Check("yellow", new Color(1f, (float)(235.0 / 255.0), (float)(4.0 / 255.0), 1f), Color.yellow),
                Check("cyan", new Color(0f, 1f, 1f, 1f), Color.cyan),
                Check("clear", new Color(0f, 0f, 0f, 0f), Color.clear),
                Check("three channels", new Color(0.25f, 0.5f, 0.75f, 1f), new Color(0.25f, 0.5f, 0.75f)));
        }

        // What the JIT gives for the channel formula done in float, each step rounded.
        static float FloatLerp(float a, float b, float t)
        {
            float d = (float)(b - a);
            float p = (float)(d * t);
            return (float)(a + p);
        }

        static float DoubleLerp(float a, float b, float t) { return (float)(a + ((double)b - a) * t); }

        static float Draw(System.Random random) { return (float)((random.NextDouble() * 2.0 - 1.0) * Math.Pow(10.0, random.Next(-3, 4))); }

        // The inputs that tell the two evaluations apart are found here rather than trusted: the
        // test requires enough of them that a Lerp done in float could not pass.
        [CorvaTest]
        public static void LerpRoundsOnceFromDouble()
        {
            System.Random random = new System.Random(71102);
            int telling = 0;
            for (int i = 0; i < 20000; ++i)
            {
                Color a = new Color(Draw(random), Draw(random), Draw(random), Draw(random));
                Color b = new Color(Draw(random), Draw(random), Draw(random), Draw(random));
                float t = (float)random.NextDouble();
                Color expected = new Color(DoubleLerp(a.r, b.r, t), DoubleLerp(a.g, b.g, t), DoubleLerp(a.b, b.b, t), DoubleLerp(a.a, b.a, t));
                Color inFloat = new Color(FloatLerp(a.r, b.r, t), FloatLerp(a.g, b.g, t), FloatLerp(a.b, b.b, t), FloatLerp(a.a, b.a, t));
                if (Check("", expected, inFloat) == null)
                    continue;
                ++telling;
                string failure = Check("input " + i + " t " + t.ToString("R", CultureInfo.InvariantCulture), expected, Color.Lerp(a, b, t));
                if (failure != null)
                    Assert.Fail(failure);
            }
            Assert.True(telling >= 1000, "only " + telling + " inputs where a float evaluation differs");
        }

        [CorvaTest]
        public static void LerpClampsT()
        {
            Color a = new Color(0.1f, 0.7f, 0.3f, 0.9f), b = new Color(0.6f, 0.2f, 0.8f, 0.35f);
            Exact.All(
                Check("t 2 gives b", b, Color.Lerp(a, b, 2f)),
                Check("t 1 gives b", b, Color.Lerp(a, b, 1f)),
                Check("t -1 gives a", a, Color.Lerp(a, b, -1f)),
                Check("t 0 gives a", a, Color.Lerp(a, b, 0f)),
                Check("t 0.5", new Color(0.375f, 0.5f, 0.5f, 0.625f), Color.Lerp(new Color(0.125f, 0.75f, 0.25f, 0.5f), new Color(0.625f, 0.25f, 0.75f, 0.75f), 0.5f)));
        }

        [CorvaTest]
        public static void Arithmetic()
        {
            Color a = new Color(0.5f, 2f, -1f, 0.25f), b = new Color(0.75f, 0.5f, 3f, 1f);
            Exact.All(
                Check("sum, unclamped", new Color(1.25f, 2.5f, 2f, 1.25f), a + b),
                Check("channel product", new Color(0.375f, 1f, -3f, 0.25f), a * b),
                Check("times a scalar, alpha too", new Color(1f, 4f, -2f, 0.5f), a * 2f),
                Check("scalar first", new Color(1f, 4f, -2f, 0.5f), 2f * a),
                Exact.Check("as a vector", new Vector4(0.5f, 2f, -1f, 0.25f), (Vector4)a));
        }

        static string Equality(string what, Color a, Color b, bool equal, bool equals)
        {
            bool e = a == b, ne = a != b, eq = ((object)a).Equals((object)b);
            if (e == equal && ne == !equal && eq == equals)
                return null;
            return what + ": expected == " + equal + ", != " + !equal + ", Equals " + equals + "; got " + e + ", " + ne + ", " + eq;
        }

        [CorvaTest]
        public static void EqualityTable()
        {
            Color c = new Color(0.2f, 0.4f, 0.6f, 0.8f);
            Color nan = new Color(NaN, 0.4f, 0.6f, 0.8f), nanCopy = nan;
            Exact.All(
                Equality("same", c, new Color(0.2f, 0.4f, 0.6f, 0.8f), true, true),
                Equality("1e-6 apart in green", c, new Color(0.2f, 0.4f + 1e-6f, 0.6f, 0.8f), true, false),
                Equality("0.01 apart in alpha", c, new Color(0.2f, 0.4f, 0.6f, 0.81f), false, false),
                Equality("-0 against +0", new Color(-0f, 0f, 0f, 0f), Color.clear, true, true),
                Exact.Check("NaN channel: ==", false, nan == nanCopy),
                Exact.Check("NaN channel: Equals itself", true, ((object)nan).Equals(nanCopy)),
                Exact.Check("Equals a boxed Vector4", false, ((object)c).Equals((Vector4)c)),
                Exact.Check("Equals null", false, c.Equals(null)));
        }

        // Each channel clamped, times 255 and truncated: only 1 gives 255, below 1/255 gives 0.
        [CorvaTest]
        public static void ToBytes()
        {
            float justBelowOne255th = (float)(1.0 / 255.0) * 0.999f;
            Exact.All(
                Check("(1, 0.5, 0.999, 0)", new Color32(255, 127, 254, 0), new Color(1f, 0.5f, 0.999f, 0f)),
                Check("(2, -1, 1, 1)", new Color32(255, 0, 255, 255), new Color(2f, -1f, 1f, 1f)),
                Check("1/255, just below it, -0, the float below 1", new Color32(1, 0, 0, 254),
                    new Color((float)(1.0 / 255.0), justBelowOne255th, -0f, 0.99999994f)),
                Check("NaN channels give 0", new Color32(0, 200, 0, 0),
                    new Color(NaN, 200.5f / 255f, BitConverter.Int32BitsToSingle(unchecked((int)0xFFC00001u)), BitConverter.Int32BitsToSingle(0x7F800001))),
                Check("infinities clamp", new Color32(255, 0, 0, 255), new Color(float.PositiveInfinity, float.NegativeInfinity, float.Epsilon, 1f)));
        }

        [CorvaTest]
        public static void TextIsInvariant()
        {
            Exact.InCommaCulture(() =>
            {
                Exact.All(
                    Exact.Check("Color", "Color(r 0.500, g 0.250, b 1.000, a 0.125)", new Color(0.5f, 0.25f, 1f, 0.125f).ToString()),
                    Exact.Check("Color32", "Color32(r 255, g 127, b 0, a 9)", new Color32(255, 127, 0, 9).ToString()));
            });
        }
    }
}
