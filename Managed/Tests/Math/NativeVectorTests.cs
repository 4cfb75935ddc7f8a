// Vector3 against the engine's native Vector3f arithmetic over seeded inputs: the managed and the
// native formulas must agree within 1e-6 of the values' scale.
using System;
using CorvaEngine;

namespace CorvaTests.MathTests
{
    public static class NativeVectorTests
    {
        const int kInputs = 10000;

        static Vector3 Draw(System.Random random, double range)
        {
            return new Vector3((float)((random.NextDouble() * 2.0 - 1.0) * range), (float)((random.NextDouble() * 2.0 - 1.0) * range),
                (float)((random.NextDouble() * 2.0 - 1.0) * range));
        }

        static void Near(Vector3 expected, Vector3 actual, double scale, string what)
        {
            double tolerance = 1e-6 * scale;
            Assert.Near(expected.x, actual.x, tolerance, what + " x");
            Assert.Near(expected.y, actual.y, tolerance, what + " y");
            Assert.Near(expected.z, actual.z, tolerance, what + " z");
        }

        [CorvaTest]
        public static void SeededInputsAgreeWithTheNativeArithmetic()
        {
            System.Random random = new System.Random(20261218);
            for (int i = 0; i < kInputs; ++i)
            {
                Vector3 a = Draw(random, 100.0), b = Draw(random, 100.0);
                float t = (float)random.NextDouble();
                string input = "input " + i;
                double lengths = Math.Max(1.0, (double)a.magnitude * b.magnitude);

                Vector3 cross;
                Native.Vector3Cross(ref a, ref b, out cross);
                Near(cross, Vector3.Cross(a, b), lengths, input + " Cross");
                Assert.Near(Native.Vector3Dot(ref a, ref b), Vector3.Dot(a, b), 1e-6 * lengths, input + " Dot");
                Assert.Near(Native.Vector3Magnitude(ref a), a.magnitude, 1e-6 * Math.Max(1.0, a.magnitude), input + " magnitude");
                if (a.magnitude > 1e-05f)
                {
                    Vector3 normalized;
                    Native.Vector3Normalize(ref a, out normalized);
                    Near(normalized, a.normalized, 1.0, input + " normalized");
                }
                Vector3 lerp;
                Native.Vector3Lerp(ref a, ref b, t, out lerp);
                Near(lerp, Vector3.Lerp(a, b, t), Math.Max(1.0, Math.Max(a.magnitude, b.magnitude)), input + " Lerp");
            }
        }
    }
}
