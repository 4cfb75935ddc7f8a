// Equal values hash alike in the four value types of colours, bounds and bone weights: on random
// values, on values whose zeros are -0 against +0, and on not-a-number channels with different
// payloads, which Equals takes as equal.
using System;
using CorvaEngine;

namespace CorvaTests.ValueTests
{
    public static class HashAgreementTests
    {
        const int kValues = 2000;

        // Quiet and signalling payloads of both signs.
        static readonly int[] kNaNBits = { 0x7FC00000, unchecked((int)0xFFC00000u), 0x7FC00001, 0x7F800001, unchecked((int)0xFFBFFFFFu), 0x7FFFFFFF };

        // A component of a random value: mostly plain numbers, often a zero or a not-a-number.
        static float Component(System.Random random)
        {
            switch (random.Next(6))
            {
                case 0: return 0f;
                case 1: return -0f;
                case 2: return BitConverter.Int32BitsToSingle(kNaNBits[random.Next(kNaNBits.Length)]);
                default: return (float)((random.NextDouble() * 2.0 - 1.0) * 100.0);
            }
        }

        // The same value as Equals sees it, each zero and not-a-number in another representation.
        static float Alias(float f, System.Random random)
        {
            if (f == 0f)
                return random.Next(2) == 0 ? 0f : -0f;
            if (float.IsNaN(f))
                return BitConverter.Int32BitsToSingle(kNaNBits[random.Next(kNaNBits.Length)]);
            return f;
        }

        static Vector3 Alias(Vector3 v, System.Random random) { return new Vector3(Alias(v.x, random), Alias(v.y, random), Alias(v.z, random)); }

        static void Agree(string what, int index, object a, object b)
        {
            if (!a.Equals(b))
                Assert.Fail(what + " " + index + ": an aliased copy is not Equals");
            if (a.GetHashCode() != b.GetHashCode())
                Assert.Fail(what + " " + index + ": equal values hash apart, " + a.GetHashCode() + " and " + b.GetHashCode());
        }

        [CorvaTest]
        public static void Color()
        {
            System.Random random = new System.Random(710201);
            for (int i = 0; i < kValues; ++i)
            {
                CorvaEngine.Color c = new CorvaEngine.Color(Component(random), Component(random), Component(random), Component(random));
                Agree("Color", i, c, new CorvaEngine.Color(Alias(c.r, random), Alias(c.g, random), Alias(c.b, random), Alias(c.a, random)));
            }
        }

        // Bytes have one representation each: equal values are equal bytes.
        [CorvaTest]
        public static void Color32()
        {
            System.Random random = new System.Random(710202);
            byte[] bytes = new byte[4];
            for (int i = 0; i < kValues; ++i)
            {
                random.NextBytes(bytes);
                CorvaEngine.Color32 c = new CorvaEngine.Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
                Agree("Color32", i, c, new CorvaEngine.Color32(bytes[0], bytes[1], bytes[2], bytes[3]));
                CorvaEngine.Color32 other = new CorvaEngine.Color32(bytes[0], bytes[1], (byte)(bytes[2] ^ 1), bytes[3]);
                if (((object)c).Equals(other))
                    Assert.Fail("Color32 " + i + ": a changed byte is still Equals");
            }
        }

        [CorvaTest]
        public static void Bounds()
        {
            System.Random random = new System.Random(710203);
            for (int i = 0; i < kValues; ++i)
            {
                CorvaEngine.Bounds b = new CorvaEngine.Bounds();
                b.center = new Vector3(Component(random), Component(random), Component(random));
                b.extents = new Vector3(Component(random), Component(random), Component(random));
                CorvaEngine.Bounds alias = new CorvaEngine.Bounds();
                alias.center = Alias(b.center, random);
                alias.extents = Alias(b.extents, random);
                Agree("Bounds", i, b, alias);
            }
        }

        [CorvaTest]
        public static void BoneWeight()
        {
            System.Random random = new System.Random(710204);
            for (int i = 0; i < kValues; ++i)
            {
                int i0 = random.Next(int.MinValue, int.MaxValue), i1 = random.Next(-5, 60), i2 = random.Next(), i3 = -random.Next(100);
                CorvaEngine.BoneWeight w = BoneWeightTests.Make(Component(random), Component(random), Component(random), Component(random), i0, i1, i2, i3);
                CorvaEngine.BoneWeight alias = BoneWeightTests.Make(Alias(w.weight0, random), Alias(w.weight1, random), Alias(w.weight2, random),
                    Alias(w.weight3, random), i0, i1, i2, i3);
                Agree("BoneWeight", i, w, alias);
            }
        }
    }
}
