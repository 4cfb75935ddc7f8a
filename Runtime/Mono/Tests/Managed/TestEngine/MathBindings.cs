// The math internal calls under their registered names, and what the tests read back.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public partial struct Matrix4x4
    {
        public float[] ToArray()
        {
            return new float[] { m00, m10, m20, m30, m01, m11, m21, m31, m02, m12, m22, m32, m03, m13, m23, m33 };
        }

        public static Matrix4x4 FromArray(float[] a)
        {
            Matrix4x4 m;
            m.m00 = a[0]; m.m10 = a[1]; m.m20 = a[2]; m.m30 = a[3];
            m.m01 = a[4]; m.m11 = a[5]; m.m21 = a[6]; m.m31 = a[7];
            m.m02 = a[8]; m.m12 = a[9]; m.m22 = a[10]; m.m32 = a[11];
            m.m03 = a[12]; m.m13 = a[13]; m.m23 = a[14]; m.m33 = a[15];
            return m;
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Inverse(ref Matrix4x4 m, out Matrix4x4 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_TRS(ref Vector3 pos, ref Quaternion q, ref Vector3 s, out Matrix4x4 value);
        public static Matrix4x4 Inverse(Matrix4x4 m) { Matrix4x4 r; INTERNAL_CALL_Inverse(ref m, out r); return r; }
        public static Matrix4x4 TRS(Vector3 pos, Quaternion q, Vector3 s) { Matrix4x4 r; INTERNAL_CALL_TRS(ref pos, ref q, ref s, out r); return r; }
    }

    public partial struct Quaternion
    {
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_AngleAxis(float angle, ref Vector3 axis, out Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_FromToRotation(ref Vector3 from, ref Vector3 to, out Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_LookRotation(ref Vector3 forward, ref Vector3 up, out Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Slerp(ref Quaternion a, ref Quaternion b, float t, out Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_UnclampedSlerp(ref Quaternion a, ref Quaternion b, float t, out Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Inverse(ref Quaternion q, out Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_ToEulerRad(ref Quaternion q, out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_FromEulerRad(ref Vector3 euler, out Quaternion value);

        public static Quaternion AngleAxis(float angle, Vector3 axis) { Quaternion r; INTERNAL_CALL_AngleAxis(angle, ref axis, out r); return r; }
        public static Quaternion FromToRotation(Vector3 a, Vector3 b) { Quaternion r; INTERNAL_CALL_FromToRotation(ref a, ref b, out r); return r; }
        public static Quaternion LookRotation(Vector3 f, Vector3 u) { Quaternion r; INTERNAL_CALL_LookRotation(ref f, ref u, out r); return r; }
        public static Quaternion Slerp(Quaternion a, Quaternion b, float t) { Quaternion r; INTERNAL_CALL_Slerp(ref a, ref b, t, out r); return r; }
        public static Quaternion UnclampedSlerp(Quaternion a, Quaternion b, float t) { Quaternion r; INTERNAL_CALL_UnclampedSlerp(ref a, ref b, t, out r); return r; }
        public static Quaternion Inverse(Quaternion q) { Quaternion r; INTERNAL_CALL_Inverse(ref q, out r); return r; }
        public static Vector3 ToEulerRad(Quaternion q) { Vector3 r; INTERNAL_CALL_Internal_ToEulerRad(ref q, out r); return r; }
        public static Quaternion FromEulerRad(Vector3 e) { Quaternion r; INTERNAL_CALL_Internal_FromEulerRad(ref e, out r); return r; }
    }

    public static class Mathf
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int ClosestPowerOfTwo(int value);
    }

    // Arguments and results as float arrays: vectors take three floats, rotations four.
    public static class MathProbe
    {
        static Vector3 V(float[] a, int i) { return new Vector3(a[i], a[i + 1], a[i + 2]); }
        static Quaternion Q(float[] a, int i) { return new Quaternion(a[i], a[i + 1], a[i + 2], a[i + 3]); }
        static float[] F(Quaternion q) { return new float[] { q.x, q.y, q.z, q.w }; }
        static float[] F(Vector3 v) { return new float[] { v.x, v.y, v.z }; }

        public static float[] Call(string what, float[] a)
        {
            switch (what)
            {
                case "AngleAxis": return F(Quaternion.AngleAxis(a[0], V(a, 1)));
                case "FromToRotation": return F(Quaternion.FromToRotation(V(a, 0), V(a, 3)));
                case "LookRotation": return F(Quaternion.LookRotation(V(a, 0), V(a, 3)));
                case "Slerp": return F(Quaternion.Slerp(Q(a, 0), Q(a, 4), a[8]));
                case "UnclampedSlerp": return F(Quaternion.UnclampedSlerp(Q(a, 0), Q(a, 4), a[8]));
                case "Inverse": return F(Quaternion.Inverse(Q(a, 0)));
                case "ToEulerRad": return F(Quaternion.ToEulerRad(Q(a, 0)));
                case "FromEulerRad": return F(Quaternion.FromEulerRad(V(a, 0)));
                case "MatrixInverse": return Matrix4x4.Inverse(Matrix4x4.FromArray(a)).ToArray();
                case "TRS": return Matrix4x4.TRS(V(a, 0), Q(a, 3), V(a, 7)).ToArray();
            }
            throw new ArgumentException(what);
        }

        public static int ClosestPowerOfTwo(int x) { return Mathf.ClosestPowerOfTwo(x); }
    }
}
