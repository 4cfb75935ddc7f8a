// Exact comparisons for the math tests: floats bit for bit (so -0 and +0 differ), any not-a-number
// matching any other, and vectors, rotations and matrices component by component, each failure
// naming the case and both values in full precision.
using System;
using System.Globalization;
using System.Threading;
using CorvaEngine;

namespace CorvaTests.MathTests
{
    static class Exact
    {
        // Runs `check` with the thread's culture de-DE, whose decimal mark is ',' (checked to be in
        // force first), and puts the culture before back.
        public static void InCommaCulture(Action check)
        {
            CultureInfo before = Thread.CurrentThread.CurrentCulture;
            try
            {
                Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
                Assert.Equal("1,5", (1.5f).ToString(), "the culture is in force");
                check();
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = before;
            }
        }

        static string Text(float f) { return f.ToString("R", CultureInfo.InvariantCulture); }

        static string Text(params float[] components)
        {
            string[] texts = new string[components.Length];
            for (int i = 0; i < components.Length; ++i)
                texts[i] = Text(components[i]);
            return "(" + string.Join(", ", texts) + ")";
        }

        public static bool Same(float expected, float actual)
        {
            if (float.IsNaN(expected) || float.IsNaN(actual))
                return float.IsNaN(expected) && float.IsNaN(actual);
            return BitConverter.SingleToInt32Bits(expected) == BitConverter.SingleToInt32Bits(actual);
        }

        public static string Check(string what, float expected, float actual)
        {
            return Same(expected, actual) ? null : what + ": expected " + Text(expected) + ", got " + Text(actual);
        }

        public static string Check(string what, Vector2 expected, Vector2 actual)
        {
            return Same(expected.x, actual.x) && Same(expected.y, actual.y) ? null
                : what + ": expected " + Text(expected.x, expected.y) + ", got " + Text(actual.x, actual.y);
        }

        public static string Check(string what, Vector3 expected, Vector3 actual)
        {
            return Same(expected.x, actual.x) && Same(expected.y, actual.y) && Same(expected.z, actual.z) ? null
                : what + ": expected " + Text(expected.x, expected.y, expected.z) + ", got " + Text(actual.x, actual.y, actual.z);
        }

        public static string Check(string what, Vector4 expected, Vector4 actual)
        {
            return Same(expected.x, actual.x) && Same(expected.y, actual.y) && Same(expected.z, actual.z) && Same(expected.w, actual.w) ? null
                : what + ": expected " + Text(expected.x, expected.y, expected.z, expected.w) + ", got "
                    + Text(actual.x, actual.y, actual.z, actual.w);
        }

        public static string Check(string what, Quaternion expected, Quaternion actual)
        {
            return Same(expected.x, actual.x) && Same(expected.y, actual.y) && Same(expected.z, actual.z) && Same(expected.w, actual.w) ? null
                : what + ": expected " + Text(expected.x, expected.y, expected.z, expected.w) + ", got "
                    + Text(actual.x, actual.y, actual.z, actual.w);
        }

        static float[] Elements(Matrix4x4 m)
        {
            float[] elements = new float[16];
            for (int i = 0; i < 16; ++i)
                elements[i] = m[i];
            return elements;
        }

        // Element numbers in column order, as the matrix lies in memory.
        public static string Check(string what, Matrix4x4 expected, Matrix4x4 actual)
        {
            float[] e = Elements(expected), a = Elements(actual);
            for (int i = 0; i < 16; ++i)
                if (!Same(e[i], a[i]))
                    return what + ": element " + i + " differs; expected " + Text(e) + ", got " + Text(a);
            return null;
        }

        public static string Check<T>(string what, T expected, T actual)
        {
            return object.Equals(expected, actual) ? null : what + ": expected " + expected + ", got " + actual;
        }

        // Fails once with every mismatch of a table, so one run shows all of them.
        public static void All(params string[] failures)
        {
            string report = "";
            int count = 0;
            foreach (string failure in failures)
            {
                if (failure == null)
                    continue;
                report += "\n  " + failure;
                ++count;
            }
            if (count > 0)
                Assert.Fail(count + " of " + failures.Length + " cases differ:" + report);
        }
    }
}
