// Reading one field of a decoded game-center JSON object as the records take it: texts only when
// they are strings, booleans only when they are booleans, numbers from their text form, dates as
// decimal seconds since 1970 in UTC. The texts come from the native side and are read as outside
// input: a field of the wrong kind or a number that does not parse or does not fit becomes the
// field's default with a warning naming the record and the key, never an exception.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using CorvaEngine;

public static class GameCenterFields
{
    public static readonly DateTime Epoch = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc);
    // The seconds a DateTime can hold either side of 1970.
    static readonly double s_LatestSeconds = (DateTime.MaxValue - Epoch).TotalSeconds;
    static readonly double s_EarliestSeconds = (DateTime.MinValue - Epoch).TotalSeconds;

    // The value of a key of a decoded object (the kit's dictionaries or the codec's tables).
    public static bool TryGet(object map, string key, out object value)
    {
        value = null;
        IDictionary<string, object> generic = map as IDictionary<string, object>;
        if (generic != null)
            return generic.TryGetValue(key, out value);
        IDictionary plain = map as IDictionary;
        if (plain != null && plain.Contains(key))
        {
            value = plain[key];
            return true;
        }
        return false;
    }

    public static bool IsObject(object value)
    {
        return value is IDictionary<string, object> || value is IDictionary;
    }

    static void Warn(string record, string key, object value, string what)
    {
        Debug.LogWarning(record + ": the \"" + key + "\" value " + TextForm(value) + " " + what);
    }

    // A number's standard text, or the string itself; null for other kinds.
    public static string TextForm(object value)
    {
        if (value is string)
            return (string)value;
        if (value is double)
            return ((double)value).ToString("R", CultureInfo.InvariantCulture);
        if (value is float)
            return ((float)value).ToString("R", CultureInfo.InvariantCulture);
        IConvertible number = value as IConvertible;
        if (number != null && !(value is bool))
            return number.ToString(CultureInfo.InvariantCulture);
        return null;
    }

    public static string Text(object map, string key)
    {
        object value;
        TryGet(map, key, out value);
        return value as string;
    }

    public static bool Bool(object map, string record, string key)
    {
        object value;
        if (!TryGet(map, key, out value))
            return false;
        if (value is bool)
            return (bool)value;
        Warn(record, key, value, "is not a boolean; false is taken");
        return false;
    }

    public static long Int64(object map, string record, string key)
    {
        return Number<long>(map, record, key, long.TryParse, NumberStyles.Integer, "a signed 64-bit number");
    }

    public static ulong UInt64(object map, string record, string key)
    {
        return Number<ulong>(map, record, key, ulong.TryParse, NumberStyles.None, "an unsigned 64-bit number");
    }

    public static int Int32(object map, string record, string key)
    {
        return Number<int>(map, record, key, int.TryParse, NumberStyles.Integer, "a signed 32-bit number");
    }

    public static uint UInt32(object map, string record, string key)
    {
        return Number<uint>(map, record, key, uint.TryParse, NumberStyles.None, "an unsigned 32-bit number");
    }

    public static float Single(object map, string record, string key)
    {
        return Number<float>(map, record, key, TryParseFinite, NumberStyles.Float, "a finite single-precision number");
    }

    delegate bool NumberParser<T>(string text, NumberStyles styles, IFormatProvider format, out T number);

    // The field's number in the invariant form `styles` allow; 0 (with a warning naming the record,
    // the field and its value) when it is something else, 0 alone when it is missing.
    static T Number<T>(object map, string record, string key, NumberParser<T> parse, NumberStyles styles, string what)
    {
        object value;
        T number;
        if (!TryGet(map, key, out value))
            return default(T);
        if (parse(TextForm(value), styles, CultureInfo.InvariantCulture, out number))
            return number;
        Warn(record, key, value, "is not " + what + "; 0 is taken");
        return default(T);
    }

    static bool TryParseFinite(string text, NumberStyles styles, IFormatProvider format, out float number)
    {
        return float.TryParse(text, styles, format, out number) && !float.IsInfinity(number) && !float.IsNaN(number);
    }

    // Decimal seconds; false (with a warning) when the text is no number.
    static bool Seconds(object map, string record, string key, out double seconds)
    {
        object value;
        seconds = 0;
        if (!TryGet(map, key, out value))
            return false;
        if (double.TryParse(TextForm(value), NumberStyles.Float, CultureInfo.InvariantCulture, out seconds) &&
            !double.IsNaN(seconds) && !double.IsInfinity(seconds))
            return true;
        Warn(record, key, value, "is not a number of seconds; 0 is taken");
        seconds = 0;
        return false;
    }

    // The whole seconds of a decimal number of seconds; 0 when absent or no number, clamped to the
    // signed 64-bit range.
    public static long WholeSeconds(object map, string record, string key)
    {
        double seconds;
        if (!Seconds(map, record, key, out seconds))
            return 0;
        double whole = Math.Truncate(seconds);
        if (whole >= 9.2233720368547758e18 || whole < -9.2233720368547758e18)
        {
            Warn(record, key, seconds, "does not fit 64 bits; 0 is taken");
            return 0;
        }
        return (long)whole;
    }

    public static DateTime Date(object map, string record, string key)
    {
        double seconds;
        if (!Seconds(map, record, key, out seconds))
            return DateTime.MinValue;
        return DateFromSeconds(seconds, record + " \"" + key + "\"");
    }

    // The UTC date that many seconds after 1970; a count beyond what a date holds is the zero date
    // with a warning.
    public static DateTime DateFromSeconds(double seconds, string what)
    {
        if (seconds > s_LatestSeconds || seconds < s_EarliestSeconds)
        {
            Debug.LogWarning(what + ": " + seconds.ToString("R", CultureInfo.InvariantCulture) +
                             " seconds since 1970 is no date; the zero date is taken");
            return DateTime.MinValue;
        }
        return Epoch.AddTicks((long)(seconds * TimeSpan.TicksPerSecond));
    }

    // The elements of a decoded list that are objects; each other element skipped with a warning.
    public static List<object> ObjectsOf(IEnumerable list, string record)
    {
        List<object> objects = new List<object>();
        if (list == null)
            return objects;
        foreach (object element in list)
        {
            if (IsObject(element))
                objects.Add(element);
            else
                Debug.LogWarning(record + ": a list element " + (TextForm(element) ?? (element == null ? "null" : element.GetType().Name)) +
                                 " is not an object; skipped");
        }
        return objects;
    }

    // The kit's list of a text, or null with a warning naming the record.
    public static IList<object> KitList(string text, string record)
    {
        IList<object> list = text == null ? null : Vantrel.Json.DecodeAsList(text);
        if (list == null)
            Debug.LogWarning(record + ": the text is not a JSON array; no records");
        return list;
    }
}
