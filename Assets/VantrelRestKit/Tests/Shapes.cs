// A decoded value as a short text that names each value's kind: i12 (64-bit integer), d12 (double,
// round-trip digits), s'…' (string, code units outside printable ASCII as \uXXXX), {k=…} (a
// JsonObject in its enumeration order), […] (a JsonArray), true, false, null; anything else ?Type.
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using Vantrel;

namespace VantrelTests
{
    public static class Shapes
    {
        public static string Of(object value)
        {
            StringBuilder text = new StringBuilder();
            Append(value, text);
            return text.ToString();
        }

        public static string Quoted(string text)
        {
            StringBuilder quoted = new StringBuilder("s'");
            foreach (char c in text)
            {
                if (c >= ' ' && c <= '~')
                    quoted.Append(c);
                else
                    quoted.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
            }
            return quoted.Append('\'').ToString();
        }

        static void Append(object value, StringBuilder text)
        {
            if (value == null)
                text.Append("null");
            else if (value is bool)
                text.Append((bool)value ? "true" : "false");
            else if (value is long)
                text.Append('i').Append(((long)value).ToString(CultureInfo.InvariantCulture));
            else if (value is double)
                text.Append('d').Append(((double)value).ToString("R", CultureInfo.InvariantCulture));
            else if (value is string)
                text.Append(Quoted((string)value));
            else if (value.GetType() == typeof(JsonObject) || value.GetType() == typeof(Dictionary<string, object>))
            {
                text.Append(value is JsonObject ? "{" : "dict{");
                bool first = true;
                foreach (KeyValuePair<string, object> entry in (IDictionary<string, object>)value)
                {
                    if (!first)
                        text.Append(',');
                    first = false;
                    text.Append(entry.Key).Append('=');
                    Append(entry.Value, text);
                }
                text.Append('}');
            }
            else if (value.GetType() == typeof(JsonArray) || value.GetType() == typeof(List<object>))
            {
                text.Append(value is JsonArray ? "[" : "list[");
                bool first = true;
                foreach (object element in (IList<object>)value)
                {
                    if (!first)
                        text.Append(',');
                    first = false;
                    Append(element, text);
                }
                text.Append(']');
            }
            else
                text.Append('?').Append(value.GetType().FullName);
        }
    }
}
