// Quaternion: the product and the rotation of points worked by hand, the signed inequality against
// the exact Equals, the angle and the step towards a rotation, the native builders' degenerate
// inputs, the degree conversions, hashes from the bits, invariant text and no allocation.
using System;
using System.Globalization;
using System.Threading;
using CorvaEngine;

namespace CorvaTests.MathTests
{
    public static class QuaternionTests
    {
        const float NaN = float.NaN;
        // sin 45° and cos 45° as floats.
        const float kHalfRoot2 = 0.70710677f;
        // What the sines and cosines of the native builders may miss by.
        const double kTrig = 1e-6;

        static readonly Quaternion I = new Quaternion(1f, 0f, 0f, 0f);
        static readonly Quaternion J = new Quaternion(0f, 1f, 0f, 0f);
        static readonly Quaternion K = new Quaternion(0f, 0f, 1f, 0f);

        static string Inequality(string what, Quaternion a, Quaternion b, bool notEqual, bool equals)
        {
            bool actualNotEqual = a != b, actualEquals = ((object)a).Equals((object)b);
            if (actualNotEqual == notEqual && actualEquals == equals)
                return null;
            return what + ": expected !=, Equals " + notEqual + " " + equals + ", got " + actualNotEqual + " " + actualEquals;
        }

        // The basis units multiply as i·j = k, j·i = -k, i·i = -1; (4 + i + 2j + 3k)(8 + 5i + 6j + 7k)
        // has scalar 32 - (5 + 12 + 21) = -6 and vector 4(5, 6, 7) + 8(1, 2, 3) + (1, 2, 3) × (5, 6, 7).
        [CorvaTest]
        public static void ProductTable()
        {
            Quaternion q = new Quaternion(0.25f, -0.5f, 2f, 3f);
            Exact.All(
                Exact.Check("i j", K, I * J),
                Exact.Check("j i", new Quaternion(0f, 0f, -1f, 0f), J * I),
                Exact.Check("j k", I, J * K),
                Exact.Check("k i", J, K * I),
                Exact.Check("i i", new Quaternion(0f, 0f, 0f, -1f), I * I),
                Exact.Check("(1, 2, 3, 4)(5, 6, 7, 8)", new Quaternion(24f, 48f, 48f, -6f), new Quaternion(1f, 2f, 3f, 4f) * new Quaternion(5f, 6f, 7f, 8f)),
                Exact.Check("(5, 6, 7, 8)(1, 2, 3, 4)", new Quaternion(32f, 32f, 56f, -6f), new Quaternion(5f, 6f, 7f, 8f) * new Quaternion(1f, 2f, 3f, 4f)),
                Exact.Check("identity q", q, Quaternion.identity * q),
                Exact.Check("q identity", q, q * Quaternion.identity),
                Exact.Check("identity", new Quaternion(0f, 0f, 0f, 1f), Quaternion.identity));
        }

        // The 180° turn about x, i, keeps x and negates y and z. The non-unit (1, 1, 0, 0) has
        // xx = yy = xy = 2 and nothing else: rows (-1, 2, 0), (2, -1, 0), (0, 0, -3).
        [CorvaTest]
        public static void RotationOfPointsTable()
        {
            Vector3 p = new Vector3(1f, 2f, 3f);
            Quaternion quarterZ = new Quaternion(0f, 0f, kHalfRoot2, kHalfRoot2);
            Quaternion quarterX = Quaternion.AngleAxis(90f, Vector3.right), quarterY = Quaternion.AngleAxis(90f, Vector3.up);
            Vector3 forward = Vector3.forward;
            string[] identities = new string[4];
            Vector3[] points = { p, new Vector3(-1e30f, 7.5f, 1e-30f), new Vector3(0.1f, 0.2f, 0.3f), new Vector3(-4f, 0.5f, 9f) };
            for (int i = 0; i < points.Length; ++i)
                identities[i] = Exact.Check("identity (" + points[i].x + ", " + points[i].y + ", " + points[i].z + ")", points[i], Quaternion.identity * points[i]);
            Exact.All(identities);
            Exact.All(
                Exact.Check("i (1, 2, 3)", new Vector3(1f, -2f, -3f), I * p),
                Exact.Check("(1, 1, 0, 0) (1, 2, 3)", new Vector3(3f, 0f, -9f), new Quaternion(1f, 1f, 0f, 0f) * p),
                Exact.Check("(0, 0, 0, 2) keeps the point", p, new Quaternion(0f, 0f, 0f, 2f) * p),
                Close.Check("90° about z (1, 0, 0)", new Vector3(0f, 1f, 0f), quarterZ * Vector3.right, kTrig),
                Close.Check("90° about z (1, 2, 3)", new Vector3(-2f, 1f, 3f), quarterZ * p, 4 * kTrig),
                // rhs first: y takes forward to right, which x keeps; x takes forward to down, which y keeps.
                Close.Check("(x y) forward", new Vector3(1f, 0f, 0f), (quarterX * quarterY) * forward, 2 * kTrig),
                Close.Check("(y x) forward", new Vector3(0f, -1f, 0f), (quarterY * quarterX) * forward, 2 * kTrig),
                Close.Check("x (y forward)", new Vector3(1f, 0f, 0f), quarterX * (quarterY * forward), 2 * kTrig));
        }

        // 0.999999 rounds to the float 1 - 17·2^-24, which still counts as unequal; the next float
        // up, 1 - 16·2^-24, and a dot product of 0.9999995 lie above it.
        [CorvaTest]
        public static void InequalityIsSignedAndTolerantEqualsIsExact()
        {
            Quaternion i = Quaternion.identity, minusI = new Quaternion(0f, 0f, 0f, -1f);
            Quaternion nan = new Quaternion(NaN, 0f, 0f, 1f);
            Quaternion nearly = new Quaternion(0f, 0f, 0f, 0.9999995f), apart = new Quaternion(0f, 0f, 0f, 0.999998f);
            Exact.All(
                Inequality("i vs i", i, i, false, true),
                Inequality("i vs -i", i, minusI, true, false),
                Inequality("i vs dot 0.9999995", i, nearly, false, false),
                Inequality("i vs dot 0.999998", i, apart, true, false),
                Inequality("i vs dot 1 - 17 2^-24", i, new Quaternion(0f, 0f, 0f, 1f - 17f / 16777216f), true, false),
                Inequality("i vs dot 1 - 16 2^-24", i, new Quaternion(0f, 0f, 0f, 1f - 16f / 16777216f), false, false),
                Inequality("i vs (-0, 0, 0, 1)", i, new Quaternion(-0f, 0f, 0f, 1f), false, true),
                Inequality("NaN vs itself", nan, nan, false, true),
                Inequality("NaN vs i", nan, i, false, false),
                Inequality("i vs NaN", i, nan, false, false),
                Inequality("NaN vs -i", nan, minusI, false, false),
                Exact.Check("== of i and dot 0.9999995", true, i == nearly),
                Exact.Check("== of NaN and a copy", false, nan == new Quaternion(NaN, 0f, 0f, 1f)),
                Exact.Check("Equals a Vector4", false, ((object)i).Equals(new Vector4(0f, 0f, 0f, 1f))),
                Exact.Check("Equals null", false, i.Equals(null)),
                Exact.Check("Dot", 70f, Quaternion.Dot(new Quaternion(1f, 2f, 3f, 4f), new Quaternion(5f, 6f, 7f, 8f))));
        }

        [CorvaTest]
        public static void AngleAndRotateTowards()
        {
            Quaternion i = Quaternion.identity, minusI = new Quaternion(0f, 0f, 0f, -1f);
            Quaternion quarter = Quaternion.AngleAxis(90f, Vector3.up);
            Quaternion longer = new Quaternion(0f, 0f, 0f, 2f);
            Exact.All(
                Exact.Check("Angle(i, i)", 0f, Quaternion.Angle(i, i)),
                Exact.Check("Angle(i, -i)", 0f, Quaternion.Angle(i, minusI)),
                Exact.Check("Angle(i, (0, 0, 0, 2)) with the dot limited to 1", 0f, Quaternion.Angle(i, longer)),
                Close.Check("Angle(i, 90° about y)", 90.0, Quaternion.Angle(i, quarter), 1e-4),
                Close.Check("Angle(90° about y, i)", 90.0, Quaternion.Angle(quarter, i), 1e-4),
                Close.Check("Angle(i, 180° about x)", 180.0, Quaternion.Angle(i, I), 1e-4),
                // Min(NaN, 1) is 1: a not-a-number dot product reads as no angle at all.
                Exact.Check("Angle with NaN", 0f, Quaternion.Angle(i, new Quaternion(NaN, 0f, 0f, 1f))),
                // At angle 0 the second argument itself, not a normalised interpolation of it.
                Exact.Check("RotateTowards(i, (0, 0, 0, 2), 10)", longer, Quaternion.RotateTowards(i, longer, 10f)),
                Exact.Check("RotateTowards(i, -i, 10)", minusI, Quaternion.RotateTowards(i, minusI, 10f)),
                Exact.Check("RotateTowards(i, i, -5)", i, Quaternion.RotateTowards(i, i, -5f)),
                Exact.Check("RotateTowards by 0 is t = 0", Quaternion.Slerp(i, quarter, 0f), Quaternion.RotateTowards(i, quarter, 0f)),
                Close.Check("RotateTowards by 0 stays", i, Quaternion.RotateTowards(i, quarter, 0f), kTrig),
                Exact.Check("RotateTowards by 200 is t = 1", Quaternion.Slerp(i, quarter, 1f), Quaternion.RotateTowards(i, quarter, 200f)),
                Close.Check("RotateTowards by 30", Quaternion.AngleAxis(30f, Vector3.up), Quaternion.RotateTowards(i, quarter, 30f), 1e-5),
                Close.Check("RotateTowards by -30 turns away", Quaternion.AngleAxis(-30f, Vector3.up), Quaternion.RotateTowards(i, quarter, -30f), 1e-5),
                // t = -1: past the start, unlike Slerp.
                Close.Check("RotateTowards by -90", Quaternion.AngleAxis(-90f, Vector3.up), Quaternion.RotateTowards(i, quarter, -90f), 1e-5));
        }

        [CorvaTest]
        public static void NativeBuildersTable()
        {
            Quaternion quarterY = new Quaternion(0f, kHalfRoot2, 0f, kHalfRoot2);
            Quaternion quarterZ = new Quaternion(0f, 0f, kHalfRoot2, kHalfRoot2);
            Quaternion twoLong = new Quaternion(1f, 1f, 1f, 1f);
            Quaternion inverse = Quaternion.Inverse(twoLong);
            Quaternion quarter = Quaternion.AngleAxis(90f, Vector3.up);
            Exact.All(
                Close.Check("AngleAxis(90, up)", quarterY, quarter, kTrig),
                Close.Check("AngleAxis(180, (0, 0, 2)) normalises the axis", K, Quaternion.AngleAxis(180f, new Vector3(0f, 0f, 2f)), kTrig),
                Exact.Check("AngleAxis about an axis of length 1e-06", Quaternion.identity, Quaternion.AngleAxis(90f, new Vector3(1e-06f, 0f, 0f))),
                Close.Check("FromToRotation(right, up)", quarterZ, Quaternion.FromToRotation(Vector3.right, Vector3.up), kTrig),
                Close.Check("LookRotation(right)", quarterY, Quaternion.LookRotation(Vector3.right), kTrig),
                Close.Check("LookRotation(forward, right) rolls a quarter", new Quaternion(0f, 0f, -kHalfRoot2, kHalfRoot2),
                    Quaternion.LookRotation(Vector3.forward, Vector3.right), kTrig),
                Exact.Check("Slerp with t = 2 stops at 1", Quaternion.Slerp(Quaternion.identity, quarter, 1f), Quaternion.Slerp(Quaternion.identity, quarter, 2f)),
                Exact.Check("Slerp with t = -1 stops at 0", Quaternion.Slerp(Quaternion.identity, quarter, 0f), Quaternion.Slerp(Quaternion.identity, quarter, -1f)),
                Close.Check("Slerp halfway", Quaternion.AngleAxis(45f, Vector3.up), Quaternion.Slerp(Quaternion.identity, quarter, 0.5f), kTrig),
                Exact.Check("Inverse of a length 2 is the conjugate", new Quaternion(-1f, -1f, -1f, 1f), inverse),
                Exact.Check("Inverse keeps length 2", 4f, Quaternion.Dot(inverse, inverse)));
        }

        // The native log says why the identity came back.
        [CorvaTest]
        public static void LookRotationOfAZeroDirectionLogsAndGivesTheIdentity()
        {
            Native.ClearCapturedLog();
            Quaternion look = Quaternion.LookRotation(Vector3.zero);
            Exact.All(
                Exact.Check("rotation", Quaternion.identity, look),
                Exact.Check("log entries", 1, Native.CapturedLogCount()),
                Exact.Check("message", "Look rotation viewing vector is zero", Native.CapturedLogCount() > 0 ? Native.CapturedLogMessage(0) : null));
            Native.ClearCapturedLog();
            Quaternion.LookRotation(new Vector3(2e-05f, 0f, 0f));
            Exact.All(Exact.Check("log entries for a direction of length 2e-05", 0, Native.CapturedLogCount()));
        }

        // Degrees at the API, radians across the boundary; the native side gives angles in [0, 360).
        [CorvaTest]
        public static void EulerConversions()
        {
            Quaternion tilted = Quaternion.Euler(10f, 20f, 30f);
            Exact.All(
                Exact.Check("Euler(0, 0, 0)", Quaternion.identity, Quaternion.Euler(0f, 0f, 0f)),
                // Equals, which takes -0 for 0: the native conversion may give either.
                Exact.Check<Vector3>("identity eulerAngles", Vector3.zero, Quaternion.identity.eulerAngles),
                Exact.Check("Euler of a vector", tilted, Quaternion.Euler(new Vector3(10f, 20f, 30f))),
                Close.Check("Euler(0, 90, 0)", Quaternion.AngleAxis(90f, Vector3.up), Quaternion.Euler(0f, 90f, 0f), kTrig),
                Close.Check("Euler(90, 0, 0)", Quaternion.AngleAxis(90f, Vector3.right), Quaternion.Euler(90f, 0f, 0f), kTrig),
                // z first, then x, then y.
                Close.Check("Euler(10, 20, 30)", Quaternion.AngleAxis(20f, Vector3.up) * Quaternion.AngleAxis(10f, Vector3.right)
                    * Quaternion.AngleAxis(30f, Vector3.forward), tilted, 2 * kTrig),
                Close.Check("Euler(10, 20, 30) eulerAngles", new Vector3(10f, 20f, 30f), tilted.eulerAngles, 1e-4),
                Close.Check("Euler(0, -90, 0) eulerAngles", new Vector3(0f, 270f, 0f), Quaternion.Euler(0f, -90f, 0f).eulerAngles, 1e-4),
                Close.Check("eulerAngles of a rotation of length 2", new Vector3(10f, 20f, 30f),
                    new Quaternion(tilted.x * 2f, tilted.y * 2f, tilted.z * 2f, tilted.w * 2f).eulerAngles, 1e-4),
                Exact.Check<Vector3>("eulerAngles of a rotation of length 1e-06", Vector3.zero, new Quaternion(0f, 1e-06f, 0f, 0f).eulerAngles));
        }

        // The float bits: 1 is 0x3F800000, 2 0x40000000, 3 0x40400000, -1 0xBF800000.
        [CorvaTest]
        public static void HashCodesComeFromTheComponentBits()
        {
            Exact.All(
                // 0x3F800000 >> 1
                Exact.Check("identity", 0x1FC00000, Quaternion.identity.GetHashCode()),
                // 0x3F800000 ^ (0x40000000 << 2 = 0) ^ (0x40400000 >> 2 = 0x10100000) ^ (0xBF800000 >> 1, arithmetic, = 0xDFC00000)
                Exact.Check("(1, 2, 3, -1)", unchecked((int)0xF0500000u), new Quaternion(1f, 2f, 3f, -1f).GetHashCode()),
                Exact.Check("(-0, 0, 0, 0)", int.MinValue, new Quaternion(-0f, 0f, 0f, 0f).GetHashCode()));
        }

        [CorvaTest]
        public static void TextUsesTheInvariantCulture()
        {
            Exact.InCommaCulture(() =>
            {
                Assert.Equal("(0.5, -1.5, 1234.5, 1.0)", new Quaternion(0.5f, -1.5f, 1234.5f, 1f).ToString());
            });
        }

        // The arithmetic members and the internal calls run on the stack.
        [CorvaTest]
        public static void OperationsAllocateNothing()
        {
            Quaternion q = Quaternion.AngleAxis(1f, new Vector3(1f, 2f, 3f)), total = Quaternion.identity;
            Vector3 p = new Vector3(1f, 2f, 3f);
            float scalar = 0f;
            int unequal = 0;
            // Once first, so that nothing the JIT does counts.
            for (int pass = 0; pass < 2; ++pass)
            {
                long before = GC.GetAllocatedBytesForCurrentThread();
                for (int i = 0; i < 1000000; ++i)
                {
                    total = total * q;
                    p = total * p;
                    scalar += Quaternion.Dot(total, q) + Quaternion.Angle(total, q) + total.GetHashCode();
                    if (total != q)
                        ++unequal;
                    if ((i & 1023) == 0)
                    {
                        total = Quaternion.RotateTowards(Quaternion.Inverse(total), Quaternion.Euler(p), 3f);
                        p = p.normalized + total.eulerAngles * 0.001f;
                    }
                }
                long allocated = GC.GetAllocatedBytesForCurrentThread() - before;
                if (pass == 1)
                    Assert.Equal(0L, allocated, "bytes allocated over 10^6 operations (" + scalar + ", " + unequal + ", " + p.x + ")");
            }
        }
    }
}
