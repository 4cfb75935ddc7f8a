// The easing curves, f(start, end, t) with single-precision constants, bound once per tween; the
// angle interpolation along the shorter arc and the kick curve, which the steps call directly.
using CorvaEngine;

public partial class Tweener
{
    const float kPi = 3.1415927f;
    const float kHalfPi = 1.5707964f;
    const float kTwoPi = 6.2831855f;

    // One delegate per member, made once: binding a tween's curve allocates nothing.
    static readonly CurveFunction[] s_Curves =
    {
        QuadIn, QuadOut, QuadInOut, CubicIn, CubicOut, CubicInOut, QuartIn, QuartOut, QuartInOut,
        QuintIn, QuintOut, QuintInOut, SineIn, SineOut, SineInOut, ExpoIn, ExpoOut, ExpoInOut,
        CircIn, CircOut, CircInOut, Linear, Spring, BounceOut, BackIn, BackOut, BackInOut, ElasticOut,
    };

    public void BindCurve()
    {
        CurveFunction curve = CurveFor(curveKind);
        if (curve != null)
            easeFunction = curve;
    }

    // The function of a member, or null for Kick and values beyond the table.
    public static CurveFunction CurveFor(CurveKind kind)
    {
        int index = (int)kind;
        return index >= 0 && index < s_Curves.Length ? s_Curves[index] : null;
    }

    public static float QuadIn(float s, float e, float t) { float d = e - s; return d * t * t + s; }
    public static float QuadOut(float s, float e, float t) { float d = e - s; return -d * t * (t - 2f) + s; }

    public static float QuadInOut(float s, float e, float t)
    {
        float d = e - s;
        float u = t / 0.5f;
        if (u < 1f)
            return d / 2f * u * u + s;
        u -= 1f;
        return -d / 2f * (u * (u - 2f) - 1f) + s;
    }

    public static float CubicIn(float s, float e, float t) { float d = e - s; return d * t * t * t + s; }
    public static float CubicOut(float s, float e, float t) { float d = e - s; float u = t - 1f; return d * (u * u * u + 1f) + s; }

    public static float CubicInOut(float s, float e, float t)
    {
        float d = e - s;
        float u = t / 0.5f;
        if (u < 1f)
            return d / 2f * u * u * u + s;
        u -= 2f;
        return d / 2f * (u * u * u + 2f) + s;
    }

    public static float QuartIn(float s, float e, float t) { float d = e - s; return d * t * t * t * t + s; }
    public static float QuartOut(float s, float e, float t) { float d = e - s; float u = t - 1f; return -d * (u * u * u * u - 1f) + s; }

    public static float QuartInOut(float s, float e, float t)
    {
        float d = e - s;
        float u = t / 0.5f;
        if (u < 1f)
            return d / 2f * u * u * u * u + s;
        u -= 2f;
        return -d / 2f * (u * u * u * u - 2f) + s;
    }

    public static float QuintIn(float s, float e, float t) { float d = e - s; return d * t * t * t * t * t + s; }
    public static float QuintOut(float s, float e, float t) { float d = e - s; float u = t - 1f; return d * (u * u * u * u * u + 1f) + s; }

    public static float QuintInOut(float s, float e, float t)
    {
        float d = e - s;
        float u = t / 0.5f;
        if (u < 1f)
            return d / 2f * u * u * u * u * u + s;
        u -= 2f;
        return d / 2f * (u * u * u * u * u + 2f) + s;
    }

    public static float SineIn(float s, float e, float t) { float d = e - s; return -d * Mathf.Cos(t * kHalfPi) + d + s; }
    public static float SineOut(float s, float e, float t) { float d = e - s; return d * Mathf.Sin(t * kHalfPi) + s; }
    public static float SineInOut(float s, float e, float t) { float d = e - s; return -d / 2f * (Mathf.Cos(kPi * t) - 1f) + s; }

    public static float ExpoIn(float s, float e, float t) { float d = e - s; return d * Mathf.Pow(2f, 10f * (t - 1f)) + s; }
    public static float ExpoOut(float s, float e, float t) { float d = e - s; return d * (1f - Mathf.Pow(2f, -10f * t)) + s; }

    public static float ExpoInOut(float s, float e, float t)
    {
        float d = e - s;
        float u = t / 0.5f;
        if (u < 1f)
            return d / 2f * Mathf.Pow(2f, 10f * (u - 1f)) + s;
        u -= 1f;
        return d / 2f * (2f - Mathf.Pow(2f, -10f * u)) + s;
    }

    public static float CircIn(float s, float e, float t) { float d = e - s; return -d * (Mathf.Sqrt(1f - t * t) - 1f) + s; }
    public static float CircOut(float s, float e, float t) { float d = e - s; float u = t - 1f; return d * Mathf.Sqrt(1f - u * u) + s; }

    public static float CircInOut(float s, float e, float t)
    {
        float d = e - s;
        float u = t / 0.5f;
        if (u < 1f)
            return -d / 2f * (Mathf.Sqrt(1f - u * u) - 1f) + s;
        u -= 2f;
        return d / 2f * (Mathf.Sqrt(1f - u * u) + 1f) + s;
    }

    public static float Linear(float s, float e, float t) { return Mathf.Lerp(s, e, t); }

    public static float Spring(float s, float e, float t)
    {
        t = Mathf.Clamp01(t);
        t = (Mathf.Sin(t * kPi * (0.2f + 2.5f * t * t * t)) * Mathf.Pow(1f - t, 2.2f) + t) * (1f + 1.2f * (1f - t));
        return s + (e - s) * t;
    }

    public static float BounceOut(float s, float e, float t)
    {
        const float c = 7.5625f;
        float d = e - s;
        if (t < 1f / 2.75f)
            return d * (c * t * t) + s;
        if (t < 2f / 2.75f)
        {
            float u = t - 1.5f / 2.75f;
            return d * (c * u * u + 0.75f) + s;
        }
        if ((double)t < 2.5 / 2.75)
        {
            float u = t - 2.25f / 2.75f;
            return d * (c * u * u + 0.9375f) + s;
        }
        float v = t - 2.625f / 2.75f;
        return d * (c * v * v + 0.984375f) + s;
    }

    public static float BackIn(float s, float e, float t)
    {
        const float k = 1.70158f;
        float d = e - s;
        return d * t * t * ((k + 1f) * t - k) + s;
    }

    public static float BackOut(float s, float e, float t)
    {
        const float k = 1.70158f;
        float d = e - s;
        float u = t - 1f;
        return d * (u * u * ((k + 1f) * u + k) + 1f) + s;
    }

    public static float BackInOut(float s, float e, float t)
    {
        const float k = 1.70158f * 1.525f;
        float d = e - s;
        float u = t / 0.5f;
        if (u < 1f)
            return d / 2f * (u * u * ((k + 1f) * u - k)) + s;
        u -= 2f;
        return d / 2f * (u * u * ((k + 1f) * u + k) + 2f) + s;
    }

    public static float ElasticOut(float s, float e, float t)
    {
        const float p = 0.3f;
        float d = e - s;
        if (t == 0f)
            return s;
        if (t == 1f)
            return s + d;
        float a = d;
        float q = p / 4f;
        // Carried in double: before the pass (t < 0) the growing exponential magnifies a float
        // sine's rounding well past the value's own precision.
        double wave = a * System.Math.Pow(2.0, -10.0 * t) * System.Math.Sin((t - (double)q) * kTwoPi / p);
        return (float)(wave + d + s);
    }

    public static float AngleLerp(float s, float e, float t)
    {
        const float min = 0f, max = 360f;
        float half = Mathf.Abs((max - min) * 0.5f);
        if (e - s < -half)
            return s + ((max - s) + e) * t;
        if (e - s > half)
            return s - ((max - e) + s) * t;
        return s + (e - s) * t;
    }

    public static float KickCurve(float amplitude, float t)
    {
        if (t == 0f || t == 1f)
            return 0f;
        return amplitude * Mathf.Pow(2f, -10f * t) * Mathf.Sin(t * kTwoPi / 0.3f);
    }
}
