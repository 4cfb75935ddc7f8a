// Quaternion and Matrix4x4 against the engine's native Quaternionf and Matrix4x4f over seeded
// inputs: the quaternion product has the native order of terms and must agree bit for bit; the
// rotation of vectors, the Euler conversions, the matrix product and MultiplyPoint3x4 within 1e-6
// of the values' scale.
using System;
using CorvaEngine;

namespace CorvaTests.MathTests
{
    public static class NativeRotationTests
    {
        const int kInputs = 10000;
        const double kRelative = 1e-6;

        static float Uniform(System.Random random, double range) { return (float)((random.NextDouble() * 2.0 - 1.0) * range); }

        static Vector3 DrawVector(System.Random random, double range)
        {
            return new Vector3(Uniform(random, range), Uniform(random, range), Uniform(random, range));
        }

        // Normalised in double, so the float result is a unit quaternion to within rounding.
        static Quaternion DrawRotation(System.Random random)
        {
            double x, y, z, w, length;
            do
            {
                x = random.NextDouble() * 2.0 - 1.0;
                y = random.NextDouble() * 2.0 - 1.0;
                z = random.NextDouble() * 2.0 - 1.0;
                w = random.NextDouble() * 2.0 - 1.0;
                length = Math.Sqrt(x * x + y * y + z * z + w * w);
            } while (length < 0.1 || length > 1.0);
            return new Quaternion((float)(x / length), (float)(y / length), (float)(z / length), (float)(w / length));
        }

        static Matrix4x4 DrawMatrix(System.Random random, double range)
        {
            Matrix4x4 m = new Matrix4x4();
            for (int i = 0; i < 16; ++i)
                m[i] = Uniform(random, range);
            return m;
        }

        static void Near(Vector3 expected, Vector3 actual, double scale, string what)
        {
            double tolerance = kRelative * scale;
            Assert.Near(expected.x, actual.x, tolerance, what + " x");
            Assert.Near(expected.y, actual.y, tolerance, what + " y");
            Assert.Near(expected.z, actual.z, tolerance, what + " z");
        }

        static void Near(Quaternion expected, Quaternion actual, string what)
        {
            Assert.Near(expected.x, actual.x, kRelative, what + " x");
            Assert.Near(expected.y, actual.y, kRelative, what + " y");
            Assert.Near(expected.z, actual.z, kRelative, what + " z");
            Assert.Near(expected.w, actual.w, kRelative, what + " w");
        }

        // Angles a full turn apart are one angle; the scale of an angle is the full turn.
        static void NearAngle(double expected, float actual, string what)
        {
            double difference = Math.IEEERemainder(expected - actual, 360.0);
            if (!(Math.Abs(difference) <= kRelative * 360.0))
                Assert.Fail(what + ": expected " + expected.ToString("R") + "°, got " + actual.ToString("R") + "°");
        }

        [CorvaTest]
        public static void QuaternionProductAgreesBitForBit()
        {
            System.Random random = new System.Random(20261219);
            for (int i = 0; i < kInputs; ++i)
            {
                // Unit rotations and, every other input, arbitrary quaternions of any length.
                Quaternion a = DrawRotation(random), b = DrawRotation(random);
                if ((i & 1) == 1)
                {
                    a = new Quaternion(Uniform(random, 100.0), Uniform(random, 100.0), Uniform(random, 100.0), Uniform(random, 100.0));
                    b = new Quaternion(Uniform(random, 1e-3), Uniform(random, 1e3), Uniform(random, 1.0), Uniform(random, 10.0));
                }
                Quaternion expected;
                Native.QuaternionMultiply(ref a, ref b, out expected);
                Exact.All(Exact.Check("input " + i + " product", expected, a * b));
            }
        }

        [CorvaTest]
        public static void RotationOfVectorsAgreesWithTheNativeMatrixForm()
        {
            System.Random random = new System.Random(20261220);
            for (int i = 0; i < kInputs; ++i)
            {
                Quaternion q = DrawRotation(random);
                Vector3 v = DrawVector(random, 100.0);
                Vector3 expected;
                Native.RotateVectorByQuat(ref q, ref v, out expected);
                Near(expected, q * v, Math.Max(v.magnitude, 1e-30), "input " + i + " rotation");
            }
        }

        // Expected radians from degrees in double: the managed side's single-precision constants
        // may differ from them by rounding only.
        [CorvaTest]
        public static void EulerConversionsAgreeWithTheNativeOnes()
        {
            System.Random random = new System.Random(20261221);
            for (int i = 0; i < kInputs; ++i)
            {
                string input = "input " + i;
                Vector3 degrees = DrawVector(random, 360.0);
                Vector3 radians = new Vector3((float)(degrees.x * Math.PI / 180.0), (float)(degrees.y * Math.PI / 180.0),
                    (float)(degrees.z * Math.PI / 180.0));
                Quaternion expected;
                Native.EulerToQuaternion(ref radians, out expected);
                Near(expected, Quaternion.Euler(degrees), input + " Euler");

                Quaternion q = DrawRotation(random);
                Vector3 back;
                Native.QuaternionToEuler(ref q, out back);
                Vector3 angles = q.eulerAngles;
                NearAngle(back.x * 180.0 / Math.PI, angles.x, input + " eulerAngles x");
                NearAngle(back.y * 180.0 / Math.PI, angles.y, input + " eulerAngles y");
                NearAngle(back.z * 180.0 / Math.PI, angles.z, input + " eulerAngles z");
            }
        }

        // Each element within 1e-6 of the sum of its four products' sizes, where cancellation
        // loses what it must.
        [CorvaTest]
        public static void MatrixProductAgreesWithTheNativeOne()
        {
            System.Random random = new System.Random(20261222);
            for (int i = 0; i < kInputs; ++i)
            {
                Matrix4x4 a = DrawMatrix(random, 10.0), b = DrawMatrix(random, 1000.0);
                Matrix4x4 expected;
                Native.MultiplyMatrices4x4(ref a, ref b, out expected);
                Matrix4x4 product = a * b;
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 4; ++c)
                    {
                        double scale = 0.0;
                        for (int k = 0; k < 4; ++k)
                            scale += Math.Abs((double)a[r, k] * b[k, c]);
                        Assert.Near(expected[r, c], product[r, c], kRelative * scale, "input " + i + " product (" + r + ", " + c + ")");
                    }
            }
        }

        [CorvaTest]
        public static void TransformingPointsAgreesWithTheNativeMatrices()
        {
            System.Random random = new System.Random(20261223);
            for (int i = 0; i < kInputs; ++i)
            {
                string input = "input " + i;
                Vector3 position = DrawVector(random, 100.0), scale = DrawVector(random, 10.0), point = DrawVector(random, 100.0);
                Quaternion rotation = DrawRotation(random);
                Matrix4x4 expected;
                Native.MatrixTRS(ref position, ref rotation, ref scale, out expected);
                Matrix4x4 trs = Matrix4x4.TRS(position, rotation, scale);
                Exact.All(Exact.Check(input + " TRS", expected, trs));

                Matrix4x4 m = (i & 1) == 0 ? trs : DrawMatrix(random, 10.0);
                Vector3 transformed;
                Native.MultiplyPoint3x4(ref m, ref point, out transformed);
                double size = 0.0;
                for (int r = 0; r < 3; ++r)
                    size = Math.Max(size, Math.Abs((double)m[r, 0] * point.x) + Math.Abs((double)m[r, 1] * point.y)
                        + Math.Abs((double)m[r, 2] * point.z) + Math.Abs((double)m[r, 3]));
                Near(transformed, m.MultiplyPoint3x4(point), size, input + " MultiplyPoint3x4");
            }
        }
    }
}
