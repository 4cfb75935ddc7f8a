// Matrix4x4: element numbering and the bounds of the indexers, products worked by hand, the three
// ways of transforming a point, translation-rotation-scale and inversion with their degenerate
// cases, column equality, hashes from the columns, invariant text and no allocation.
using System;
using System.Globalization;
using System.Threading;
using CorvaEngine;

namespace CorvaTests.MathTests
{
    public static class MatrixTests
    {
        const float NaN = float.NaN;

        // Element number i holds i + 1, so row r, column c holds 1 + r + 4c.
        static Matrix4x4 Counting()
        {
            Matrix4x4 m = new Matrix4x4();
            for (int i = 0; i < 16; ++i)
                m[i] = i + 1;
            return m;
        }

        static Matrix4x4 Diagonal(float a, float b, float c, float d)
        {
            Matrix4x4 m = new Matrix4x4();
            m.m00 = a;
            m.m11 = b;
            m.m22 = c;
            m.m33 = d;
            return m;
        }

        [CorvaTest]
        public static void ElementsAreNumberedColumnByColumn()
        {
            Matrix4x4 m = Counting();
            Exact.All(
                Exact.Check("[1, 2]", 10f, m[1, 2]),
                Exact.Check("[9]", 10f, m[9]),
                Exact.Check("m12", 10f, m.m12),
                Exact.Check("[4, 0] is element 4", 5f, m[4, 0]),
                Exact.Check("m01", 5f, m.m01),
                Exact.Check("m03, the translation's x", 13f, m.m03),
                Exact.Check("m30", 4f, m.m30),
                Exact.Check("[3, 3]", 16f, m[3, 3]),
                Exact.Check("GetColumn(1)", new Vector4(5f, 6f, 7f, 8f), m.GetColumn(1)),
                Exact.Check("GetColumn(3)", new Vector4(13f, 14f, 15f, 16f), m.GetColumn(3)),
                Exact.Check("identity", Diagonal(1f, 1f, 1f, 1f), Matrix4x4.identity));
        }

        [CorvaTest]
        public static void IndexesOutsideTheSixteenElementsRaise()
        {
            Matrix4x4 m = Counting();
            string message = null;
            foreach (int index in new[] { -1, 16, int.MinValue, int.MaxValue })
            {
                string got = Assert.Throws<IndexOutOfRangeException>(() => { float f = m[index]; }, "reading " + index).Message;
                string set = Assert.Throws<IndexOutOfRangeException>(() => { m[index] = 0f; }, "writing " + index).Message;
                Assert.Equal(got, set, "reading and writing " + index + " give one text");
                Assert.Equal(message ?? got, got, "index " + index + " gives the text of the others");
                message = got;
            }
            Assert.Throws<IndexOutOfRangeException>(() => { float f = m[0, 4]; }, "row 0, column 4");
            Assert.Throws<IndexOutOfRangeException>(() => { float f = m[-1, 0]; }, "row -1, column 0");
            Assert.Throws<IndexOutOfRangeException>(() => m.GetColumn(4), "GetColumn(4)");
            Assert.Throws<IndexOutOfRangeException>(() => m.GetColumn(-1), "GetColumn(-1)");
            Exact.All(Exact.Check("the failed writes left the matrix", Counting(), m));
        }

        // With L(r, c) = 1 + r + 4c: P(0, 0) = 1·1 + 5·2 + 9·3 + 13·4 = 90, P(1, 2) = 2·9 + 6·10 + 10·11
        // + 14·12 = 356, P(2, 1) = 3·5 + 7·6 + 11·7 + 15·8 = 254, P(3, 3) = 4·13 + 8·14 + 12·15 + 16·16 = 600.
        [CorvaTest]
        public static void ProductTable()
        {
            Matrix4x4 m = Counting(), square = m * m;
            Matrix4x4 move = Matrix4x4.TRS(new Vector3(1f, 2f, 3f), Quaternion.identity, Vector3.one);
            Matrix4x4 grow = Matrix4x4.TRS(Vector3.zero, Quaternion.identity, new Vector3(2f, 2f, 2f));
            Vector3 p = Vector3.one;
            Exact.All(
                Exact.Check("P(0, 0)", 90f, square[0, 0]),
                Exact.Check("P(1, 2)", 356f, square[1, 2]),
                Exact.Check("P(2, 1)", 254f, square[2, 1]),
                Exact.Check("P(3, 3)", 600f, square[3, 3]),
                Exact.Check("identity m", m, Matrix4x4.identity * m),
                Exact.Check("m identity", m, m * Matrix4x4.identity),
                // The right factor acts first.
                Exact.Check("(move grow) (1, 1, 1)", new Vector3(3f, 4f, 5f), (move * grow).MultiplyPoint3x4(p)),
                Exact.Check("(grow move) (1, 1, 1)", new Vector3(4f, 6f, 8f), (grow * move).MultiplyPoint3x4(p)),
                // Row 0 of m times (1, 0, -1, 2): 1 - 9 + 26.
                Exact.Check("m (1, 0, -1, 2)", new Vector4(18f, 20f, 22f, 24f), m * new Vector4(1f, 0f, -1f, 2f)));
        }

        [CorvaTest]
        public static void TransformingPointsAndDirections()
        {
            Matrix4x4 trs = Matrix4x4.TRS(new Vector3(1f, 2f, 3f), Quaternion.identity, new Vector3(2f, 2f, 2f));
            Matrix4x4 turned = Matrix4x4.TRS(new Vector3(10f, 0f, 0f), Quaternion.AngleAxis(90f, Vector3.forward), new Vector3(1f, 2f, 3f));
            // The fourth row (1, 0, 0, 1) makes w = x + 1.
            Matrix4x4 projective = Matrix4x4.identity;
            projective.m30 = 1f;
            Vector3 p = new Vector3(1f, 1f, 1f);
            Exact.All(
                Exact.Check("TRS elements", new Matrix4x4 { m00 = 2f, m11 = 2f, m22 = 2f, m03 = 1f, m13 = 2f, m23 = 3f, m33 = 1f }, trs),
                Exact.Check("TRS MultiplyPoint3x4", new Vector3(3f, 4f, 5f), trs.MultiplyPoint3x4(p)),
                Exact.Check("TRS MultiplyPoint", new Vector3(3f, 4f, 5f), trs.MultiplyPoint(p)),
                Exact.Check("TRS MultiplyVector", new Vector3(2f, 2f, 2f), trs.MultiplyVector(p)),
                Exact.Check("TRS times a point", new Vector4(3f, 4f, 5f, 1f), trs * new Vector4(1f, 1f, 1f, 1f)),
                Exact.Check("TRS times a direction", new Vector4(2f, 2f, 2f, 0f), trs * new Vector4(1f, 1f, 1f, 0f)),
                Exact.Check("identity MultiplyPoint", new Vector3(-7.5f, 0.25f, 1e20f), Matrix4x4.identity.MultiplyPoint(new Vector3(-7.5f, 0.25f, 1e20f))),
                // Scaled to (1, 2, 3), turned to (-2, 1, 3), moved to (8, 1, 3).
                Close.Check("scale, then turn, then move", new Vector3(8f, 1f, 3f), turned.MultiplyPoint3x4(p), 1e-5),
                Close.Check("the direction is scaled and turned", new Vector3(-2f, 1f, 3f), turned.MultiplyVector(p), 1e-5),
                Exact.Check("w = 2 halves the point", new Vector3(0.5f, 2f, 3f), projective.MultiplyPoint(new Vector3(1f, 4f, 6f))),
                Exact.Check("MultiplyPoint3x4 ignores the fourth row", new Vector3(1f, 4f, 6f), projective.MultiplyPoint3x4(new Vector3(1f, 4f, 6f))),
                // 1/0 is +infinity, each component keeping its sign.
                Exact.Check("w = 0 gives infinities", new Vector3(float.NegativeInfinity, float.PositiveInfinity, float.NegativeInfinity),
                    projective.MultiplyPoint(new Vector3(-1f, 4f, -6f))));
        }

        [CorvaTest]
        public static void Inversion()
        {
            Matrix4x4 m = Matrix4x4.TRS(new Vector3(1f, -2f, 3f), Quaternion.Euler(30f, 40f, 50f), new Vector3(2f, 0.5f, 4f));
            Matrix4x4 inverse = Matrix4x4.Inverse(m), product = inverse * m;
            Matrix4x4 zeroRow = Counting();
            zeroRow.m10 = 0f;
            zeroRow.m11 = 0f;
            zeroRow.m12 = 0f;
            zeroRow.m13 = 0f;
            Matrix4x4 zeroInverse = Matrix4x4.Inverse(zeroRow);
            string[] nearIdentity = new string[16];
            for (int i = 0; i < 16; ++i)
                nearIdentity[i] = Close.Check("inverse m element " + i, i % 5 == 0 ? 1.0 : 0.0, product[i], 1e-5);
            Exact.All(nearIdentity);
            Exact.All(
                Exact.Check("inverse", inverse, m.inverse),
                Close.Check("inverse moves back", new Vector3(0f, 0f, 0f), inverse.MultiplyPoint3x4(new Vector3(1f, -2f, 3f)), 1e-5),
                Exact.Check("inverse of the identity", Matrix4x4.identity, Matrix4x4.identity.inverse),
                Exact.Check("inverse of (2, 4, 8, 1) on the diagonal", Diagonal(0.5f, 0.25f, 0.125f, 1f), Matrix4x4.Inverse(Diagonal(2f, 4f, 8f, 1f))),
                Exact.Check("inverse with a zero row", new Matrix4x4(), zeroInverse),
                Exact.Check("MultiplyPoint by the zero matrix is 0/0", new Vector3(NaN, NaN, NaN), zeroInverse.MultiplyPoint(Vector3.one)));
        }

        [CorvaTest]
        public static void EqualsComparesColumnsExactly()
        {
            Matrix4x4 m = Counting(), last = Counting(), nan = Counting(), negativeZero = new Matrix4x4();
            last.m33 = 16.000002f;
            nan.m21 = NaN;
            negativeZero.m32 = -0f;
            Exact.All(
                Exact.Check("a copy", true, ((object)m).Equals(Counting())),
                Exact.Check("the last element differs", false, ((object)m).Equals(last)),
                Exact.Check("NaN against a copy", true, ((object)nan).Equals(nan)),
                Exact.Check("NaN against the plain one", false, ((object)nan).Equals(m)),
                Exact.Check("-0 against 0", true, ((object)negativeZero).Equals(new Matrix4x4())),
                Exact.Check("a boxed Vector4", false, ((object)m).Equals(new Vector4(1f, 2f, 3f, 4f))),
                Exact.Check("null", false, m.Equals(null)));
        }

        // Identity columns hash 0x3F800000, 0x3F800000 << 2 = 0xFE000000, 0x3F800000 >> 2 = 0x0FE00000
        // and 0x3F800000 >> 1 = 0x1FC00000; combined 0x3F800000 ^ 0xF8000000 ^ 0x03F80000 ^ 0x0FE00000.
        [CorvaTest]
        public static void HashCodesComeFromTheColumns()
        {
            Matrix4x4 negative = new Matrix4x4();
            negative.m33 = -1f;
            Exact.All(
                Exact.Check("identity", unchecked((int)0xCB980000u), Matrix4x4.identity.GetHashCode()),
                Exact.Check("zero", 0, new Matrix4x4().GetHashCode()),
                // Column 3 (0, 0, 0, -1) hashes 0xBF800000 >> 1 = 0xDFC00000, shifted once more arithmetically.
                Exact.Check("-1 in the corner", unchecked((int)0xEFE00000u), negative.GetHashCode()));
        }

        [CorvaTest]
        public static void TextUsesTheInvariantCulture()
        {
            Exact.InCommaCulture(() =>
            {
                Matrix4x4 m = Matrix4x4.TRS(new Vector3(1.5f, -2f, 1234.5f), Quaternion.identity, new Vector3(0.25f, 1f, 1f));
                Assert.Equal("0.25000\t0.00000\t0.00000\t1.50000\n0.00000\t1.00000\t0.00000\t-2.00000\n"
                    + "0.00000\t0.00000\t1.00000\t1234.50000\n0.00000\t0.00000\t0.00000\t1.00000\n", m.ToString());
            });
        }

        // Every member but the text and Equals runs on the stack.
        [CorvaTest]
        public static void OperationsAllocateNothing()
        {
            Matrix4x4 m = Matrix4x4.TRS(new Vector3(1f, 2f, 3f), Quaternion.Euler(1f, 2f, 3f), Vector3.one), total = Matrix4x4.identity;
            Vector3 p = Vector3.one;
            Vector4 v = new Vector4(1f, 2f, 3f, 1f);
            float scalar = 0f;
            // Once first, so that nothing the JIT does counts.
            for (int pass = 0; pass < 2; ++pass)
            {
                long before = GC.GetAllocatedBytesForCurrentThread();
                for (int i = 0; i < 1000000; ++i)
                {
                    total = total * m;
                    p = total.MultiplyPoint3x4(p) * 0.5f + total.MultiplyVector(p) * 0.25f + m.MultiplyPoint(p) * 0.25f;
                    v = m * v;
                    scalar += total[i & 15] + total[i & 3, 1] + total.GetColumn(i & 3).x + total.GetHashCode();
                    if ((i & 1023) == 0)
                    {
                        total = Matrix4x4.Inverse(Matrix4x4.TRS(p, Quaternion.identity, Vector3.one));
                        v = new Vector4(1f, 2f, 3f, 1f);
                    }
                }
                long allocated = GC.GetAllocatedBytesForCurrentThread() - before;
                if (pass == 1)
                    Assert.Equal(0L, allocated, "bytes allocated over 10^6 operations (" + scalar + ", " + p.x + ", " + v.x + ")");
            }
        }
    }
}
