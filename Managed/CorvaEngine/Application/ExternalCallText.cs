// The text of a call into the hosting page's script: the function's name and each argument as a
// literal of the page's script language. Arguments come from scripts, so every string is escaped
// into a valid literal, and a list that (directly or not) contains itself is cut off instead of
// recursing without end.
using System;
using System.Collections;
using System.Globalization;
using System.Text;

namespace CorvaEngine
{
    internal static class ExternalCallText
    {
        // Lists nest this deep at most; a deeper one becomes the null literal.
        internal const int kMaxListDepth = 32;
        const string kNull = "null";
        const string kSeparator = ",";

        internal static string Invocation(string functionName, object[] args)
        {
            StringBuilder text = new StringBuilder();
            text.Append(functionName);
            text.Append('(');
            bool cut = false;
            // A null array raises here, as reading its length would anywhere else.
            int count = args.Length;
            for (int i = 0; i < count; ++i)
            {
                if (i != 0)
                    text.Append(kSeparator);
                AppendLiteral(text, args[i], 0, ref cut);
            }
            text.Append(')');
            text.Append(';');
            if (cut)
                Debug.LogWarning("Application.ExternalCall: an argument nests lists more than " + kMaxListDepth +
                                 " deep; the deeper lists are passed as null.");
            return text.ToString();
        }

        static void AppendLiteral(StringBuilder text, object value, int depth, ref bool cut)
        {
            if (value == null)
            {
                text.Append(kNull);
                return;
            }
            string s = value as string;
            if (s != null)
            {
                AppendString(text, s);
                return;
            }
            if (value is int || value is uint || value is short || value is ushort || value is byte)
            {
                text.Append(((IFormattable)value).ToString(null, CultureInfo.InvariantCulture));
                return;
            }
            if (value is float || value is double)
            {
                text.Append(((IFormattable)value).ToString(null, CultureInfo.InvariantCulture.NumberFormat));
                return;
            }
            if (value is char)
            {
                // Through the string path, so that a backslash or a line break stays a valid literal too.
                AppendString(text, ((char)value).ToString());
                return;
            }
            IList list = value as IList;
            if (list != null)
            {
                if (depth >= kMaxListDepth)
                {
                    cut = true;
                    text.Append(kNull);
                    return;
                }
                text.Append('[');
                for (int i = 0; i < list.Count; ++i)
                {
                    if (i != 0)
                        text.Append(kSeparator);
                    AppendLiteral(text, list[i], depth + 1, ref cut);
                }
                text.Append(']');
                return;
            }
            AppendLiteral(text, value.ToString(), depth, ref cut);
        }

        static void AppendString(StringBuilder text, string s)
        {
            // Backslashes first, so the escapes added after are not escaped again; the characters a
            // literal cannot hold at all are dropped.
            s = s.Replace("\\", "\\\\").Replace("\"", "\\\"").Replace("\n", "\\n").Replace("\r", "\\r");
            s = s.Replace("\0", "").Replace("\u2028", "").Replace("\u2029", "");
            text.Append('"');
            text.Append(s);
            text.Append('"');
        }
    }
}
