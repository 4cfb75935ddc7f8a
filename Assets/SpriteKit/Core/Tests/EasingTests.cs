// The kit's 42 easing curves against a double-precision table written here from the curves'
// formulas, at the start, a quarter, just before and at the midpoint, three quarters and the end
// of the pass, for rising, falling and flat changes over durations other than 1.
using System;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitTests.EasingTests
{
    public static class EasingTests
    {
        const double kS = 1.70158;
        const double kTwoPi = 6.28318548;

        static double BounceOut(double t, double b, double c, double d)
        {
            double u = t / d;
            if (u < 0.363636374) return c * 7.5625 * u * u + b;
            if (u < 0.727272749) { double v = u - 0.545454562; return c * (7.5625 * v * v + 0.75) + b; }
            if (u < 0.909090936) { double v = u - 0.818181813; return c * (7.5625 * v * v + 0.9375) + b; }
            double w = u - 0.954545438;
            return c * (7.5625 * w * w + 0.984375) + b;
        }

        static double ElasticIn(double t, double b, double c, double d, double p)
        {
            if (t == 0 || c == 0) return b;
            double u = t / d;
            if (u == 1) return b + c;
            double s = p / 4, v = u - 1;
            return -(c * Math.Pow(2, 10 * v) * Math.Sin((v * d - s) * kTwoPi / p)) + b;
        }

        static double ElasticOut(double t, double b, double c, double d, double p)
        {
            if (t == 0 || c == 0) return b;
            double u = t / d;
            if (u == 1) return b + c;
            double s = p / 4;
            return c * Math.Pow(2, -10 * u) * Math.Sin((u * d - s) * kTwoPi / p) + c + b;
        }

        // The out half to the midpoint, then the in half from it.
        static double OutIn(int outKind, int inKind, double t, double b, double c, double d)
        {
            if (t < d / 2) return Expected(outKind, t * 2, b, c / 2, d);
            return Expected(inKind, t * 2 - d, b + c / 2, c / 2, d);
        }

        static double Expected(int kind, double t, double b, double c, double d)
        {
            double u = t / d, h = t / (d / 2);
            switch (kind)
            {
                case 0: return c * t / d + b;
                case 1: return c * u * u * ((kS + 1) * u - kS) + b;
                case 2: { double v = u - 1; return c * (v * v * ((kS + 1) * v + kS) + 1) + b; }
                case 3:
                {
                    double s = kS * 1.525;
                    if (h < 1) return c / 2 * (h * h * ((s + 1) * h - s)) + b;
                    double g = h - 2;
                    return c / 2 * (g * g * ((s + 1) * g + s) + 2) + b;
                }
                case 4: return OutIn(2, 1, t, b, c, d);
                case 5: return c - BounceOut(d - t, 0, c, d) + b;
                case 6: return BounceOut(t, b, c, d);
                case 7: return t < d / 2 ? Expected(5, 2 * t, 0, c, d) * 0.5 + b : BounceOut(2 * t - d, 0, c, d) * 0.5 + c * 0.5 + b;
                case 8: return OutIn(6, 5, t, b, c, d);
                case 9: return -c * (Math.Sqrt(1 - u * u) - 1) + b;
                case 10: return c * Math.Sqrt(1 - (u - 1) * (u - 1)) + b;
                case 11: return h < 1 ? -c / 2 * (Math.Sqrt(1 - h * h) - 1) + b : c / 2 * (Math.Sqrt(1 - (h - 2) * (h - 2)) + 1) + b;
                case 12: return OutIn(10, 9, t, b, c, d);
                case 13: return c * u * u * u + b;
                case 14: return c * (Math.Pow(u - 1, 3) + 1) + b;
                case 15: return h < 1 ? c / 2 * h * h * h + b : c / 2 * (Math.Pow(h - 2, 3) + 2) + b;
                case 16: return OutIn(14, 13, t, b, c, d);
                case 17: return ElasticIn(t, b, c, d, d * 0.3);
                case 18: return ElasticOut(t, b, c, d, d * 0.3);
                case 19:
                {
                    if (t == 0 || c == 0) return b;
                    if (h == 2) return b + c;
                    double p = d * 0.45, s = p / 4, v = h - 1;
                    if (h < 1) return -0.5 * (c * Math.Pow(2, 10 * v) * Math.Sin((v * d - s) * kTwoPi / p)) + b;
                    return c * Math.Pow(2, -10 * v) * Math.Sin((v * d - s) * kTwoPi / p) * 0.5 + c + b;
                }
                case 20:
                    if (t < d / 2) return ElasticOut(t * 2, b, c / 2, d, d * 0.3);
                    return ElasticIn(t * 2 - d, b + c / 2, c / 2, d, d * 0.3);
                case 21: return c * Math.Pow(2, 10 * (u - 1)) + b;
                case 22: return c * (1 - Math.Pow(2, -10 * u)) + b;
                case 23: return h < 1 ? c / 2 * Math.Pow(2, 10 * (h - 1)) + b : c / 2 * (2 - Math.Pow(2, -10 * (h - 1))) + b;
                case 24: return OutIn(22, 21, t, b, c, d);
                case 25: return c * u * u + b;
                case 26: return -c * u * (u - 2) + b;
                case 27: return h < 1 ? c / 2 * h * h + b : -c / 2 * ((h - 1) * (h - 3) - 1) + b;
                case 28: return OutIn(26, 25, t, b, c, d);
                case 29: return c * Math.Pow(u, 4) + b;
                case 30: return -c * (Math.Pow(u - 1, 4) - 1) + b;
                case 31: return h < 1 ? c / 2 * Math.Pow(h, 4) + b : -c / 2 * (Math.Pow(h - 2, 4) - 2) + b;
                case 32: return OutIn(30, 29, t, b, c, d);
                case 33: return c * Math.Pow(u, 5) + b;
                case 34: return c * (Math.Pow(u - 1, 5) + 1) + b;
                case 35: return h < 1 ? c / 2 * Math.Pow(h, 5) + b : c / 2 * (Math.Pow(h - 2, 5) + 2) + b;
                case 36: return OutIn(34, 33, t, b, c, d);
                case 37: return -c * Math.Cos(u * Math.PI / 2) + c + b;
                case 38: return c * Math.Sin(u * Math.PI / 2) + b;
                case 39: return -c / 2 * (Math.Cos(Math.PI * t / d) - 1) + b;
                case 40: return OutIn(38, 37, t, b, c, d);
                default:
                {
                    double w = Math.Min(1, Math.Max(0, u));
                    double v = (Math.Sin(w * Math.PI * (0.2 + 2.5 * w * w * w)) * Math.Pow(1 - w, 2.2) + w) * (1 + 1.2 * (1 - w));
                    return b + c * v;
                }
            }
        }

        static void Close(double expected, float actual, string what)
        {
            double tolerance = Math.Max(1e-5 * Math.Abs(expected), 1e-6);
            // Single-precision inputs and steps: the change's size bounds the rounding of the sum.
            Assert.True(Math.Abs(expected - actual) <= tolerance,
                        what + ": expected " + expected.ToString("R") + ", got " + actual.ToString("R"));
        }

        [CorvaTest]
        public static void EveryCurveMatchesItsFormula()
        {
            float[][] cases = { new float[] { 2f, 5f, 3f }, new float[] { 1f, -4f, 0.5f }, new float[] { 3f, 0f, 2f } };
            for (int kind = 0; kind < 42; ++kind)
            {
                EasingFunction f = QuibAnimation.GetEasingFunction((QuibAnimation.EASING_TYPE)kind);
                foreach (float[] bcd in cases)
                {
                    float b = bcd[0], c = bcd[1], d = bcd[2];
                    float[] times = { 0f, d / 4f, d / 2f - d / 1000f, d / 2f, 3f * d / 4f, d };
                    foreach (float t in times)
                        Close(Expected(kind, t, b, c, d), f(t, b, c, d),
                              (QuibAnimation.EASING_TYPE)kind + " at t " + t + " (b " + b + ", c " + c + ", d " + d + ")");
                }
            }
        }

        [CorvaTest]
        public static void KindsOutsideTheTableAreLinear()
        {
            int[] outside = { 42, -1, int.MaxValue };
            foreach (int kind in outside)
            {
                EasingFunction f = QuibAnimation.GetEasingFunction((QuibAnimation.EASING_TYPE)kind);
                Assert.Equal(3.5f, f(1f, 2f, 6f, 4f), "kind " + kind + ": 2 + 6 x 1/4");
            }
        }

        [CorvaTest]
        public static void TheStatedDepartures()
        {
            Assert.Equal(2f + 5f / 1024f, QuibAnimation.ExponentialIn(0f, 2f, 5f, 3f), "exponential in at 0 is b + c/1024");
            Assert.Equal(2f + 5f * (1f - 1f / 1024f), QuibAnimation.ExponentialOut(3f, 2f, 5f, 3f), "exponential out at d is b + c(1 - 1/1024)");
            for (int i = 0; i <= 8; ++i)
                Assert.Equal(2f, QuibAnimation.ElasticIn(i * 0.375f, 2f, 0f, 3f), "elastic in with c 0 at t " + i * 0.375f);
            Assert.Equal(7f, QuibAnimation.ElasticIn(3f, 2f, 5f, 3f), "elastic in at d is exactly b + c");
            Assert.Equal(7f, QuibAnimation.BounceOut(3f, 2f, 5f, 3f), "bounce out at the end");
            Assert.Near(7.0, QuibAnimation.BounceOut(1f / 2.75f, 2f, 5f, 1f), 1e-5, "the first two bounces meet at b + c");
            Assert.Equal(2f, QuibAnimation.Spring(0f, 2f, 5f, 3f), "spring at 0");
            Assert.Equal(7f, QuibAnimation.Spring(4.5f, 2f, 5f, 3f), "spring beyond d is b + c");
            Assert.Near(4.5, QuibAnimation.QuadraticInOut(0.5f, 2f, 5f, 1f), 1e-6, "quadratic in-out is continuous at the middle");
            // The exponential out-in starts its in half at b + c/2 with the exponential-in's own
            // c/1024 at its start: c/2048 above the midpoint.
            Assert.Near(4.5 + 5.0 / 2048, QuibAnimation.ExponentialOutIn(1.5f, 2f, 5f, 3f), 1e-5, "EXPONENTIAL_OUT_IN at d/2");
            int[] outIn = { 4, 8, 12, 16, 20, 28, 32, 36, 40 };
            foreach (int kind in outIn)
            {
                EasingFunction f = QuibAnimation.GetEasingFunction((QuibAnimation.EASING_TYPE)kind);
                Assert.Near(4.5, f(1.5f, 2f, 5f, 3f), 1e-5, (QuibAnimation.EASING_TYPE)kind + " at d/2 is b + c/2");
            }
            Assert.Equal(0f, QuibAnimation.RecoilOffset(5f, 0f), "no recoil at 0");
            Assert.Equal(0f, QuibAnimation.RecoilOffset(5f, 1f), "none at 1");
            Assert.Near(5.0 * Math.Pow(2, -0.75), QuibAnimation.RecoilOffset(5f, 0.075f), 1e-5, "the kick at 0.075");
        }
    }
}
