// Matrices to and from the float arrays the native tests pass: column by column.
namespace CorvaEngine
{
    internal static class ProbeMatrices
    {
        internal static float[] ToArray(Matrix4x4 m)
        {
            return new float[] { m.m00, m.m10, m.m20, m.m30, m.m01, m.m11, m.m21, m.m31,
                                 m.m02, m.m12, m.m22, m.m32, m.m03, m.m13, m.m23, m.m33 };
        }

        internal static Matrix4x4 FromArray(float[] a)
        {
            Matrix4x4 m;
            m.m00 = a[0]; m.m10 = a[1]; m.m20 = a[2]; m.m30 = a[3];
            m.m01 = a[4]; m.m11 = a[5]; m.m21 = a[6]; m.m31 = a[7];
            m.m02 = a[8]; m.m12 = a[9]; m.m22 = a[10]; m.m32 = a[11];
            m.m03 = a[12]; m.m13 = a[13]; m.m23 = a[14]; m.m33 = a[15];
            return m;
        }
    }
}
