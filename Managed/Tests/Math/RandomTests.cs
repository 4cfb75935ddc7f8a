// Random after a seed against the generator worked here: 128-bit xorshift (shifts 11, 8, 19)
// seeded by the multiplier 1812433253, a draw the low 23 bits of a step over 2^23 - 1.
using System;
using CorvaEngine;

namespace CorvaTests.MathTests
{
    public static class RandomTests
    {
        sealed class Xorshift
        {
            uint x, y, z, w;

            public Xorshift(int seed)
            {
                x = (uint)seed;
                y = unchecked(x * 1812433253u + 1u);
                z = unchecked(y * 1812433253u + 1u);
                w = unchecked(z * 1812433253u + 1u);
            }

            public uint Next()
            {
                uint t = x ^ (x << 11);
                t ^= t >> 8;
                x = y;
                y = z;
                z = w;
                w = w ^ (w >> 19) ^ t;
                return w;
            }

            // All 23 bits set give exactly 1, none 0.
            public float Value()
            {
                float scale = (float)(1.0 / 8388607.0);
                return (float)((float)(Next() & 0x7FFFFFu) * scale);
            }

            public float Range(float min, float max)
            {
                float u = Value();
                return (float)((float)(u * min) + (float)((1f - u) * max));
            }

            public int Range(int min, int max)
            {
                if (min == max)
                    return min;
                long span = Math.Abs((long)max - min);
                long offset = Next() % span;
                return (int)(min < max ? min + offset : min - offset);
            }
        }

        [CorvaTest]
        public static void DrawsFollowTheSeededGenerator()
        {
            foreach (int seed in new[] { 12345, -7, 0 })
            {
                Xorshift expected = new Xorshift(seed);
                CorvaEngine.Random.seed = seed;
                string s = "seed " + seed + ", ";
                Exact.All(
                    Exact.Check(s + "value 1", expected.Value(), CorvaEngine.Random.value),
                    Exact.Check(s + "value 2", expected.Value(), CorvaEngine.Random.value),
                    Exact.Check(s + "Range(2, 7)", expected.Range(2f, 7f), CorvaEngine.Random.Range(2f, 7f)),
                    Exact.Check(s + "Range(7, -3)", expected.Range(7f, -3f), CorvaEngine.Random.Range(7f, -3f)),
                    Exact.Check(s + "Range(0, 10)", expected.Range(0, 10), CorvaEngine.Random.Range(0, 10)),
                    Exact.Check(s + "Range(5, 2)", expected.Range(5, 2), CorvaEngine.Random.Range(5, 2)),
                    Exact.Check(s + "Range(-1000000, 1000000)", expected.Range(-1000000, 1000000), CorvaEngine.Random.Range(-1000000, 1000000)),
                    // Equal ends draw nothing: the value after it is the next step's.
                    Exact.Check(s + "Range(2, 2)", 2, CorvaEngine.Random.Range(2, 2)),
                    Exact.Check(s + "value after Range(2, 2)", expected.Value(), CorvaEngine.Random.value));
            }
        }

        // Two draws: an angle in [0, 2 pi], then a radius the square root of a draw in [0, 1].
        [CorvaTest]
        public static void InsideUnitCircleTakesAnAngleThenARadius()
        {
            Xorshift expected = new Xorshift(99);
            CorvaEngine.Random.seed = 99;
            for (int i = 0; i < 5; ++i)
            {
                double angle = expected.Range(0f, 6.2831855f);
                double radius = Math.Sqrt(expected.Range(0f, 1f));
                Vector2 point = CorvaEngine.Random.insideUnitCircle;
                Assert.Near(Math.Cos(angle) * radius, point.x, 1e-6, "x of point " + i);
                Assert.Near(Math.Sin(angle) * radius, point.y, 1e-6, "y of point " + i);
            }
            Assert.Equal(expected.Value(), CorvaEngine.Random.value, "the draw after the points");
        }

        [CorvaTest]
        public static void IntRangesStayInsideTheirEnds()
        {
            CorvaEngine.Random.seed = 4;
            bool sawFive = false, sawThree = false;
            for (int i = 0; i < 1000; ++i)
            {
                int up = CorvaEngine.Random.Range(0, 3);
                Assert.True(up >= 0 && up < 3, "Range(0, 3) gave " + up);
                int down = CorvaEngine.Random.Range(5, 2);
                Assert.True(down > 2 && down <= 5, "Range(5, 2) gave " + down);
                sawFive |= down == 5;
                sawThree |= down == 3;
                float f = CorvaEngine.Random.value;
                Assert.True(f >= 0f && f <= 1f, "value gave " + f);
            }
            Assert.True(sawFive && sawThree, "Range(5, 2) reaches both 5 and 3");
        }
    }
}
