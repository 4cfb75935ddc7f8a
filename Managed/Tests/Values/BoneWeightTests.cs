// BoneWeight: its fields through the properties, the hash formula and the equality.
using System;
using CorvaEngine;
using CorvaTests.MathTests;

namespace CorvaTests.ValueTests
{
    public static class BoneWeightTests
    {
        public static BoneWeight Make(float w0, float w1, float w2, float w3, int i0, int i1, int i2, int i3)
        {
            BoneWeight w = new BoneWeight();
            w.weight0 = w0; w.weight1 = w1; w.weight2 = w2; w.weight3 = w3;
            w.boneIndex0 = i0; w.boneIndex1 = i1; w.boneIndex2 = i2; w.boneIndex3 = i3;
            return w;
        }

        static int Bits(float f) { return BitConverter.SingleToInt32Bits(f); }

        static int Formula(float w0, float w1, float w2, float w3, int i0, int i1, int i2, int i3)
        {
            return i0 ^ (i1 << 2) ^ (i2 >> 2) ^ (i3 >> 1) ^ (Bits(w0) << 5) ^ (Bits(w1) << 4) ^ (Bits(w2) >> 4) ^ (Bits(w3) >> 3);
        }

        static string Row(float w0, float w1, float w2, float w3, int i0, int i1, int i2, int i3)
        {
            string what = "(" + w0 + ", " + w1 + ", " + w2 + ", " + w3 + " / " + i0 + ", " + i1 + ", " + i2 + ", " + i3 + ")";
            return Exact.Check(what, Formula(w0, w1, w2, w3, i0, i1, i2, i3), Make(w0, w1, w2, w3, i0, i1, i2, i3).GetHashCode());
        }

        // Negative indices and weights make the arithmetic shifts and the sign bits count.
        [CorvaTest]
        public static void HashFollowsTheFormula()
        {
            Exact.All(
                Row(0.5f, 0.25f, 0.125f, 0.125f, 3, 7, 12, 1),
                Row(1f, 0f, 0f, 0f, 0, 0, 0, 0),
                Row(-0.75f, 2f, -3.5f, 1e-20f, -1, -8, int.MinValue, int.MaxValue),
                Row(0.1f, 0.2f, 0.3f, 0.4f, 100, 200, -300, -400));
        }

        [CorvaTest]
        public static void Fields()
        {
            BoneWeight w = Make(0.5f, 0.25f, 0.125f, 0.0625f, 1, 2, 3, 4);
            Exact.All(
                Exact.Check("weights", new Vector4(0.5f, 0.25f, 0.125f, 0.0625f), new Vector4(w.weight0, w.weight1, w.weight2, w.weight3)),
                Exact.Check("indices", "1 2 3 4", w.boneIndex0 + " " + w.boneIndex1 + " " + w.boneIndex2 + " " + w.boneIndex3));
        }

        [CorvaTest]
        public static void EqualityTable()
        {
            BoneWeight w = Make(0.5f, 0.25f, 0.125f, 0.125f, 3, 7, 12, 1);
            BoneWeight nan = Make(float.NaN, 0f, 0f, 0f, 0, 0, 0, 0);
            Exact.All(
                Exact.Check("same", true, ((object)w).Equals(Make(0.5f, 0.25f, 0.125f, 0.125f, 3, 7, 12, 1))),
                Exact.Check("another index", false, ((object)w).Equals(Make(0.5f, 0.25f, 0.125f, 0.125f, 3, 7, 12, 2))),
                Exact.Check("a weight 1e-6 off", false, ((object)w).Equals(Make(0.5f, 0.25f, 0.125f + 1e-6f, 0.125f, 3, 7, 12, 1))),
                Exact.Check("NaN weight equals itself", true, ((object)nan).Equals(nan)),
                Exact.Check("a boxed Vector4 of the weights", false, ((object)w).Equals(new Vector4(0.5f, 0.25f, 0.125f, 0.125f))));
        }
    }
}
