// The checks tests make; each failed one throws AssertionFailure with what was expected and what
// was found, in the invariant culture.
using System;
using System.Globalization;

namespace CorvaTests
{
    public static class Assert
    {
        static string Text(object value)
        {
            if (value == null)
                return "null";
            if (value is string)
                return "\"" + value + "\"";
            if (value is float)
                return ((float)value).ToString("R", CultureInfo.InvariantCulture);
            if (value is double)
                return ((double)value).ToString("R", CultureInfo.InvariantCulture);
            IFormattable formattable = value as IFormattable;
            return formattable != null ? formattable.ToString(null, CultureInfo.InvariantCulture) : value.ToString();
        }

        static string With(string message)
        {
            return string.IsNullOrEmpty(message) ? "" : " (" + message + ")";
        }

        public static void Fail(string message)
        {
            throw new AssertionFailure(message);
        }

        public static void True(bool condition, string message = null)
        {
            if (!condition)
                Fail("expected true" + With(message));
        }

        public static void False(bool condition, string message = null)
        {
            if (condition)
                Fail("expected false" + With(message));
        }

        public static void Equal<T>(T expected, T actual, string message = null)
        {
            if (!object.Equals(expected, actual))
                Fail("expected " + Text(expected) + ", got " + Text(actual) + With(message));
        }

        public static void NotEqual<T>(T unexpected, T actual, string message = null)
        {
            if (object.Equals(unexpected, actual))
                Fail("expected anything but " + Text(unexpected) + With(message));
        }

        // |expected - actual| <= tolerance; NaN is near nothing.
        public static void Near(double expected, double actual, double tolerance, string message = null)
        {
            if (!(Math.Abs(expected - actual) <= tolerance))
                Fail("expected " + Text(expected) + " within " + Text(tolerance) + ", got " + Text(actual) + With(message));
        }

        public static T Throws<T>(Action action, string message = null) where T : Exception
        {
            try
            {
                action();
            }
            catch (T expected)
            {
                return expected;
            }
            catch (Exception other)
            {
                Fail("expected " + typeof(T).FullName + ", got " + other.GetType().FullName + ": " + other.Message + With(message));
            }
            Fail("expected " + typeof(T).FullName + ", nothing was thrown" + With(message));
            return null;
        }
    }
}
