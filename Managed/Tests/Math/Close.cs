// Comparisons within an absolute tolerance for the math tables, where the expected value is the
// exact one worked by hand and the actual one went through sines, cosines or a square root; each
// failure names the case and both values in full precision. Not-a-number is close to nothing.
using System;
using System.Globalization;
using CorvaEngine;

namespace CorvaTests.MathTests
{
    static class Close
    {
        static string Text(params float[] components)
        {
            string[] texts = new string[components.Length];
            for (int i = 0; i < components.Length; ++i)
                texts[i] = components[i].ToString("R", CultureInfo.InvariantCulture);
            return "(" + string.Join(", ", texts) + ")";
        }

        static bool Near(double expected, float actual, double tolerance) { return Math.Abs(expected - actual) <= tolerance; }

        public static string Check(string what, double expected, float actual, double tolerance)
        {
            return Near(expected, actual, tolerance) ? null
                : what + ": expected " + expected.ToString("R", CultureInfo.InvariantCulture) + " within " + tolerance + ", got " + Text(actual);
        }

        public static string Check(string what, Vector3 expected, Vector3 actual, double tolerance)
        {
            return Near(expected.x, actual.x, tolerance) && Near(expected.y, actual.y, tolerance) && Near(expected.z, actual.z, tolerance) ? null
                : what + ": expected " + Text(expected.x, expected.y, expected.z) + " within " + tolerance + ", got " + Text(actual.x, actual.y, actual.z);
        }

        public static string Check(string what, Quaternion expected, Quaternion actual, double tolerance)
        {
            return Near(expected.x, actual.x, tolerance) && Near(expected.y, actual.y, tolerance) && Near(expected.z, actual.z, tolerance)
                    && Near(expected.w, actual.w, tolerance) ? null
                : what + ": expected " + Text(expected.x, expected.y, expected.z, expected.w) + " within " + tolerance + ", got "
                    + Text(actual.x, actual.y, actual.z, actual.w);
        }
    }
}
