// Mathf: its tie-breaks and not-a-number rules as one table of literal arguments (a literal is
// what the JIT folds, so the table also catches a rounding routine folded the wrong way), and the
// damped spring against its steps worked in double.
using System;
using System.Collections;
using CorvaEngine;

namespace CorvaTests.MathTests
{
    public static class MathfTests
    {
        const float NaN = float.NaN;

        [CorvaTest]
        public static void EdgeCases()
        {
            Exact.All(
                Exact.Check("Min(-0, +0)", 0f, Mathf.Min(-0f, 0f)),
                Exact.Check("Min(+0, -0)", -0f, Mathf.Min(0f, -0f)),
                Exact.Check("Max(-0, +0)", 0f, Mathf.Max(-0f, 0f)),
                Exact.Check("Max(+0, -0)", -0f, Mathf.Max(0f, -0f)),
                Exact.Check("Min(NaN, 5)", 5f, Mathf.Min(NaN, 5f)),
                Exact.Check("Min(5, NaN)", NaN, Mathf.Min(5f, NaN)),
                Exact.Check("Max(NaN, 5)", 5f, Mathf.Max(NaN, 5f)),
                Exact.Check("Max(5, NaN)", NaN, Mathf.Max(5f, NaN)),
                Exact.Check("Min(2, 3)", 2f, Mathf.Min(2f, 3f)),
                Exact.Check("Max(2, 3)", 3f, Mathf.Max(2f, 3f)),
                Exact.Check("Sign(0)", 1f, Mathf.Sign(0f)),
                Exact.Check("Sign(-0)", 1f, Mathf.Sign(-0f)),
                Exact.Check("Sign(NaN)", -1f, Mathf.Sign(NaN)),
                Exact.Check("Sign(-3)", -1f, Mathf.Sign(-3f)),
                Exact.Check("Abs(-0)", -0f, Mathf.Abs(-0f)),
                Exact.Check("Abs(-2)", 2f, Mathf.Abs(-2f)),
                Exact.Check("Abs(NaN)", NaN, Mathf.Abs(NaN)),
                Exact.Check("Clamp(5, 10, 0)", 10f, Mathf.Clamp(5f, 10f, 0f)),
                Exact.Check("Clamp(15, 10, 0)", 0f, Mathf.Clamp(15f, 10f, 0f)),
                Exact.Check("Clamp(NaN, 0, 1)", NaN, Mathf.Clamp(NaN, 0f, 1f)),
                Exact.Check("Clamp(0.5, 0, 1)", 0.5f, Mathf.Clamp(0.5f, 0f, 1f)),
                Exact.Check("Clamp01(-1)", 0f, Mathf.Clamp01(-1f)),
                Exact.Check("Clamp01(2)", 1f, Mathf.Clamp01(2f)),
                Exact.Check("Clamp01(NaN)", NaN, Mathf.Clamp01(NaN)),
                Exact.Check("Round(2.5)", 2f, Mathf.Round(2.5f)),
                Exact.Check("Round(-2.5)", -2f, Mathf.Round(-2.5f)),
                Exact.Check("Round(3.5)", 4f, Mathf.Round(3.5f)),
                Exact.Check("Round(-3.5)", -4f, Mathf.Round(-3.5f)),
                Exact.Check("Round(0.5)", 0f, Mathf.Round(0.5f)),
                Exact.Check("Round(1.5)", 2f, Mathf.Round(1.5f)),
                Exact.Check("Round(2.4999998)", 2f, Mathf.Round(2.4999998f)),
                Exact.Check("Round(2.5000002)", 3f, Mathf.Round(2.5000002f)),
                Exact.Check("Floor(-0.5)", -1f, Mathf.Floor(-0.5f)),
                Exact.Check("Lerp(0, 10, 2)", 10f, Mathf.Lerp(0f, 10f, 2f)),
                Exact.Check("Lerp(0, 10, -1)", 0f, Mathf.Lerp(0f, 10f, -1f)),
                Exact.Check("Lerp(0, 10, 0.25)", 2.5f, Mathf.Lerp(0f, 10f, 0.25f)),
                // u = -2/64 + 3/16 = 0.15625.
                Exact.Check("SmoothStep(0, 10, 0.25)", 1.5625f, Mathf.SmoothStep(0f, 10f, 0.25f)),
                Exact.Check("SmoothStep(0, 10, 3)", 10f, Mathf.SmoothStep(0f, 10f, 3f)),
                Exact.Check("DeltaAngle(0, 180)", 180f, Mathf.DeltaAngle(0f, 180f)),
                Exact.Check("DeltaAngle(180, 0)", 180f, Mathf.DeltaAngle(180f, 0f)),
                Exact.Check("DeltaAngle(0, 181)", -179f, Mathf.DeltaAngle(0f, 181f)),
                Exact.Check("DeltaAngle(350, 10)", 20f, Mathf.DeltaAngle(350f, 10f)),
                Exact.Check("DeltaAngle(10, 350)", -20f, Mathf.DeltaAngle(10f, 350f)),
                Exact.Check("Repeat(-1, 3)", 2f, Mathf.Repeat(-1f, 3f)),
                Exact.Check("Repeat(7, 3)", 1f, Mathf.Repeat(7f, 3f)),
                Exact.Check("Sqrt(2)", 1.41421354f, Mathf.Sqrt(2f)),
                Exact.Check("Pow(2, 10)", 1024f, Mathf.Pow(2f, 10f)),
                Exact.Check("Log10(1000)", 3f, Mathf.Log10(1000f)),
                Exact.Check("Atan2(1, 1)", 0.785398185f, Mathf.Atan2(1f, 1f)),
                Exact.Check("Sin(0)", 0f, Mathf.Sin(0f)),
                Exact.Check("Cos(0)", 1f, Mathf.Cos(0f)),
                Exact.Check("Acos(1)", 0f, Mathf.Acos(1f)),
                Exact.Check("Asin(1)", 1.57079637f, Mathf.Asin(1f)),
                Exact.Check("FloorToInt(3e9)", int.MaxValue, Mathf.FloorToInt(3e9f)),
                Exact.Check("FloorToInt(-3e9)", int.MinValue, Mathf.FloorToInt(-3e9f)),
                Exact.Check("FloorToInt(NaN)", 0, Mathf.FloorToInt(NaN)),
                Exact.Check("FloorToInt(+inf)", int.MaxValue, Mathf.FloorToInt(float.PositiveInfinity)),
                Exact.Check("FloorToInt(-inf)", int.MinValue, Mathf.FloorToInt(float.NegativeInfinity)),
                Exact.Check("FloorToInt(-0.5)", -1, Mathf.FloorToInt(-0.5f)),
                Exact.Check("FloorToInt(2.7)", 2, Mathf.FloorToInt(2.7f)),
                // The largest float below 2^31 fits; 2^31 itself does not.
                Exact.Check("FloorToInt(2147483520)", 2147483520, Mathf.FloorToInt(2147483520f)),
                Exact.Check("FloorToInt(2147483648)", int.MaxValue, Mathf.FloorToInt(2147483648f)),
                Exact.Check("FloorToInt(-2147483648)", int.MinValue, Mathf.FloorToInt(-2147483648f)),
                Exact.Check("RoundToInt(3.5)", 4, Mathf.RoundToInt(3.5f)),
                Exact.Check("RoundToInt(2.5)", 2, Mathf.RoundToInt(2.5f)),
                Exact.Check("RoundToInt(-2.5)", -2, Mathf.RoundToInt(-2.5f)),
                Exact.Check("RoundToInt(3e9)", int.MaxValue, Mathf.RoundToInt(3e9f)),
                Exact.Check("RoundToInt(-3e9)", int.MinValue, Mathf.RoundToInt(-3e9f)),
                Exact.Check("RoundToInt(NaN)", 0, Mathf.RoundToInt(NaN)),
                Exact.Check("Min(3, 2) int", 2, Mathf.Min(3, 2)),
                Exact.Check("Max(3, 2) int", 3, Mathf.Max(3, 2)),
                Exact.Check("Clamp(5, 10, 0) int", 10, Mathf.Clamp(5, 10, 0)),
                Exact.Check("Clamp(15, 10, 0) int", 0, Mathf.Clamp(15, 10, 0)),
                Exact.Check("Abs(-5) int", 5, Mathf.Abs(-5)),
                Exact.Check("ClosestPowerOfTwo(0)", 0, Mathf.ClosestPowerOfTwo(0)),
                Exact.Check("ClosestPowerOfTwo(1)", 1, Mathf.ClosestPowerOfTwo(1)),
                Exact.Check("ClosestPowerOfTwo(3)", 4, Mathf.ClosestPowerOfTwo(3)),
                Exact.Check("ClosestPowerOfTwo(5)", 4, Mathf.ClosestPowerOfTwo(5)),
                Exact.Check("ClosestPowerOfTwo(6)", 8, Mathf.ClosestPowerOfTwo(6)),
                // 1.0000009 is 1 + 8 ulp, 9.5e-07 apart: inside 1e-06 of the larger; 1.000002 is not.
                Exact.Check("Approximately(1, 1.0000009)", true, Mathf.Approximately(1f, 1.0000009f)),
                Exact.Check("Approximately(1, 1.000002)", false, Mathf.Approximately(1f, 1.000002f)),
                // Around zero the floor 8 x 1.17549435e-38 = 9.403955e-38 decides.
                Exact.Check("Approximately(0, 5e-38)", true, Mathf.Approximately(0f, 5e-38f)),
                Exact.Check("Approximately(0, 1e-37)", false, Mathf.Approximately(0f, 1e-37f)),
                Exact.Check("Approximately(0, 0)", true, Mathf.Approximately(0f, 0f)),
                Exact.Check("Approximately(NaN, NaN)", false, Mathf.Approximately(NaN, NaN)),
                Exact.Check("Approximately(1e30, 1.0000005e30)", true, Mathf.Approximately(1e30f, 1.0000005e30f)));
        }

        [CorvaTest]
        public static void AbsOfTheSmallestIntOverflows()
        {
            Assert.Throws<OverflowException>(() => Mathf.Abs(int.MinValue));
        }

        // Relative where the value is large, absolute near zero: float steps against double steps.
        static void Near(double expected, float actual, string what)
        {
            Assert.Near(expected, actual, 2e-6 * Math.Max(1.0, Math.Abs(expected)), what);
        }

        // Ten calls toward 10 from rest, smoothTime 0.3, 50 frames a second; the outputs and
        // velocities are the algorithm's steps worked in double.
        [CorvaTest]
        public static void SmoothDampFollowsItsStepsOverTenCalls()
        {
            double[,] expected = {
                { 0.07957091874844302, 7.780728691177694 }, { 0.29472309705870003, 13.621441267286038 },
                { 0.6104145395342275, 17.88492468660147 }, { 0.9982332636691886, 20.873661997288835 },
                { 1.4352888254086533, 22.839229798910253 }, { 1.9032771829131416, 23.990289828405505 },
                { 2.3876929071033226, 24.499379149552524 }, { 2.8771665341171992, 24.508674291209637 },
                { 3.3629081012052184, 24.134879631981025 }, { 3.838240689649732, 23.473368801334356 } };
            float current = 0f, velocity = 0f;
            for (int i = 0; i < 10; ++i)
            {
                current = Mathf.SmoothDamp(current, 10f, ref velocity, 0.3f, float.PositiveInfinity, 0.02f);
                Near(expected[i, 0], current, "output of call " + (i + 1));
                Near(expected[i, 1], velocity, "velocity of call " + (i + 1));
            }
        }

        [CorvaTest]
        public static void SmoothDampEdgeCases()
        {
            float velocity = 0f;
            // Moving down from 10 toward 0.
            Near(9.384384384384386, Mathf.SmoothDamp(10f, 0f, ref velocity, 0.5f, float.PositiveInfinity, 0.1f), "down");
            Near(-10.725010725010726, velocity, "velocity down");

            // maxSpeed 1 with smoothTime 1 aims this call at 1 instead of 100.
            velocity = 0f;
            Near(0.01726340616503441, Mathf.SmoothDamp(0f, 100f, ref velocity, 1f, 1f, 0.1f), "capped");
            Near(0.32757886461165525, velocity, "velocity capped");

            // A smoothTime of 0 is 0.0001.
            velocity = 0f;
            Near(0.26335174953959484, Mathf.SmoothDamp(0f, 1f, ref velocity, 0f, float.PositiveInfinity, 0.00005f), "smoothTime 0");
            Near(7366.482504604051, velocity, "velocity smoothTime 0");

            // Carried past the goal: stopped there, at rest.
            velocity = 100f;
            Exact.All(Exact.Check("overshoot", 10f, Mathf.SmoothDamp(9.99f, 10f, ref velocity, 0.3f, float.PositiveInfinity, 0.1f)),
                Exact.Check("velocity overshoot", 0f, velocity));

            // At the goal with no or a falling velocity: stays, at rest.
            velocity = 0f;
            float atRest = Mathf.SmoothDamp(5f, 5f, ref velocity, 0.3f, float.PositiveInfinity, 0.1f);
            float restVelocity = velocity;
            velocity = -1f;
            float falling = Mathf.SmoothDamp(5f, 5f, ref velocity, 0.3f, float.PositiveInfinity, 0.1f);
            Exact.All(Exact.Check("at rest", 5f, atRest), Exact.Check("velocity at rest", 0f, restVelocity),
                Exact.Check("falling", 5f, falling), Exact.Check("velocity falling", 0f, velocity));

            // At the goal with a rising velocity: above the goal, not replaced.
            velocity = 2f;
            Near(5.10258358662614, Mathf.SmoothDamp(5f, 5f, ref velocity, 0.3f, float.PositiveInfinity, 0.1f), "rising");
            Near(0.34194528875379926, velocity, "velocity rising");
        }

        // A step of no time at the goal once left 0 / 0 in the velocity, and every later call
        // returned not-a-number.
        [CorvaTest]
        public static void SmoothDampWithNoTimeAtTheGoalLeavesTheVelocityAtZero()
        {
            float velocity = 0f;
            float output = Mathf.SmoothDamp(5f, 5f, ref velocity, 0.3f, float.PositiveInfinity, 0f);
            float afterNoTime = velocity;
            float next = Mathf.SmoothDamp(output, 5f, ref velocity, 0.3f, float.PositiveInfinity, 0.1f);
            Exact.All(Exact.Check("output", 5f, output), Exact.Check("velocity", 0f, afterNoTime),
                Exact.Check("next output", 5f, next), Exact.Check("next velocity", 0f, velocity));
        }

        [CorvaTest]
        public static void SmoothDampAngleTurnsTheShorterWay()
        {
            // From 350 toward 10 is 20 degrees up, the same spring as 350 toward 370.
            float wrappedVelocity = 0f, plainVelocity = 0f;
            float wrapped = Mathf.SmoothDampAngle(350f, 10f, ref wrappedVelocity, 0.3f, float.PositiveInfinity, 0.02f);
            float plain = Mathf.SmoothDamp(350f, 370f, ref plainVelocity, 0.3f, float.PositiveInfinity, 0.02f);
            Exact.All(Exact.Check("angle", plain, wrapped), Exact.Check("velocity", plainVelocity, wrappedVelocity));
            Assert.True(wrapped > 350f, "turned up, got " + wrapped);
        }

        // The short forms read the frame's time step: after a frame it is not 0.
        [CorvaTest]
        public static IEnumerator ShortFormsUseTheFrameTimeStep()
        {
            yield return null;
            float deltaTime = Time.deltaTime;
            Assert.True(deltaTime > 0f, "deltaTime " + deltaTime);
            float shortVelocity = 1f, fullVelocity = 1f;
            float shortForm = Mathf.SmoothDamp(0f, 10f, ref shortVelocity, 0.3f);
            float fullForm = Mathf.SmoothDamp(0f, 10f, ref fullVelocity, 0.3f, float.PositiveInfinity, deltaTime);
            float shortAngleVelocity = 1f, fullAngleVelocity = 1f;
            float shortAngle = Mathf.SmoothDampAngle(350f, 10f, ref shortAngleVelocity, 0.3f);
            float fullAngle = Mathf.SmoothDampAngle(350f, 10f, ref fullAngleVelocity, 0.3f, float.PositiveInfinity, deltaTime);
            Exact.All(Exact.Check("SmoothDamp", fullForm, shortForm), Exact.Check("velocity", fullVelocity, shortVelocity),
                Exact.Check("SmoothDampAngle", fullAngle, shortAngle), Exact.Check("angle velocity", fullAngleVelocity, shortAngleVelocity));
        }
    }
}
