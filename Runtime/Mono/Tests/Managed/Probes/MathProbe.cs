// The math internal calls with arguments and results as float arrays.
using System;

namespace CorvaEngine
{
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
                case "ToEulerRad": return F(Quaternion.Internal_ToEulerRad(Q(a, 0)));
                case "FromEulerRad": return F(Quaternion.Internal_FromEulerRad(V(a, 0)));
                case "MatrixInverse": return ProbeMatrices.ToArray(Matrix4x4.Inverse(ProbeMatrices.FromArray(a)));
                case "TRS": return ProbeMatrices.ToArray(Matrix4x4.TRS(V(a, 0), Q(a, 3), V(a, 7)));
            }
            throw new ArgumentException(what);
        }

        public static int ClosestPowerOfTwo(int x) { return Mathf.ClosestPowerOfTwo(x); }
    }
}
