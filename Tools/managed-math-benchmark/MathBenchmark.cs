// The value types' operators against the same arithmetic written out on the components, and
// against the engine's C++ math on the same inputs, in one run: each loop writes one result per
// input into an array, pass after pass, so that every variant does the same loads and stores.
// Goals: the operators within 3x the written-out arithmetic, and no managed allocation over
// 10^6 operations. The C++ ratio is reported only.
using System;
using CorvaEngine;

namespace CorvaTests.Benchmarks
{
    public static class MathBenchmark
    {
        // The codes Native.TimeNativeMath takes.
        public enum Operation
        {
            Add,
            Scale,
            Dot,
            Cross,
            Normalize,
            QuaternionProduct,
            RotateVector,
            MatrixProduct,
            MultiplyPoint3x4,
        }

        const int kLength = 1000;
        // 10^6 operations a round.
        const int kPasses = 1000;
        const int kOperations = kLength * kPasses;
        const double kOperatorGoal = 3.0;

        static readonly Vector3[] s_A = new Vector3[kLength];
        static readonly Vector3[] s_B = new Vector3[kLength];
        static readonly Quaternion[] s_Q = new Quaternion[kLength];
        static readonly Quaternion[] s_R = new Quaternion[kLength];
        static readonly Matrix4x4[] s_M = new Matrix4x4[kLength];
        static readonly Matrix4x4[] s_K = new Matrix4x4[kLength];
        static readonly Vector3[] s_VectorOut = new Vector3[kLength];
        static readonly float[] s_FloatOut = new float[kLength];
        static readonly Quaternion[] s_RotationOut = new Quaternion[kLength];
        static readonly Matrix4x4[] s_MatrixOut = new Matrix4x4[kLength];

        static float Uniform(System.Random random)
        {
            return (float)(random.NextDouble() * 2 - 1);
        }

        static Quaternion RandomRotation(System.Random random)
        {
            float x = Uniform(random), y = Uniform(random), z = Uniform(random), w = 1f;
            float length = (float)Math.Sqrt(x * x + y * y + z * z + w * w);
            return new Quaternion(x / length, y / length, z / length, w / length);
        }

        static Matrix4x4 RandomMatrix(System.Random random)
        {
            Matrix4x4 m;
            m.m00 = Uniform(random); m.m10 = Uniform(random); m.m20 = Uniform(random); m.m30 = Uniform(random);
            m.m01 = Uniform(random); m.m11 = Uniform(random); m.m21 = Uniform(random); m.m31 = Uniform(random);
            m.m02 = Uniform(random); m.m12 = Uniform(random); m.m22 = Uniform(random); m.m32 = Uniform(random);
            m.m03 = Uniform(random); m.m13 = Uniform(random); m.m23 = Uniform(random); m.m33 = Uniform(random);
            return m;
        }

        // Vectors of length 0.5 to 1.7 (none near zero, so that both normalisations divide),
        // unit rotations, and matrices of elements in [-1, 1).
        static void MakeInputs()
        {
            var random = new System.Random(6809);
            for (int i = 0; i < kLength; ++i)
            {
                s_A[i] = new Vector3(0.5f + Uniform(random) * 0.5f, Uniform(random), Uniform(random));
                s_B[i] = new Vector3(Uniform(random), 0.5f + Uniform(random) * 0.5f, Uniform(random));
                s_Q[i] = RandomRotation(random);
                s_R[i] = RandomRotation(random);
                s_M[i] = RandomMatrix(random);
                s_K[i] = RandomMatrix(random);
            }
        }

        // The operators.
        static void Operators(Operation operation, int passes)
        {
            Vector3[] a = s_A, b = s_B, vo = s_VectorOut;
            Quaternion[] q = s_Q, r = s_R, qo = s_RotationOut;
            Matrix4x4[] m = s_M, k = s_K, mo = s_MatrixOut;
            float[] fo = s_FloatOut;
            int n = kLength;
            switch (operation)
            {
            case Operation.Add:
                for (int p = 0; p < passes; ++p) for (int i = 0; i < n; ++i) vo[i] = a[i] + b[i];
                break;
            case Operation.Scale:
                for (int p = 0; p < passes; ++p) for (int i = 0; i < n; ++i) vo[i] = a[i] * b[i].x;
                break;
            case Operation.Dot:
                for (int p = 0; p < passes; ++p) for (int i = 0; i < n; ++i) fo[i] = Vector3.Dot(a[i], b[i]);
                break;
            case Operation.Cross:
                for (int p = 0; p < passes; ++p) for (int i = 0; i < n; ++i) vo[i] = Vector3.Cross(a[i], b[i]);
                break;
            case Operation.Normalize:
                for (int p = 0; p < passes; ++p) for (int i = 0; i < n; ++i) vo[i] = a[i].normalized;
                break;
            case Operation.QuaternionProduct:
                for (int p = 0; p < passes; ++p) for (int i = 0; i < n; ++i) qo[i] = q[i] * r[i];
                break;
            case Operation.RotateVector:
                for (int p = 0; p < passes; ++p) for (int i = 0; i < n; ++i) vo[i] = q[i] * a[i];
                break;
            case Operation.MatrixProduct:
                for (int p = 0; p < passes; ++p) for (int i = 0; i < n; ++i) mo[i] = m[i] * k[i];
                break;
            case Operation.MultiplyPoint3x4:
                for (int p = 0; p < passes; ++p) for (int i = 0; i < n; ++i) vo[i] = m[i].MultiplyPoint3x4(a[i]);
                break;
            }
        }

        // The same arithmetic on the components, in the operators' order of terms.
        static void Locals(Operation operation, int passes)
        {
            Vector3[] a = s_A, b = s_B, vo = s_VectorOut;
            Quaternion[] q = s_Q, r = s_R, qo = s_RotationOut;
            Matrix4x4[] m = s_M, k = s_K, mo = s_MatrixOut;
            float[] fo = s_FloatOut;
            int n = kLength;
            switch (operation)
            {
            case Operation.Add:
                for (int p = 0; p < passes; ++p)
                    for (int i = 0; i < n; ++i)
                    {
                        vo[i].x = a[i].x + b[i].x;
                        vo[i].y = a[i].y + b[i].y;
                        vo[i].z = a[i].z + b[i].z;
                    }
                break;
            case Operation.Scale:
                for (int p = 0; p < passes; ++p)
                    for (int i = 0; i < n; ++i)
                    {
                        float s = b[i].x;
                        vo[i].x = a[i].x * s;
                        vo[i].y = a[i].y * s;
                        vo[i].z = a[i].z * s;
                    }
                break;
            case Operation.Dot:
                for (int p = 0; p < passes; ++p)
                    for (int i = 0; i < n; ++i)
                        fo[i] = a[i].x * b[i].x + a[i].y * b[i].y + a[i].z * b[i].z;
                break;
            case Operation.Cross:
                for (int p = 0; p < passes; ++p)
                    for (int i = 0; i < n; ++i)
                    {
                        float ax = a[i].x, ay = a[i].y, az = a[i].z, bx = b[i].x, by = b[i].y, bz = b[i].z;
                        vo[i].x = ay * bz - az * by;
                        vo[i].y = az * bx - ax * bz;
                        vo[i].z = ax * by - ay * bx;
                    }
                break;
            case Operation.Normalize:
                for (int p = 0; p < passes; ++p)
                    for (int i = 0; i < n; ++i)
                    {
                        float x = a[i].x, y = a[i].y, z = a[i].z;
                        float length = (float)Math.Sqrt(x * x + y * y + z * z);
                        if (length > 1e-05f)
                        {
                            vo[i].x = x / length;
                            vo[i].y = y / length;
                            vo[i].z = z / length;
                        }
                        else
                        {
                            vo[i].x = 0f;
                            vo[i].y = 0f;
                            vo[i].z = 0f;
                        }
                    }
                break;
            case Operation.QuaternionProduct:
                for (int p = 0; p < passes; ++p)
                    for (int i = 0; i < n; ++i)
                    {
                        float lx = q[i].x, ly = q[i].y, lz = q[i].z, lw = q[i].w;
                        float rx = r[i].x, ry = r[i].y, rz = r[i].z, rw = r[i].w;
                        qo[i].x = lw * rx + lx * rw + ly * rz - lz * ry;
                        qo[i].y = lw * ry + ly * rw + lz * rx - lx * rz;
                        qo[i].z = lw * rz + lz * rw + lx * ry - ly * rx;
                        qo[i].w = lw * rw - lx * rx - ly * ry - lz * rz;
                    }
                break;
            case Operation.RotateVector:
                for (int p = 0; p < passes; ++p)
                    for (int i = 0; i < n; ++i)
                    {
                        float x2 = q[i].x * 2f, y2 = q[i].y * 2f, z2 = q[i].z * 2f;
                        float xx = q[i].x * x2, yy = q[i].y * y2, zz = q[i].z * z2;
                        float xy = q[i].x * y2, xz = q[i].x * z2, yz = q[i].y * z2;
                        float wx = q[i].w * x2, wy = q[i].w * y2, wz = q[i].w * z2;
                        float px = a[i].x, py = a[i].y, pz = a[i].z;
                        vo[i].x = (1f - (yy + zz)) * px + (xy - wz) * py + (xz + wy) * pz;
                        vo[i].y = (xy + wz) * px + (1f - (xx + zz)) * py + (yz - wx) * pz;
                        vo[i].z = (xz - wy) * px + (yz + wx) * py + (1f - (xx + yy)) * pz;
                    }
                break;
            case Operation.MatrixProduct:
                for (int p = 0; p < passes; ++p)
                    for (int i = 0; i < n; ++i)
                    {
                        // Row of the left factor times column of the right.
                        mo[i].m00 = m[i].m00 * k[i].m00 + m[i].m01 * k[i].m10 + m[i].m02 * k[i].m20 + m[i].m03 * k[i].m30;
                        mo[i].m10 = m[i].m10 * k[i].m00 + m[i].m11 * k[i].m10 + m[i].m12 * k[i].m20 + m[i].m13 * k[i].m30;
                        mo[i].m20 = m[i].m20 * k[i].m00 + m[i].m21 * k[i].m10 + m[i].m22 * k[i].m20 + m[i].m23 * k[i].m30;
                        mo[i].m30 = m[i].m30 * k[i].m00 + m[i].m31 * k[i].m10 + m[i].m32 * k[i].m20 + m[i].m33 * k[i].m30;
                        mo[i].m01 = m[i].m00 * k[i].m01 + m[i].m01 * k[i].m11 + m[i].m02 * k[i].m21 + m[i].m03 * k[i].m31;
                        mo[i].m11 = m[i].m10 * k[i].m01 + m[i].m11 * k[i].m11 + m[i].m12 * k[i].m21 + m[i].m13 * k[i].m31;
                        mo[i].m21 = m[i].m20 * k[i].m01 + m[i].m21 * k[i].m11 + m[i].m22 * k[i].m21 + m[i].m23 * k[i].m31;
                        mo[i].m31 = m[i].m30 * k[i].m01 + m[i].m31 * k[i].m11 + m[i].m32 * k[i].m21 + m[i].m33 * k[i].m31;
                        mo[i].m02 = m[i].m00 * k[i].m02 + m[i].m01 * k[i].m12 + m[i].m02 * k[i].m22 + m[i].m03 * k[i].m32;
                        mo[i].m12 = m[i].m10 * k[i].m02 + m[i].m11 * k[i].m12 + m[i].m12 * k[i].m22 + m[i].m13 * k[i].m32;
                        mo[i].m22 = m[i].m20 * k[i].m02 + m[i].m21 * k[i].m12 + m[i].m22 * k[i].m22 + m[i].m23 * k[i].m32;
                        mo[i].m32 = m[i].m30 * k[i].m02 + m[i].m31 * k[i].m12 + m[i].m32 * k[i].m22 + m[i].m33 * k[i].m32;
                        mo[i].m03 = m[i].m00 * k[i].m03 + m[i].m01 * k[i].m13 + m[i].m02 * k[i].m23 + m[i].m03 * k[i].m33;
                        mo[i].m13 = m[i].m10 * k[i].m03 + m[i].m11 * k[i].m13 + m[i].m12 * k[i].m23 + m[i].m13 * k[i].m33;
                        mo[i].m23 = m[i].m20 * k[i].m03 + m[i].m21 * k[i].m13 + m[i].m22 * k[i].m23 + m[i].m23 * k[i].m33;
                        mo[i].m33 = m[i].m30 * k[i].m03 + m[i].m31 * k[i].m13 + m[i].m32 * k[i].m23 + m[i].m33 * k[i].m33;
                    }
                break;
            case Operation.MultiplyPoint3x4:
                for (int p = 0; p < passes; ++p)
                    for (int i = 0; i < n; ++i)
                    {
                        float x = a[i].x, y = a[i].y, z = a[i].z;
                        vo[i].x = m[i].m00 * x + m[i].m01 * y + m[i].m02 * z + m[i].m03;
                        vo[i].y = m[i].m10 * x + m[i].m11 * y + m[i].m12 * z + m[i].m13;
                        vo[i].z = m[i].m20 * x + m[i].m21 * y + m[i].m22 * z + m[i].m23;
                    }
                break;
            }
        }

        // The sum of what the last pass wrote, in the order the native side sums it.
        static double OutputSum(Operation operation)
        {
            double sum = 0;
            for (int i = 0; i < kLength; ++i)
            {
                switch (operation)
                {
                case Operation.Dot: sum += s_FloatOut[i]; break;
                case Operation.QuaternionProduct:
                    sum += s_RotationOut[i].x; sum += s_RotationOut[i].y; sum += s_RotationOut[i].z; sum += s_RotationOut[i].w;
                    break;
                case Operation.MatrixProduct:
                    for (int e = 0; e < 16; ++e)
                        sum += s_MatrixOut[i][e];
                    break;
                default: sum += s_VectorOut[i].x; sum += s_VectorOut[i].y; sum += s_VectorOut[i].z; break;
                }
            }
            return sum;
        }

        static void ExpectSameSum(double expected, double actual, string what)
        {
            Assert.Near(expected, actual, 1e-4 * Math.Max(1.0, Math.Abs(expected)), what);
        }

        static readonly string[] kNames = {
            "Vector3 add", "Vector3 scale", "Vector3 dot", "Vector3 cross", "Vector3 normalise",
            "Quaternion product", "Quaternion * Vector3", "Matrix4x4 product", "Matrix4x4.MultiplyPoint3x4",
        };

        [CorvaTest]
        public static void OperatorsAgainstLocalFloatsAndCpp()
        {
            MakeInputs();
            Assert.True(Native.SetMathBenchmarkInputs(s_A, s_B, s_Q, s_R, s_M, s_K), "native inputs");
            Figures.Report("ns per operation, best of " + Figures.kRounds + " rounds of " + kOperations +
                           "; ratios to the written-out arithmetic (locals) and to C++");
            foreach (Operation operation in Enum.GetValues(typeof(Operation)))
            {
                string name = kNames[(int)operation];
                // Compiled and checked before anything is timed: all three compute the same.
                Operators(operation, 1);
                double operatorSum = OutputSum(operation);
                Locals(operation, 1);
                ExpectSameSum(operatorSum, OutputSum(operation), name + ": locals against operators");
                double nativeSum;
                Assert.True(Native.TimeNativeMath((int)operation, 1, out nativeSum) >= 0, name + ": native operation");
                ExpectSameSum(operatorSum, nativeSum, name + ": C++ against operators");

                long before = GC.GetAllocatedBytesForCurrentThread();
                Operators(operation, kPasses);
                long allocated = GC.GetAllocatedBytesForCurrentThread() - before;

                double operators = double.MaxValue, locals = double.MaxValue, cpp = double.MaxValue;
                for (int round = 0; round < Figures.kRounds; ++round)
                {
                    operators = Math.Min(operators, Figures.Seconds(() => Operators(operation, kPasses)));
                    locals = Math.Min(locals, Figures.Seconds(() => Locals(operation, kPasses)));
                    double sum;
                    cpp = Math.Min(cpp, Native.TimeNativeMath((int)operation, kPasses, out sum));
                }
                double operatorNs = Figures.NanosecondsPer(operators, kOperations);
                double localNs = Figures.NanosecondsPer(locals, kOperations);
                double cppNs = Figures.NanosecondsPer(cpp, kOperations);
                Figures.Report(name + ": operators " + Figures.Format(operatorNs) + ", locals " + Figures.Format(localNs) +
                               ", C++ " + Figures.Format(cppNs) + "; operators/locals " +
                               Figures.Format(operatorNs / localNs) + "x, operators/C++ " +
                               Figures.Format(operatorNs / cppNs) + "x; " + allocated + " bytes allocated over " +
                               kOperations + " operations");
                Figures.Goal(operatorNs <= kOperatorGoal * localNs, name + " operators within " + kOperatorGoal + "x the locals");
                Figures.Goal(allocated == 0, name + " allocates nothing");
            }
            Figures.FailOnMissedGoals();
        }
    }
}
