// Colour arithmetic against the same arithmetic on local floats, in one run: Color.Lerp against
// four clamped lerps in double written out, and the Color32 conversion against four clamps,
// scalings and truncations written out; each loop writes one result per input into an array.
// Goal: each within 2x the written-out loop.
using System;
using CorvaEngine;

namespace CorvaTests.Benchmarks
{
    public static class ColorBenchmark
    {
        const int kLength = 1000;
        const int kPasses = 1000;
        const int kOperations = kLength * kPasses;
        const double kGoal = 2.0;

        static readonly Color[] s_A = new Color[kLength];
        static readonly Color[] s_B = new Color[kLength];
        static readonly float[] s_T = new float[kLength];
        static readonly Color[] s_ColorOut = new Color[kLength];
        static readonly Color32[] s_BytesOut = new Color32[kLength];
        static readonly float[] s_FloatOut = new float[4 * kLength];
        static readonly byte[] s_ByteOut = new byte[4 * kLength];

        static void MakeInputs()
        {
            var random = new System.Random(6502);
            for (int i = 0; i < kLength; ++i)
            {
                s_A[i] = new Color((float)random.NextDouble(), (float)random.NextDouble(), (float)random.NextDouble(), (float)random.NextDouble());
                s_B[i] = new Color((float)(random.NextDouble() * 1.5 - 0.25), (float)random.NextDouble(), (float)random.NextDouble(), 1f);
                s_T[i] = (float)(random.NextDouble() * 1.4 - 0.2);
            }
        }

        static void Lerp()
        {
            for (int pass = 0; pass < kPasses; ++pass)
                for (int i = 0; i < kLength; ++i)
                    s_ColorOut[i] = Color.Lerp(s_A[i], s_B[i], s_T[i]);
        }

        static float LerpFloat(float from, float to, double t) { return (float)(from + ((double)to - from) * t); }

        static void LerpWrittenOut()
        {
            for (int pass = 0; pass < kPasses; ++pass)
                for (int i = 0; i < kLength; ++i)
                {
                    Color a = s_A[i], b = s_B[i];
                    float t = s_T[i];
                    double u = t < 0f ? 0.0 : t > 1f ? 1.0 : t;
                    s_FloatOut[4 * i] = LerpFloat(a.r, b.r, u);
                    s_FloatOut[4 * i + 1] = LerpFloat(a.g, b.g, u);
                    s_FloatOut[4 * i + 2] = LerpFloat(a.b, b.b, u);
                    s_FloatOut[4 * i + 3] = LerpFloat(a.a, b.a, u);
                }
        }

        static void Convert()
        {
            for (int pass = 0; pass < kPasses; ++pass)
                for (int i = 0; i < kLength; ++i)
                    s_BytesOut[i] = s_B[i];
        }

        static byte ChannelWrittenOut(float v)
        {
            float c = v > 0f ? (v < 1f ? v : 1f) : 0f;
            return (byte)((uint)((double)c * 255.0) & 0xFF);
        }

        static void ConvertWrittenOut()
        {
            for (int pass = 0; pass < kPasses; ++pass)
                for (int i = 0; i < kLength; ++i)
                {
                    Color c = s_B[i];
                    s_ByteOut[4 * i] = ChannelWrittenOut(c.r);
                    s_ByteOut[4 * i + 1] = ChannelWrittenOut(c.g);
                    s_ByteOut[4 * i + 2] = ChannelWrittenOut(c.b);
                    s_ByteOut[4 * i + 3] = ChannelWrittenOut(c.a);
                }
        }

        [CorvaTest]
        public static void ColourOperationsAgainstTheWrittenOutArithmetic()
        {
            MakeInputs();
            Lerp(); LerpWrittenOut(); Convert(); ConvertWrittenOut();
            for (int i = 0; i < kLength; ++i)
            {
                Assert.Equal(s_FloatOut[4 * i], s_ColorOut[i].r, "the written-out lerp computes the same");
                Assert.Equal(s_ByteOut[4 * i], s_BytesOut[i].r, "the written-out conversion computes the same");
            }
            double lerp = double.MaxValue, lerpOut = double.MaxValue, convert = double.MaxValue, convertOut = double.MaxValue;
            for (int round = 0; round < Figures.kRounds; ++round)
            {
                lerp = Math.Min(lerp, Figures.Seconds(Lerp));
                lerpOut = Math.Min(lerpOut, Figures.Seconds(LerpWrittenOut));
                convert = Math.Min(convert, Figures.Seconds(Convert));
                convertOut = Math.Min(convertOut, Figures.Seconds(ConvertWrittenOut));
            }
            double lerpNs = Figures.NanosecondsPer(lerp, kOperations), lerpOutNs = Figures.NanosecondsPer(lerpOut, kOperations);
            double convertNs = Figures.NanosecondsPer(convert, kOperations), convertOutNs = Figures.NanosecondsPer(convertOut, kOperations);
            Figures.Report("colours, ns per operation, best of " + Figures.kRounds + " rounds of " + kOperations + ":");
            Figures.Report("  Color.Lerp " + Figures.Format(lerpNs) + ", written out " + Figures.Format(lerpOutNs) + ": " +
                           Figures.Format(lerpNs / lerpOutNs) + "x");
            Figures.Report("  Color to Color32 " + Figures.Format(convertNs) + ", written out " + Figures.Format(convertOutNs) + ": " +
                           Figures.Format(convertNs / convertOutNs) + "x");
            Figures.Goal(lerpNs <= kGoal * lerpOutNs, "Color.Lerp within " + kGoal + "x the written-out loop");
            Figures.Goal(convertNs <= kGoal * convertOutNs, "the Color32 conversion within " + kGoal + "x the written-out loop");
            Figures.FailOnMissedGoals();
        }
    }
}
