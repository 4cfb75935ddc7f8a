// The kit's easing curves, one static function per kind. Every statement stores a single-precision
// value, as the animations keep their state in floats; the trigonometry and powers are Mathf's.
using CorvaEngine;

public abstract partial class QuibAnimation
{
    public enum EASING_TYPE
    {
        LINEAR = 0,
        BACK_IN, BACK_OUT, BACK_IN_OUT, BACK_OUT_IN,
        BOUNCE_IN, BOUNCE_OUT, BOUNCE_IN_OUT, BOUNCE_OUT_IN,
        CIRCULAR_IN, CIRCULAR_OUT, CIRCULAR_IN_OUT, CIRCULAR_OUT_IN,
        CUBIC_IN, CUBIC_OUT, CUBIC_IN_OUT, CUBIC_OUT_IN,
        ELASTIC_IN, ELASTIC_OUT, ELASTIC_IN_OUT, ELASTIC_OUT_IN,
        EXPONENTIAL_IN, EXPONENTIAL_OUT, EXPONENTIAL_IN_OUT, EXPONENTIAL_OUT_IN,
        QUADRATIC_IN, QUADRATIC_OUT, QUADRATIC_IN_OUT, QUADRATIC_OUT_IN,
        QUARTIC_IN, QUARTIC_OUT, QUARTIC_IN_OUT, QUARTIC_OUT_IN,
        QUINTIC_IN, QUINTIC_OUT, QUINTIC_IN_OUT, QUINTIC_OUT_IN,
        SINUSOIDAL_IN, SINUSOIDAL_OUT, SINUSOIDAL_IN_OUT, SINUSOIDAL_OUT_IN,
        SPRING
    }

    const float kBackOvershoot = 1.70158f;
    const float kTwoPi = 6.28318548f;
    const float kHalfPi = 1.57079637f;
    const float kPi = 3.14159274f;

    // A new delegate each call: animations take it once when they start.
    public static EasingFunction GetEasingFunction(EASING_TYPE type)
    {
        switch (type)
        {
            case EASING_TYPE.BACK_IN: return BackIn;
            case EASING_TYPE.BACK_OUT: return BackOut;
            case EASING_TYPE.BACK_IN_OUT: return BackInOut;
            case EASING_TYPE.BACK_OUT_IN: return BackOutIn;
            case EASING_TYPE.BOUNCE_IN: return BounceIn;
            case EASING_TYPE.BOUNCE_OUT: return BounceOut;
            case EASING_TYPE.BOUNCE_IN_OUT: return BounceInOut;
            case EASING_TYPE.BOUNCE_OUT_IN: return BounceOutIn;
            case EASING_TYPE.CIRCULAR_IN: return CircularIn;
            case EASING_TYPE.CIRCULAR_OUT: return CircularOut;
            case EASING_TYPE.CIRCULAR_IN_OUT: return CircularInOut;
            case EASING_TYPE.CIRCULAR_OUT_IN: return CircularOutIn;
            case EASING_TYPE.CUBIC_IN: return CubicIn;
            case EASING_TYPE.CUBIC_OUT: return CubicOut;
            case EASING_TYPE.CUBIC_IN_OUT: return CubicInOut;
            case EASING_TYPE.CUBIC_OUT_IN: return CubicOutIn;
            case EASING_TYPE.ELASTIC_IN: return ElasticIn;
            case EASING_TYPE.ELASTIC_OUT: return ElasticOut;
            case EASING_TYPE.ELASTIC_IN_OUT: return ElasticInOut;
            case EASING_TYPE.ELASTIC_OUT_IN: return ElasticOutIn;
            case EASING_TYPE.EXPONENTIAL_IN: return ExponentialIn;
            case EASING_TYPE.EXPONENTIAL_OUT: return ExponentialOut;
            case EASING_TYPE.EXPONENTIAL_IN_OUT: return ExponentialInOut;
            case EASING_TYPE.EXPONENTIAL_OUT_IN: return ExponentialOutIn;
            case EASING_TYPE.QUADRATIC_IN: return QuadraticIn;
            case EASING_TYPE.QUADRATIC_OUT: return QuadraticOut;
            case EASING_TYPE.QUADRATIC_IN_OUT: return QuadraticInOut;
            case EASING_TYPE.QUADRATIC_OUT_IN: return QuadraticOutIn;
            case EASING_TYPE.QUARTIC_IN: return QuarticIn;
            case EASING_TYPE.QUARTIC_OUT: return QuarticOut;
            case EASING_TYPE.QUARTIC_IN_OUT: return QuarticInOut;
            case EASING_TYPE.QUARTIC_OUT_IN: return QuarticOutIn;
            case EASING_TYPE.QUINTIC_IN: return QuinticIn;
            case EASING_TYPE.QUINTIC_OUT: return QuinticOut;
            case EASING_TYPE.QUINTIC_IN_OUT: return QuinticInOut;
            case EASING_TYPE.QUINTIC_OUT_IN: return QuinticOutIn;
            case EASING_TYPE.SINUSOIDAL_IN: return SinusoidalIn;
            case EASING_TYPE.SINUSOIDAL_OUT: return SinusoidalOut;
            case EASING_TYPE.SINUSOIDAL_IN_OUT: return SinusoidalInOut;
            case EASING_TYPE.SINUSOIDAL_OUT_IN: return SinusoidalOutIn;
            case EASING_TYPE.SPRING: return Spring;
            default: return Linear;
        }
    }

    public static float Linear(float t, float b, float c, float d) { return c * t / d + b; }

    public static float BackIn(float t, float b, float c, float d) { return BackIn(t, b, c, d, kBackOvershoot); }
    public static float BackIn(float t, float b, float c, float d, float s)
    {
        float u = t / d;
        return c * u * u * ((s + 1f) * u - s) + b;
    }

    public static float BackOut(float t, float b, float c, float d) { return BackOut(t, b, c, d, kBackOvershoot); }
    public static float BackOut(float t, float b, float c, float d, float s)
    {
        float v = t / d - 1f;
        return c * (v * v * ((s + 1f) * v + s) + 1f) + b;
    }

    public static float BackInOut(float t, float b, float c, float d) { return BackInOut(t, b, c, d, kBackOvershoot); }
    public static float BackInOut(float t, float b, float c, float d, float s)
    {
        float s2 = s * 1.525f;
        float h = t / (d / 2f);
        if (h < 1f)
            return c / 2f * (h * h * ((s2 + 1f) * h - s2)) + b;
        float g = h - 2f;
        return c / 2f * (g * g * ((s2 + 1f) * g + s2) + 2f) + b;
    }

    public static float BackOutIn(float t, float b, float c, float d) { return BackOutIn(t, b, c, d, kBackOvershoot); }
    public static float BackOutIn(float t, float b, float c, float d, float s)
    {
        if (t < d / 2f)
            return BackOut(t * 2f, b, c / 2f, d, s);
        return BackIn(t * 2f - d, b + c / 2f, c / 2f, d, s);
    }

    public static float BounceIn(float t, float b, float c, float d) { return c - BounceOut(d - t, 0f, c, d) + b; }

    public static float BounceOut(float t, float b, float c, float d)
    {
        float u = t / d;
        if (u < 1f / 2.75f)
            return c * (7.5625f * u * u) + b;
        if (u < 2f / 2.75f)
        {
            float v = u - 1.5f / 2.75f;
            return c * (7.5625f * v * v + 0.75f) + b;
        }
        if (u < 2.5f / 2.75f)
        {
            float v = u - 2.25f / 2.75f;
            return c * (7.5625f * v * v + 0.9375f) + b;
        }
        float w = u - 2.625f / 2.75f;
        return c * (7.5625f * w * w + 0.984375f) + b;
    }

    public static float BounceInOut(float t, float b, float c, float d)
    {
        if (t < d / 2f)
            return BounceIn(t * 2f, 0f, c, d) * 0.5f + b;
        return BounceOut(t * 2f - d, 0f, c, d) * 0.5f + c * 0.5f + b;
    }

    public static float BounceOutIn(float t, float b, float c, float d)
    {
        if (t < d / 2f)
            return BounceOut(t * 2f, b, c / 2f, d);
        return BounceIn(t * 2f - d, b + c / 2f, c / 2f, d);
    }

    public static float CircularIn(float t, float b, float c, float d)
    {
        float u = t / d;
        return -c * (Mathf.Sqrt(1f - u * u) - 1f) + b;
    }

    public static float CircularOut(float t, float b, float c, float d)
    {
        float v = t / d - 1f;
        return c * Mathf.Sqrt(1f - v * v) + b;
    }

    public static float CircularInOut(float t, float b, float c, float d)
    {
        float h = t / (d / 2f);
        if (h < 1f)
            return -c / 2f * (Mathf.Sqrt(1f - h * h) - 1f) + b;
        float g = h - 2f;
        return c / 2f * (Mathf.Sqrt(1f - g * g) + 1f) + b;
    }

    public static float CircularOutIn(float t, float b, float c, float d)
    {
        if (t < d / 2f)
            return CircularOut(t * 2f, b, c / 2f, d);
        return CircularIn(t * 2f - d, b + c / 2f, c / 2f, d);
    }

    public static float CubicIn(float t, float b, float c, float d)
    {
        float u = t / d;
        return c * u * u * u + b;
    }

    public static float CubicOut(float t, float b, float c, float d)
    {
        float v = t / d - 1f;
        return c * (v * v * v + 1f) + b;
    }

    public static float CubicInOut(float t, float b, float c, float d)
    {
        float h = t / (d / 2f);
        if (h < 1f)
            return c / 2f * h * h * h + b;
        float g = h - 2f;
        return c / 2f * (g * g * g + 2f) + b;
    }

    public static float CubicOutIn(float t, float b, float c, float d)
    {
        if (t < d / 2f)
            return CubicOut(t * 2f, b, c / 2f, d);
        return CubicIn(t * 2f - d, b + c / 2f, c / 2f, d);
    }

    public static float ElasticIn(float t, float b, float c, float d) { return ElasticIn(t, b, c, d, 0f, d * 0.3f); }
    public static float ElasticIn(float t, float b, float c, float d, float a, float p)
    {
        if (t == 0f || c == 0f)
            return b;
        float u = t / d;
        if (u == 1f)
            return b + c;
        float s = ElasticShift(c, ref a, p);
        float v = u - 1f;
        return -(a * Mathf.Pow(2f, 10f * v) * Mathf.Sin((v * d - s) * kTwoPi / p)) + b;
    }

    public static float ElasticOut(float t, float b, float c, float d) { return ElasticOut(t, b, c, d, 0f, d * 0.3f); }
    public static float ElasticOut(float t, float b, float c, float d, float a, float p)
    {
        if (t == 0f || c == 0f)
            return b;
        float u = t / d;
        if (u == 1f)
            return b + c;
        float s = ElasticShift(c, ref a, p);
        return a * Mathf.Pow(2f, -10f * u) * Mathf.Sin((u * d - s) * kTwoPi / p) + c + b;
    }

    public static float ElasticInOut(float t, float b, float c, float d) { return ElasticInOut(t, b, c, d, 0f, d * (0.3f * 1.5f)); }
    public static float ElasticInOut(float t, float b, float c, float d, float a, float p)
    {
        if (t == 0f || c == 0f)
            return b;
        float h = t / (d / 2f);
        if (h == 2f)
            return b + c;
        float s = ElasticShift(c, ref a, p);
        float v = h - 1f;
        if (h < 1f)
            return -0.5f * (a * Mathf.Pow(2f, 10f * v) * Mathf.Sin((v * d - s) * kTwoPi / p)) + b;
        return a * Mathf.Pow(2f, -10f * v) * Mathf.Sin((v * d - s) * kTwoPi / p) * 0.5f + c + b;
    }

    public static float ElasticOutIn(float t, float b, float c, float d) { return ElasticOutIn(t, b, c, d, 0f, d * 0.3f); }
    public static float ElasticOutIn(float t, float b, float c, float d, float a, float p)
    {
        if (t < d / 2f)
            return ElasticOut(t * 2f, b, c / 2f, d, a, p);
        return ElasticIn(t * 2f - d, b + c / 2f, c / 2f, d, a, p);
    }

    // The amplitude and phase shift of the elastic curves: an amplitude below the change becomes
    // the change, with a quarter period's shift.
    static float ElasticShift(float c, ref float a, float p)
    {
        if (a < Mathf.Abs(c))
        {
            a = c;
            return p / 4f;
        }
        return p / kTwoPi * Mathf.Asin(c / a);
    }

    public static float ExponentialIn(float t, float b, float c, float d)
    {
        return c * Mathf.Pow(2f, 10f * (t / d - 1f)) + b;
    }

    public static float ExponentialOut(float t, float b, float c, float d)
    {
        return c * (1f - Mathf.Pow(2f, -10f * t / d)) + b;
    }

    public static float ExponentialInOut(float t, float b, float c, float d)
    {
        float h = t / (d / 2f);
        if (h < 1f)
            return c / 2f * Mathf.Pow(2f, 10f * (h - 1f)) + b;
        return c / 2f * (2f - Mathf.Pow(2f, -10f * (h - 1f))) + b;
    }

    public static float ExponentialOutIn(float t, float b, float c, float d)
    {
        if (t < d / 2f)
            return ExponentialOut(t * 2f, b, c / 2f, d);
        return ExponentialIn(t * 2f - d, b + c / 2f, c / 2f, d);
    }

    public static float QuadraticIn(float t, float b, float c, float d)
    {
        float u = t / d;
        return c * u * u + b;
    }

    public static float QuadraticOut(float t, float b, float c, float d)
    {
        float u = t / d;
        return -c * u * (u - 2f) + b;
    }

    public static float QuadraticInOut(float t, float b, float c, float d)
    {
        float h = t / (d / 2f);
        if (h < 1f)
            return c / 2f * h * h + b;
        float g = h - 1f;
        return -c / 2f * (g * (g - 2f) - 1f) + b;
    }

    public static float QuadraticOutIn(float t, float b, float c, float d)
    {
        if (t < d / 2f)
            return QuadraticOut(t * 2f, b, c / 2f, d);
        return QuadraticIn(t * 2f - d, b + c / 2f, c / 2f, d);
    }

    public static float QuarticIn(float t, float b, float c, float d)
    {
        float u = t / d;
        return c * u * u * u * u + b;
    }

    public static float QuarticOut(float t, float b, float c, float d)
    {
        float v = t / d - 1f;
        return -c * (v * v * v * v - 1f) + b;
    }

    public static float QuarticInOut(float t, float b, float c, float d)
    {
        float h = t / (d / 2f);
        if (h < 1f)
            return c / 2f * h * h * h * h + b;
        float g = h - 2f;
        return -c / 2f * (g * g * g * g - 2f) + b;
    }

    public static float QuarticOutIn(float t, float b, float c, float d)
    {
        if (t < d / 2f)
            return QuarticOut(t * 2f, b, c / 2f, d);
        return QuarticIn(t * 2f - d, b + c / 2f, c / 2f, d);
    }

    public static float QuinticIn(float t, float b, float c, float d)
    {
        float u = t / d;
        return c * u * u * u * u * u + b;
    }

    public static float QuinticOut(float t, float b, float c, float d)
    {
        float v = t / d - 1f;
        return c * (v * v * v * v * v + 1f) + b;
    }

    public static float QuinticInOut(float t, float b, float c, float d)
    {
        float h = t / (d / 2f);
        if (h < 1f)
            return c / 2f * h * h * h * h * h + b;
        float g = h - 2f;
        return c / 2f * (g * g * g * g * g + 2f) + b;
    }

    public static float QuinticOutIn(float t, float b, float c, float d)
    {
        if (t < d / 2f)
            return QuinticOut(t * 2f, b, c / 2f, d);
        return QuinticIn(t * 2f - d, b + c / 2f, c / 2f, d);
    }

    public static float SinusoidalIn(float t, float b, float c, float d)
    {
        return -c * Mathf.Cos(t / d * kHalfPi) + c + b;
    }

    public static float SinusoidalOut(float t, float b, float c, float d)
    {
        return c * Mathf.Sin(t / d * kHalfPi) + b;
    }

    public static float SinusoidalInOut(float t, float b, float c, float d)
    {
        return -c / 2f * (Mathf.Cos(kPi * t / d) - 1f) + b;
    }

    public static float SinusoidalOutIn(float t, float b, float c, float d)
    {
        if (t < d / 2f)
            return SinusoidalOut(t * 2f, b, c / 2f, d);
        return SinusoidalIn(t * 2f - d, b + c / 2f, c / 2f, d);
    }

    public static float Spring(float t, float b, float c, float d)
    {
        float w = Mathf.Clamp01(t / d);
        float rest = 1f - w;
        float v = (Mathf.Sin(w * kPi * (0.2f + 2.5f * w * w * w)) * Mathf.Pow(rest, 2.2f) + w) * (1f + 1.2f * rest);
        return b + c * v;
    }

    // The recoil kick of the recoil shakes: 0 at both ends, a swing of period 0.3 dying away.
    public static float RecoilOffset(float magnitude, float t)
    {
        if (t == 0f || t == 1f)
            return 0f;
        const float p = 0.3f;
        float s = p / kTwoPi * Mathf.Asin(0f);
        return magnitude * Mathf.Pow(2f, -10f * t) * Mathf.Sin((t - s) * kTwoPi / p);
    }
}
