// Single-precision scalar functions for scripts and the other value types: the class library's
// double routines narrowed back to float, and the engine's own tie and not-a-number rules for
// minimum, maximum, clamping, interpolation, approximate comparison, smoothing and angle wrapping.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public struct Mathf
    {
        // Eight times the smallest normal float: the absolute floor of Approximately's tolerance,
        // so that values around zero compare as equal.
        const float kApproximatelyFloor = 9.403955e-38f;

        public static float Sin(float f) { return (float)Math.Sin(f); }
        public static float Cos(float f) { return (float)Math.Cos(f); }
        public static float Asin(float f) { return (float)Math.Asin(f); }
        public static float Acos(float f) { return (float)Math.Acos(f); }
        public static float Atan2(float y, float x) { return (float)Math.Atan2(y, x); }
        [MethodImpl(MethodImplOptions.AggressiveInlining)] public static float Sqrt(float f) { return (float)Math.Sqrt(f); }
        public static float Pow(float f, float p) { return (float)Math.Pow(f, p); }
        public static float Log10(float f) { return (float)Math.Log10(f); }
        public static float Floor(float f) { return (float)Math.Floor(f); }

        // Halves go to the even neighbour. Worked out here rather than through Math.Round: this
        // runtime folds Math.Round of a constant half away from zero (2.5 to 3), and inlining can
        // hand it a caller's literal.
        static double RoundHalfToEven(double d)
        {
            double below = Math.Floor(d);
            double fraction = d - below;
            if (fraction > 0.5 || (fraction == 0.5 && Math.IEEERemainder(below, 2.0) != 0.0))
                return below + 1.0;
            return below;
        }

        public static float Round(float f) { return (float)RoundHalfToEven(f); }

        // The runtime's own conversion gives int.MinValue for every value out of range and for
        // not-a-number; scripts get the nearest limit instead, and 0 for not-a-number.
        static int SaturateToInt(double whole)
        {
            if (double.IsNaN(whole))
                return 0;
            if (whole >= 2147483648.0)
                return int.MaxValue;
            if (whole <= -2147483648.0)
                return int.MinValue;
            return (int)whole;
        }

        public static int FloorToInt(float f) { return SaturateToInt(Math.Floor(f)); }
        public static int RoundToInt(float f) { return SaturateToInt(RoundHalfToEven(f)); }

        // A negative zero is not below zero and keeps its sign, as does not-a-number.
        public static float Abs(float f) { return f < 0f ? -f : f; }
        public static int Abs(int value) { return Math.Abs(value); }

        // The second argument wins ties and unordered comparisons.
        public static float Min(float a, float b) { return a < b ? a : b; }
        public static int Min(int a, int b) { return a < b ? a : b; }
        public static float Max(float a, float b) { return a > b ? a : b; }
        public static int Max(int a, int b) { return a > b ? a : b; }

        public static float Sign(float f) { return f >= 0f ? 1f : -1f; }

        // The lower bound is tested first; not-a-number fails both tests and passes through.
        public static float Clamp(float value, float min, float max)
        {
            if (value < min)
                return min;
            if (value > max)
                return max;
            return value;
        }

        public static int Clamp(int value, int min, int max)
        {
            if (value < min)
                return min;
            if (value > max)
                return max;
            return value;
        }

        public static float Clamp01(float value)
        {
            if (value < 0f)
                return 0f;
            if (value > 1f)
                return 1f;
            return value;
        }

        public static float Lerp(float from, float to, float t)
        {
            return from + (to - from) * Clamp01(t);
        }

        public static float SmoothStep(float from, float to, float t)
        {
            float u = Clamp01(t);
            u = -2f * u * u * u + 3f * u * u;
            return to * u + from * (1f - u);
        }

        public static bool Approximately(float a, float b)
        {
            float difference = b - a;
            return Abs(difference) < Max(1e-06f * Max(Abs(a), Abs(b)), kApproximatelyFloor);
        }

        public static float SmoothDamp(float current, float target, ref float currentVelocity, float smoothTime)
        {
            return SmoothDamp(current, target, ref currentVelocity, smoothTime, float.PositiveInfinity, Time.deltaTime);
        }

        // A critically damped spring; its last step stops at the goal instead of passing it.
        public static float SmoothDamp(float current, float target, ref float currentVelocity, float smoothTime,
            float maxSpeed, float deltaTime)
        {
            smoothTime = Max(0.0001f, smoothTime);
            float omega = 2f / smoothTime;
            float x = omega * deltaTime;
            float decay = 1f / (1f + x + 0.48f * x * x + 0.235f * x * x * x);
            float change = current - target;
            float goal = target;
            float maxChange = maxSpeed * smoothTime;
            change = Clamp(change, -maxChange, maxChange);
            target = current - change;
            float temp = (currentVelocity + omega * change) * deltaTime;
            currentVelocity = (currentVelocity - omega * temp) * decay;
            float output = target + (change + temp) * decay;
            if ((goal - current > 0f) == (output > goal))
            {
                output = goal;
                // A step of no time would divide 0 by 0 and leave a not-a-number velocity that
                // poisons every later call: the spring rests at the goal, so its velocity is 0.
                currentVelocity = deltaTime != 0f ? (output - goal) / deltaTime : 0f;
            }
            return output;
        }

        public static float SmoothDampAngle(float current, float target, ref float currentVelocity, float smoothTime)
        {
            return SmoothDampAngle(current, target, ref currentVelocity, smoothTime, float.PositiveInfinity, Time.deltaTime);
        }

        // The target shifted by the wrapped difference: the spring turns the shorter way.
        public static float SmoothDampAngle(float current, float target, ref float currentVelocity, float smoothTime,
            float maxSpeed, float deltaTime)
        {
            target = current + DeltaAngle(current, target);
            return SmoothDamp(current, target, ref currentVelocity, smoothTime, maxSpeed, deltaTime);
        }

        public static float Repeat(float t, float length)
        {
            float quotient = t / length;
            return t - Floor(quotient) * length;
        }

        // In (-180, 180].
        public static float DeltaAngle(float current, float target)
        {
            float d = Repeat(target - current, 360f);
            if (d > 180f)
                d -= 360f;
            return d;
        }

        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int ClosestPowerOfTwo(int value);
    }
}
