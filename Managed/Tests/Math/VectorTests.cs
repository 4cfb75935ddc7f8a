// Vector2, Vector3 and Vector4: equality with and without tolerance, hashes from the components'
// bits, the formulas' edge cases as tables, text in the invariant culture, and no allocation.
using System;
using System.Globalization;
using System.Threading;
using CorvaEngine;

namespace CorvaTests.MathTests
{
    public static class VectorTests
    {
        const float NaN = float.NaN;

        static string Equality(string what, bool equal, bool notEqual, bool equals, bool actualEqual, bool actualNotEqual, bool actualEquals)
        {
            if (equal == actualEqual && notEqual == actualNotEqual && equals == actualEquals)
                return null;
            return what + ": expected ==, !=, Equals " + equal + " " + notEqual + " " + equals
                + ", got " + actualEqual + " " + actualNotEqual + " " + actualEquals;
        }

        static string Row(string what, Vector3 a, Vector3 b, bool equal, bool notEqual, bool equals)
        {
            return Equality(what, equal, notEqual, equals, a == b, a != b, ((object)a).Equals((object)b));
        }

        static string Row(string what, Vector2 a, Vector2 b, bool equal, bool notEqual, bool equals)
        {
            return Equality(what, equal, notEqual, equals, a == b, a != b, ((object)a).Equals((object)b));
        }

        static string Row(string what, Vector4 a, Vector4 b, bool equal, bool notEqual, bool equals)
        {
            return Equality(what, equal, notEqual, equals, a == b, a != b, ((object)a).Equals((object)b));
        }

        // 3.000009 lies 38 ulp (9.06e-06) from 3, 3.00001 42 ulp (1.0014e-05): squared, either side
        // of 9.99999944e-11. At 4 the ulp doubles: 19 and 21 of them.
        [CorvaTest]
        public static void EqualityTable()
        {
            Vector3 nan = new Vector3(NaN, 0f, 0f);
            Exact.All(
                Row("(1, 2, 3) vs (1, 2, 3.000009)", new Vector3(1f, 2f, 3f), new Vector3(1f, 2f, 3.000009f), true, false, false),
                Row("(1, 2, 3) vs (1, 2, 3.00001)", new Vector3(1f, 2f, 3f), new Vector3(1f, 2f, 3.00001f), false, true, false),
                Row("(0, 0, 0) vs (1e-06, 0, 0)", new Vector3(0f, 0f, 0f), new Vector3(1e-06f, 0f, 0f), true, false, false),
                Row("(0, 0, 0) vs (-0, 0, 0)", new Vector3(0f, 0f, 0f), new Vector3(-0f, 0f, 0f), true, false, true),
                Row("(NaN, 0, 0) vs itself", nan, nan, false, false, true),
                Row("(NaN, 0, 0) vs (0, 0, 0)", nan, new Vector3(0f, 0f, 0f), false, false, false),
                Row("(1, 2, 3) vs (1, 2, 3)", new Vector3(1f, 2f, 3f), new Vector3(1f, 2f, 3f), true, false, true),
                Row("Vector2 (1, 2) vs (1, 2.000009)", new Vector2(1f, 2f), new Vector2(1f, 2.000009f), true, false, false),
                Row("Vector2 (1, 2) vs (1, 2.00001)", new Vector2(1f, 2f), new Vector2(1f, 2.00001f), false, true, false),
                Row("Vector2 (NaN, 0) vs itself", new Vector2(NaN, 0f), new Vector2(NaN, 0f), false, false, true),
                Row("Vector4 (1, 2, 3, 4) vs (1, 2, 3, 4.000009)", new Vector4(1f, 2f, 3f, 4f), new Vector4(1f, 2f, 3f, 4.000009f), true, false, false),
                Row("Vector4 (1, 2, 3, 4) vs (1, 2, 3, 4.00001)", new Vector4(1f, 2f, 3f, 4f), new Vector4(1f, 2f, 3f, 4.00001f), false, true, false),
                Row("Vector4 (0, 0, 0, NaN) vs itself", new Vector4(0f, 0f, 0f, NaN), new Vector4(0f, 0f, 0f, NaN), false, false, true),
                Exact.Check("Vector3 Equals a Vector4", false, ((object)new Vector3(1f, 2f, 3f)).Equals(new Vector4(1f, 2f, 3f, 0f))),
                Exact.Check("Vector3 Equals null", false, new Vector3(1f, 2f, 3f).Equals(null)));
        }

        // The float bits: 1 is 0x3F800000, 2 0x40000000, 3 0x40400000, 0.5 0x3F000000, -1 0xBF800000.
        [CorvaTest]
        public static void HashCodesComeFromTheComponentBits()
        {
            Exact.All(
                // 0x3F800000 ^ (0x3F000000 << 2 = 0xFC000000)
                Exact.Check("Vector2 (1, 0.5)", unchecked((int)0xC3800000u), new Vector2(1f, 0.5f).GetHashCode()),
                // 0x3F800000 ^ (0x40000000 << 2 = 0) ^ (0x40400000 >> 2 = 0x10100000)
                Exact.Check("Vector3 (1, 2, 3)", 0x2F900000, new Vector3(1f, 2f, 3f).GetHashCode()),
                Exact.Check("Vector3 (0, 0, 0)", 0, new Vector3(0f, 0f, 0f).GetHashCode()),
                Exact.Check("Vector3 (-0, 0, 0)", int.MinValue, new Vector3(-0f, 0f, 0f).GetHashCode()),
                // (1, 2, 3)'s 0x2F900000 ^ (0xBF800000 >> 1, arithmetic, = 0xDFC00000)
                Exact.Check("Vector4 (1, 2, 3, -1)", unchecked((int)0xF0500000u), new Vector4(1f, 2f, 3f, -1f).GetHashCode()));
        }

        [CorvaTest]
        public static void Vector3Formulas()
        {
            Vector3 a = new Vector3(1f, 2f, 3f), b = new Vector3(4f, 5f, 6f);
            Vector3 origin = new Vector3(0f, 0f, 0f), ten = new Vector3(10f, 0f, 0f);
            Vector3 plain = new Vector3(1f, 2f, 3f);
            plain.Normalize();
            Exact.All(
                Exact.Check("short constructor", new Vector3(1f, 2f, 0f), new Vector3(1f, 2f)),
                Exact.Check("Normalize (1e-06, 0, 0)", origin, Vector3.Normalize(new Vector3(1e-06f, 0f, 0f))),
                Exact.Check("Normalize (2e-05, 0, 0)", new Vector3(1f, 0f, 0f), Vector3.Normalize(new Vector3(2e-05f, 0f, 0f))),
                Exact.Check("Normalize (NaN, 0, 0)", origin, Vector3.Normalize(new Vector3(NaN, 0f, 0f))),
                Exact.Check("Normalize (0, 3, 4)", new Vector3(0f, 0.6f, 0.8f), new Vector3(0f, 3f, 4f).normalized),
                Exact.Check("instance Normalize", Vector3.Normalize(a), plain),
                Exact.Check("MoveTowards(a, a, 1)", a, Vector3.MoveTowards(a, a, 1f)),
                Exact.Check("MoveTowards by 3", new Vector3(3f, 0f, 0f), Vector3.MoveTowards(origin, ten, 3f)),
                Exact.Check("MoveTowards by -3", new Vector3(-3f, 0f, 0f), Vector3.MoveTowards(origin, ten, -3f)),
                Exact.Check("MoveTowards by 20", ten, Vector3.MoveTowards(origin, ten, 20f)),
                Exact.Check("Project on zero", origin, Vector3.Project(a, origin)),
                Exact.Check("Project on (0, 2, 0)", new Vector3(0f, 2f, 0f), Vector3.Project(a, new Vector3(0f, 2f, 0f))),
                Exact.Check("Lerp 1.5", Vector3.Lerp(a, b, 1f), Vector3.Lerp(a, b, 1.5f)),
                Exact.Check("Lerp 1", b, Vector3.Lerp(a, b, 1f)),
                Exact.Check("Lerp -1", a, Vector3.Lerp(a, b, -1f)),
                Exact.Check("Lerp 0.5", new Vector3(2.5f, 3.5f, 4.5f), Vector3.Lerp(a, b, 0.5f)),
                Exact.Check("Min with NaN", origin, Vector3.Min(new Vector3(NaN, 1f, 1f), origin)),
                Exact.Check("Max", b, Vector3.Max(a, b)),
                Exact.Check("Cross x y", new Vector3(0f, 0f, 1f), Vector3.Cross(new Vector3(1f, 0f, 0f), new Vector3(0f, 1f, 0f))),
                Exact.Check("Cross a b", new Vector3(-3f, 6f, -3f), Vector3.Cross(a, b)),
                Exact.Check("Reflect", new Vector3(1f, 1f, 0f), Vector3.Reflect(new Vector3(1f, -1f, 0f), new Vector3(0f, 1f, 0f))),
                Exact.Check("Dot", 32f, Vector3.Dot(a, b)),
                Exact.Check("Distance", 5f, Vector3.Distance(origin, new Vector3(3f, 4f, 0f))),
                Exact.Check("Magnitude", 13f, Vector3.Magnitude(new Vector3(3f, 4f, 12f))),
                Exact.Check("magnitude", 13f, new Vector3(3f, 4f, 12f).magnitude),
                Exact.Check("sqrMagnitude", 14f, a.sqrMagnitude),
                Exact.Check("SqrMagnitude", 14f, Vector3.SqrMagnitude(a)),
                Exact.Check("Scale", new Vector3(4f, 10f, 18f), Vector3.Scale(a, b)),
                Exact.Check("a + b", new Vector3(5f, 7f, 9f), a + b),
                Exact.Check("a - b", new Vector3(-3f, -3f, -3f), a - b),
                Exact.Check("-a", new Vector3(-1f, -2f, -3f), -a),
                Exact.Check("a * 2", new Vector3(2f, 4f, 6f), a * 2f),
                Exact.Check("2 * a", new Vector3(2f, 4f, 6f), 2f * a),
                Exact.Check("a / 2", new Vector3(0.5f, 1f, 1.5f), a / 2f),
                Exact.Check("a / 0", new Vector3(float.PositiveInfinity, float.PositiveInfinity, float.PositiveInfinity), a / 0f),
                Exact.Check("zero", origin, Vector3.zero),
                Exact.Check("one", new Vector3(1f, 1f, 1f), Vector3.one),
                Exact.Check("forward", new Vector3(0f, 0f, 1f), Vector3.forward),
                Exact.Check("up", new Vector3(0f, 1f, 0f), Vector3.up),
                Exact.Check("down", new Vector3(0f, -1f, 0f), Vector3.down),
                Exact.Check("right", new Vector3(1f, 0f, 0f), Vector3.right));
        }

        [CorvaTest]
        public static void Vector3Indexer()
        {
            Vector3 v = new Vector3(1f, 2f, 3f);
            v[1] = 7f;
            Exact.All(Exact.Check("[0]", 1f, v[0]), Exact.Check("[1] after writing 7", 7f, v.y), Exact.Check("[2]", 3f, v[2]));
            foreach (int index in new[] { -1, 3, int.MinValue })
            {
                Assert.Throws<IndexOutOfRangeException>(() => { float f = v[index]; }, "reading " + index);
                Assert.Throws<IndexOutOfRangeException>(() => { v[index] = 0f; }, "writing " + index);
            }
        }

        [CorvaTest]
        public static void Vector2AndVector4Formulas()
        {
            Vector2 p = new Vector2(3f, 4f), q = new Vector2(1f, -2f);
            Vector2 normalised = p;
            normalised.Normalize();
            Vector2 tiny = new Vector2(1e-06f, 0f);
            tiny.Normalize();
            Vector2 fromVector3 = new Vector3(1f, 2f, 3f);
            Vector3 fromVector2 = new Vector2(1f, 2f);
            Vector3 fromVector4 = new Vector4(1f, 2f, 3f, 4f);
            Vector4 fromVector3To4 = new Vector3(1f, 2f, 3f);
            Vector4 r = new Vector4(1f, 2f, 3f, 4f);
            Exact.All(
                Exact.Check("magnitude", 5f, p.magnitude),
                Exact.Check("sqrMagnitude", 25f, p.sqrMagnitude),
                Exact.Check("SqrMagnitude", 25f, Vector2.SqrMagnitude(p)),
                Exact.Check("Normalize", new Vector2(0.6f, 0.8f), normalised),
                Exact.Check("normalized leaves the vector", new Vector2(3f, 4f), p),
                Exact.Check("normalized", new Vector2(0.6f, 0.8f), p.normalized),
                Exact.Check("Normalize (1e-06, 0)", new Vector2(0f, 0f), tiny),
                Exact.Check("Dot", -5f, Vector2.Dot(p, q)),
                Exact.Check("Min", new Vector2(1f, -2f), Vector2.Min(p, q)),
                Exact.Check("Max", new Vector2(3f, 4f), Vector2.Max(p, q)),
                Exact.Check("Min with NaN", new Vector2(1f, -2f), Vector2.Min(new Vector2(NaN, NaN), q)),
                Exact.Check("zero", new Vector2(0f, 0f), Vector2.zero),
                Exact.Check("p + q", new Vector2(4f, 2f), p + q),
                Exact.Check("p - q", new Vector2(2f, 6f), p - q),
                Exact.Check("-p", new Vector2(-3f, -4f), -p),
                Exact.Check("p * 2", new Vector2(6f, 8f), p * 2f),
                Exact.Check("2 * p", new Vector2(6f, 8f), 2f * p),
                Exact.Check("p / 2", new Vector2(1.5f, 2f), p / 2f),
                Exact.Check("from Vector3", new Vector2(1f, 2f), fromVector3),
                Exact.Check("Vector2 to Vector3", new Vector3(1f, 2f, 0f), fromVector2),
                Exact.Check("Vector4 to Vector3", new Vector3(1f, 2f, 3f), fromVector4),
                Exact.Check("Vector3 to Vector4", new Vector4(1f, 2f, 3f, 0f), fromVector3To4),
                Exact.Check("Vector4 short constructor", new Vector4(1f, 2f, 0f, 0f), new Vector4(1f, 2f)),
                Exact.Check("Vector4 Dot", 30f, Vector4.Dot(r, r)),
                Exact.Check("Vector4 SqrMagnitude", 30f, Vector4.SqrMagnitude(r)),
                Exact.Check("Vector4 r - r * 2", new Vector4(-1f, -2f, -3f, -4f), r - r * 2f));
        }

        // The text is the same whatever the thread's culture: '.' as the decimal mark under de-DE.
        [CorvaTest]
        public static void TextUsesTheInvariantCulture()
        {
            Exact.InCommaCulture(() =>
            {
                Exact.All(
                    Exact.Check("Vector2", "(1.5, -2.0)", new Vector2(1.5f, -2f).ToString()),
                    Exact.Check("Vector3", "(1.5, -2.0, 1234.5)", new Vector3(1.5f, -2f, 1234.5f).ToString()),
                    Exact.Check("Vector4", "(1.5, -2.0, 1234.5, 0.0)", new Vector4(1.5f, -2f, 1234.5f, 0f).ToString()));
            });
        }

        // Every member but the text runs on the stack.
        [CorvaTest]
        public static void OperationsAllocateNothing()
        {
            Vector3 a = new Vector3(1f, 2f, 3f), b = new Vector3(0.5f, -1f, 2f), sum = Vector3.zero;
            Vector2 p = new Vector2(1f, 2f), total = Vector2.zero;
            Vector4 r = new Vector4(1f, 2f, 3f, 4f);
            float scalar = 0f;
            int equal = 0;
            // Once first, so that nothing the JIT does counts.
            for (int pass = 0; pass < 2; ++pass)
            {
                long before = GC.GetAllocatedBytesForCurrentThread();
                for (int i = 0; i < 1000000; ++i)
                {
                    sum = sum + Vector3.Cross(a, b) * 0.001f - Vector3.Normalize(b) / 3f;
                    scalar += Vector3.Dot(a, sum) + Mathf.Clamp01(scalar) + Vector4.SqrMagnitude(r - r * 0.5f);
                    total = total + p.normalized;
                    if (sum == a || a[i % 3] > 5f)
                        ++equal;
                    scalar = Mathf.Repeat(scalar, 100f);
                }
                long allocated = GC.GetAllocatedBytesForCurrentThread() - before;
                if (pass == 1)
                    Assert.Equal(0L, allocated, "bytes allocated over 10^6 operations (" + scalar + ", " + equal + ", " + total.x + ")");
            }
        }
    }
}
