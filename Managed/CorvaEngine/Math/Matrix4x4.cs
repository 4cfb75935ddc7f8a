// A 4x4 float matrix, 64 bytes, column by column: the element of row r, column c is the
// (r + 4c)th float.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public struct Matrix4x4
    {
        public float m00, m10, m20, m30, m01, m11, m21, m31, m02, m12, m22, m32, m03, m13, m23, m33;

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Inverse(ref Matrix4x4 m, out Matrix4x4 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_TRS(ref Vector3 pos, ref Quaternion q, ref Vector3 s, out Matrix4x4 value);
        public static Matrix4x4 Inverse(Matrix4x4 m) { Matrix4x4 r; INTERNAL_CALL_Inverse(ref m, out r); return r; }
        public static Matrix4x4 TRS(Vector3 pos, Quaternion q, Vector3 s) { Matrix4x4 r; INTERNAL_CALL_TRS(ref pos, ref q, ref s, out r); return r; }
    }
}
