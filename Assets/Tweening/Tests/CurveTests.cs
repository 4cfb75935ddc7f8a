// The 28 curves against the published easing equations written out here in double precision
// (with this library's own forms where it differs: Spring, BounceOut's third bound, ElasticOut's
// ends, Linear's clamping), the angle interpolation and the kick curve.
using System;
using CorvaEngine;
using CorvaTests;

namespace TweenTests
{
    public static class CurveTests
    {
        static double Reference(CurveKind kind, double s, double e, double t)
        {
            double d = e - s, u;
            const double k = 1.70158;
            switch (kind)
            {
                case CurveKind.QuadIn: return d * t * t + s;
                case CurveKind.QuadOut: return -d * t * (t - 2) + s;
                case CurveKind.QuadInOut:
                    u = t * 2;
                    if (u < 1) return d / 2 * u * u + s;
                    u -= 1; return -d / 2 * (u * (u - 2) - 1) + s;
                case CurveKind.CubicIn: return d * Math.Pow(t, 3) + s;
                case CurveKind.CubicOut: return d * (Math.Pow(t - 1, 3) + 1) + s;
                case CurveKind.CubicInOut:
                    u = t * 2;
                    if (u < 1) return d / 2 * Math.Pow(u, 3) + s;
                    return d / 2 * (Math.Pow(u - 2, 3) + 2) + s;
                case CurveKind.QuartIn: return d * Math.Pow(t, 4) + s;
                case CurveKind.QuartOut: return -d * (Math.Pow(t - 1, 4) - 1) + s;
                case CurveKind.QuartInOut:
                    u = t * 2;
                    if (u < 1) return d / 2 * Math.Pow(u, 4) + s;
                    return -d / 2 * (Math.Pow(u - 2, 4) - 2) + s;
                case CurveKind.QuintIn: return d * Math.Pow(t, 5) + s;
                case CurveKind.QuintOut: return d * (Math.Pow(t - 1, 5) + 1) + s;
                case CurveKind.QuintInOut:
                    u = t * 2;
                    if (u < 1) return d / 2 * Math.Pow(u, 5) + s;
                    return d / 2 * (Math.Pow(u - 2, 5) + 2) + s;
                case CurveKind.SineIn: return -d * Math.Cos(t * Math.PI / 2) + d + s;
                case CurveKind.SineOut: return d * Math.Sin(t * Math.PI / 2) + s;
                case CurveKind.SineInOut: return -d / 2 * (Math.Cos(Math.PI * t) - 1) + s;
                case CurveKind.ExpoIn: return d * Math.Pow(2, 10 * (t - 1)) + s;
                case CurveKind.ExpoOut: return d * (1 - Math.Pow(2, -10 * t)) + s;
                case CurveKind.ExpoInOut:
                    u = t * 2;
                    if (u < 1) return d / 2 * Math.Pow(2, 10 * (u - 1)) + s;
                    return d / 2 * (2 - Math.Pow(2, -10 * (u - 1))) + s;
                case CurveKind.CircIn: return -d * (Math.Sqrt(1 - t * t) - 1) + s;
                case CurveKind.CircOut: return d * Math.Sqrt(1 - (t - 1) * (t - 1)) + s;
                case CurveKind.CircInOut:
                    u = t * 2;
                    if (u < 1) return -d / 2 * (Math.Sqrt(1 - u * u) - 1) + s;
                    u -= 2; return d / 2 * (Math.Sqrt(1 - u * u) + 1) + s;
                case CurveKind.Linear: return s + d * Math.Min(1, Math.Max(0, t));
                case CurveKind.Spring:
                    u = Math.Min(1, Math.Max(0, t));
                    u = (Math.Sin(u * Math.PI * (0.2 + 2.5 * u * u * u)) * Math.Pow(1 - u, 2.2) + u) * (1 + 1.2 * (1 - u));
                    return s + d * u;
                case CurveKind.BounceOut:
                    if (t < 1 / 2.75) return d * (7.5625 * t * t) + s;
                    if (t < 2 / 2.75) { u = t - 1.5 / 2.75; return d * (7.5625 * u * u + 0.75) + s; }
                    if (t < 2.5 / 2.75) { u = t - 2.25 / 2.75; return d * (7.5625 * u * u + 0.9375) + s; }
                    u = t - 2.625 / 2.75; return d * (7.5625 * u * u + 0.984375) + s;
                case CurveKind.BackIn: return d * t * t * ((k + 1) * t - k) + s;
                case CurveKind.BackOut: u = t - 1; return d * (u * u * ((k + 1) * u + k) + 1) + s;
                case CurveKind.BackInOut:
                    {
                        double k2 = k * 1.525;
                        u = t * 2;
                        if (u < 1) return d / 2 * (u * u * ((k2 + 1) * u - k2)) + s;
                        u -= 2; return d / 2 * (u * u * ((k2 + 1) * u + k2) + 2) + s;
                    }
                case CurveKind.ElasticOut:
                    if (t == 0) return s;
                    if (t == 1) return s + d;
                    {
                        // The period, phase and 2 pi as the single-precision constants they are.
                        double p = 0.3f, q = 0.075f, twoPi = 6.2831855f;
                        return d * Math.Pow(2, -10 * t) * Math.Sin((t - q) * twoPi / p) + d + s;
                    }
            }
            throw new ArgumentException("no reference for " + kind);
        }

        [CorvaTest]
        public static void EveryCurveFollowsItsEquationAcrossAndBeyondThePass()
        {
            float[] times = { 0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1f, 1.5f, -0.25f };
            float[][] ends = { new[] { 2f, 7f }, new[] { 3f, -1f } };
            int checkedValues = 0;
            System.Collections.Generic.List<string> misses = new System.Collections.Generic.List<string>();
            for (int member = 0; member < 28; ++member)
            {
                CurveKind kind = (CurveKind)member;
                CurveFunction curve = Tweener.CurveFor(kind);
                Assert.True(curve != null, kind + " has a function");
                foreach (float[] pair in ends)
                {
                    foreach (float t in times)
                    {
                        double expected = Reference(kind, pair[0], pair[1], t);
                        float actual = curve(pair[0], pair[1], t);
                        string what = kind + "(" + pair[0] + ", " + pair[1] + ", " + t.ToString("R") + ")";
                        if (double.IsNaN(expected))
                        {
                            Assert.True(float.IsNaN(actual), what + " is not a number, got " + actual.ToString("R"));
                            continue;
                        }
                        double tolerance = 1e-6 * Math.Abs(pair[1] - pair[0]) + 1e-6;
                        if (Math.Abs(expected - actual) > tolerance)
                            misses.Add(what + ": expected " + expected.ToString("R") + ", got " + actual.ToString("R"));
                        ++checkedValues;
                    }
                }
            }
            Assert.True(misses.Count == 0, misses.Count + " values off: " + string.Join("; ", misses.ToArray()));
            Assert.True(Tweener.CurveFor(CurveKind.Kick) == null, "Kick has no function");
            Assert.True(checkedValues > 28 * 2 * 10, "most values are numbers");
        }

        [CorvaTest]
        public static void TheCurvesEdgesAreThoseOfTheLibrary()
        {
            Assert.Near(2.0 + 5.0 * (7.5625 * Math.Pow(0.5 - 0.54545456, 2) + 0.75), Tweener.BounceOut(2f, 7f, 0.5f), 2e-6, "BounceOut(0.5)");
            Assert.Near(2.0 + 5.0 / 1024.0, Tweener.ExpoIn(2f, 7f, 0f), 1e-6, "ExpoIn(0) stops 1/1024 in");
            Assert.Near(7.0 - 5.0 / 1024.0, Tweener.ExpoOut(2f, 7f, 1f), 1e-6, "ExpoOut(1) stops 1/1024 short");
            Assert.Equal(7f, Tweener.Linear(2f, 7f, 1.5f), "Linear clamps");
            Assert.Near(2.0 + 2.25 * 5.0, Tweener.QuadIn(2f, 7f, 1.5f), 1e-5, "QuadIn does not clamp");
            foreach (float t in new[] { 0f, 0.3f, 0.5f, 0.99f, 1f, 1.5f })
                Assert.Equal(4f, Tweener.ElasticOut(4f, 4f, t), "ElasticOut with s = e at " + t);
            // The third bound of BounceOut is compared in double: a float just below it in double
            // precision but rounding to it in float takes the third branch.
            float below = 0.90909088f;
            Assert.True((double)below < 2.5 / 2.75, "the float below the bound");
            double third = 7.5625 * Math.Pow(below - 0.8181818, 2) + 0.9375;
            Assert.Near(third, Tweener.BounceOut(0f, 1f, below), 1e-6, "BounceOut just below the third bound");
        }

        [CorvaTest]
        public static void AnglesInterpolateAlongTheShorterArcAndKicksDecay()
        {
            // From 100: differences -181 and 181 go round through 0/360; exactly 180 either way not.
            Assert.Near(100.0 + 179.0 * 0.5, Tweener.AngleLerp(100f, -81f, 0.5f), 1e-4, "difference -181");
            Assert.Near(100.0 - 180.0 * 0.5, Tweener.AngleLerp(100f, -80f, 0.5f), 1e-4, "difference -180");
            Assert.Near(100.0 + 180.0 * 0.5, Tweener.AngleLerp(100f, 280f, 0.5f), 1e-4, "difference 180");
            Assert.Near(100.0 - 179.0 * 0.5, Tweener.AngleLerp(100f, 281f, 0.5f), 1e-4, "difference 181");
            Assert.Equal(360f, Tweener.AngleLerp(350f, 10f, 0.5f), "350 to 10 passes 360");
            Assert.Equal(0f, Tweener.AngleLerp(10f, 350f, 0.5f), "10 to 350 passes 0");
            Assert.Near(Math.Pow(2, -0.75), Tweener.KickCurve(1f, 0.075f), 1e-5, "a quarter period");
            Assert.Equal(0f, Tweener.KickCurve(3f, 0f), "at rest at 0");
            Assert.Equal(0f, Tweener.KickCurve(3f, 1f), "at rest at 1");
            Assert.Near(2.0 * Math.Pow(2, -4) * Math.Sin(0.4 * 2 * Math.PI / 0.3), Tweener.KickCurve(2f, 0.4f), 1e-5, "decaying");
        }
    }
}
