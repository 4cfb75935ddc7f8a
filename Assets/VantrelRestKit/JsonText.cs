// The main JSON codec: a tokenizer and recursive-descent reader over the text's code units, and a
// writer into a growing text buffer. Values it does not know go through the value mapper. Native
// payloads are outside text: nesting is bounded so that no document can overflow the stack.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

namespace Vantrel
{
    public static class JsonText
    {
        const int kNone = 0;
        const int kObjectOpen = 1;
        const int kObjectClose = 2;
        const int kArrayOpen = 3;
        const int kArrayClose = 4;
        const int kColon = 5;
        const int kComma = 6;
        const int kString = 7;
        const int kNumber = 8;
        const int kTrue = 9;
        const int kFalse = 10;
        const int kNull = 11;

        // Deeper documents and object graphs fail instead of exhausting the stack.
        internal const int kMaxDepth = 512;
        // Failure logs show at most this much of the input.
        const int kExcerptLength = 1000;
        const int kBufferCapacity = 2000;

        const string kWhitespace = " \t\n\r\f\v";
        const string kNumberCharacters = "0123456789+-.eE";
        // Doubles come back exact.
        const string kDoubleFormat = "R";

        const string kMissingRootKey = "Vantrel.JsonText: the decoded object has no entry for the root key ";
        const string kRootNotObject = "Vantrel.JsonText: a root key needs an object, but the decoded value is a ";

        static IJsonValueMapper s_CurrentMapper;
        static ReflectionValueMapper s_DefaultMapper;

        public static IJsonValueMapper CurrentMapper
        {
            get
            {
                if (s_CurrentMapper == null)
                    s_CurrentMapper = DefaultMapper;
                return s_CurrentMapper;
            }
            set { s_CurrentMapper = value; }
        }

        public static ReflectionValueMapper DefaultMapper
        {
            get
            {
                if (s_DefaultMapper == null)
                    s_DefaultMapper = new ReflectionValueMapper();
                return s_DefaultMapper;
            }
        }

        // The input as failure logs show it: the first characters and the whole length. An unpaired
        // surrogate would make the engine's UTF-8 log line empty: it shows as the replacement
        // character.
        internal static string Excerpt(string text)
        {
            if (text == null)
                return "";
            string shown = text.Length <= kExcerptLength ? text : text.Substring(0, kExcerptLength);
            StringBuilder excerpt = new StringBuilder(shown.Length + 40);
            for (int i = 0; i < shown.Length; ++i)
            {
                char c = shown[i];
                if (char.IsHighSurrogate(c) && i + 1 < shown.Length && char.IsLowSurrogate(shown[i + 1]))
                {
                    excerpt.Append(c).Append(shown[++i]);
                    continue;
                }
                excerpt.Append(char.IsSurrogate(c) ? '\uFFFD' : c);
            }
            if (text.Length > kExcerptLength)
                excerpt.Append("... (").Append(text.Length.ToString(CultureInfo.InvariantCulture)).Append(" characters in all)");
            return excerpt.ToString();
        }

        public static string Write(object value)
        {
            StringBuilder buffer = new StringBuilder(kBufferCapacity);
            return WriteValue(CurrentMapper, value, buffer, 0) ? buffer.ToString() : null;
        }

        public static bool TryRead(string text, out object value)
        {
            bool success = true;
            if (text == null)
            {
                value = null;
                return success;
            }
            char[] chars = text.ToCharArray();
            int index = 0;
            value = ParseValue(chars, ref index, ref success, 0);
            return success;
        }

        public static object Read(string text)
        {
            object value;
            if (TryRead(text, out value))
                return value;
            JsonLogger.LogObject(Json.kDecodeFailed + Excerpt(text));
            return null;
        }

        public static object ReadAs(string text, Type type, string rootKey)
        {
            object value = Read(text);
            if (type == null || (value != null && type.IsInstanceOfType(value)))
                return value;
            if (rootKey != null && value != null)
            {
                JsonObject decoded = value as JsonObject;
                if (decoded == null)
                    JsonLogger.LogObject(kRootNotObject + value.GetType().Name + ", root key " + rootKey);
                else if (decoded.ContainsKey(rootKey))
                    value = decoded[rootKey];
                else
                    JsonLogger.LogObject(kMissingRootKey + rootKey);
            }
            return CurrentMapper.MapToType(value, type);
        }

        public static T ReadAs<T>(string text, string rootKey)
        {
            object value = ReadAs(text, typeof(T), rootKey);
            return value == null ? default(T) : (T)value;
        }

        // Reader.

        static int NextToken(char[] chars, ref int index)
        {
            while (index < chars.Length && kWhitespace.IndexOf(chars[index]) >= 0)
                ++index;
            if (index == chars.Length)
                return kNone;
            char c = chars[index++];
            switch (c)
            {
            case ',': return kComma;
            case '-': case '0': case '1': case '2': case '3': case '4':
            case '5': case '6': case '7': case '8': case '9': return kNumber;
            case ':': return kColon;
            case '[': return kArrayOpen;
            case ']': return kArrayClose;
            case '{': return kObjectOpen;
            case '}': return kObjectClose;
            case '"': return kString;
            }
            --index;
            int remaining = chars.Length - index;
            if (remaining >= 5 && Spells(chars, index, "false"))
            {
                index += 5;
                return kFalse;
            }
            if (remaining >= 4 && Spells(chars, index, "true"))
            {
                index += 4;
                return kTrue;
            }
            if (remaining >= 4 && Spells(chars, index, "null"))
            {
                index += 4;
                return kNull;
            }
            return kNone;
        }

        static bool Spells(char[] chars, int index, string word)
        {
            for (int i = 0; i < word.Length; ++i)
                if (chars[index + i] != word[i])
                    return false;
            return true;
        }

        static int LookAhead(char[] chars, int index)
        {
            int copy = index;
            return NextToken(chars, ref copy);
        }

        static object ParseValue(char[] chars, ref int index, ref bool success, int depth)
        {
            switch (LookAhead(chars, index))
            {
            case kString:
                return ParseString(chars, ref index, ref success);
            case kNumber:
                return ParseNumber(chars, ref index, ref success);
            case kObjectOpen:
                return ParseObject(chars, ref index, ref success, depth + 1);
            case kArrayOpen:
                return ParseArray(chars, ref index, ref success, depth + 1);
            case kTrue:
                NextToken(chars, ref index);
                return true;
            case kFalse:
                NextToken(chars, ref index);
                return false;
            case kNull:
                NextToken(chars, ref index);
                return null;
            }
            success = false;
            return null;
        }

        static object ParseObject(char[] chars, ref int index, ref bool success, int depth)
        {
            if (depth > kMaxDepth)
            {
                success = false;
                return null;
            }
            JsonObject result = new JsonObject();
            NextToken(chars, ref index);
            while (true)
            {
                int token = LookAhead(chars, index);
                if (token == kNone)
                {
                    success = false;
                    return null;
                }
                if (token == kComma)
                {
                    NextToken(chars, ref index);
                    continue;
                }
                if (token == kObjectClose)
                {
                    NextToken(chars, ref index);
                    return result;
                }
                // A key opens with a double quote; any other character would be taken as the
                // quote and the key would silently lose its first letter.
                if (token != kString)
                {
                    success = false;
                    return null;
                }
                string name = ParseString(chars, ref index, ref success);
                if (!success)
                    return null;
                if (NextToken(chars, ref index) != kColon)
                {
                    success = false;
                    return null;
                }
                object value = ParseValue(chars, ref index, ref success, depth);
                if (!success)
                    return null;
                result[name] = value;
            }
        }

        static object ParseArray(char[] chars, ref int index, ref bool success, int depth)
        {
            if (depth > kMaxDepth)
            {
                success = false;
                return null;
            }
            JsonArray result = new JsonArray();
            NextToken(chars, ref index);
            while (true)
            {
                int token = LookAhead(chars, index);
                if (token == kNone)
                {
                    success = false;
                    return null;
                }
                if (token == kComma)
                {
                    NextToken(chars, ref index);
                    continue;
                }
                if (token == kArrayClose)
                {
                    NextToken(chars, ref index);
                    return result;
                }
                object value = ParseValue(chars, ref index, ref success, depth);
                if (!success)
                    return null;
                result.Add(value);
            }
        }

        static void SkipWhitespace(char[] chars, ref int index)
        {
            while (index < chars.Length && kWhitespace.IndexOf(chars[index]) >= 0)
                ++index;
        }

        static bool TryHex(char[] chars, int index, out uint value)
        {
            return uint.TryParse(new string(chars, index, 4), NumberStyles.HexNumber, CultureInfo.InvariantCulture, out value);
        }

        static string ParseString(char[] chars, ref int index, ref bool success)
        {
            StringBuilder text = new StringBuilder(kBufferCapacity);
            SkipWhitespace(chars, ref index);
            ++index;
            while (index < chars.Length)
            {
                char c = chars[index++];
                if (c == '"')
                    return text.ToString();
                if (c != '\\')
                {
                    text.Append(c);
                    continue;
                }
                if (index == chars.Length)
                    break;
                c = chars[index++];
                switch (c)
                {
                case '"': case '\\': case '/': text.Append(c); break;
                case 'b': text.Append('\b'); break;
                case 'f': text.Append('\f'); break;
                case 'n': text.Append('\n'); break;
                case 'r': text.Append('\r'); break;
                case 't': text.Append('\t'); break;
                case 'u':
                    {
                        if (chars.Length - index < 4)
                        {
                            success = false;
                            return null;
                        }
                        uint code;
                        if (!TryHex(chars, index, out code))
                        {
                            success = false;
                            return "";
                        }
                        if (code >= 0xD800 && code <= 0xDBFF)
                        {
                            index += 4;
                            uint low;
                            if (chars.Length - index < 6 || chars[index] != '\\' || chars[index + 1] != 'u' ||
                                !TryHex(chars, index + 2, out low) || low < 0xDC00 || low > 0xDFFF)
                            {
                                success = false;
                                return "";
                            }
                            text.Append((char)code);
                            text.Append((char)low);
                            index += 6;
                        }
                        else if (code >= 0xDC00 && code <= 0xDFFF)
                        {
                            success = false;
                            return "";
                        }
                        else
                        {
                            text.Append((char)code);
                            index += 4;
                        }
                        break;
                    }
                default:
                    // An unknown escape drops the backslash and the character.
                    break;
                }
            }
            success = false;
            return null;
        }

        static object ParseNumber(char[] chars, ref int index, ref bool success)
        {
            SkipWhitespace(chars, ref index);
            int end = index;
            while (end < chars.Length && kNumberCharacters.IndexOf(chars[end]) >= 0)
                ++end;
            string text = new string(chars, index, end - index);
            index = end;
            if (text.IndexOf('.') >= 0 || text.IndexOf('e') >= 0 || text.IndexOf('E') >= 0)
            {
                double real;
                if (!double.TryParse(text, NumberStyles.Any, CultureInfo.InvariantCulture, out real))
                    success = false;
                return real;
            }
            long integer;
            if (!long.TryParse(text, NumberStyles.Any, CultureInfo.InvariantCulture, out integer))
                success = false;
            return integer;
        }

        // Writer.

        static bool WriteValue(IJsonValueMapper mapper, object value, StringBuilder buffer, int depth)
        {
            if (value is string)
            {
                WriteString((string)value, buffer);
                return true;
            }
            IDictionary<string, object> objects = value as IDictionary<string, object>;
            if (objects != null)
                return WriteObject(mapper, objects.Keys, objects.Values, buffer, depth + 1);
            IDictionary<string, string> texts = value as IDictionary<string, string>;
            if (texts != null)
                return WriteObject(mapper, texts.Keys, texts.Values, buffer, depth + 1);
            IDictionary dictionary = value as IDictionary;
            if (dictionary != null)
                return WriteObject(mapper, dictionary.Keys, dictionary.Values, buffer, depth + 1);
            IEnumerable elements = value as IEnumerable;
            if (elements != null)
                return WriteArray(mapper, elements, buffer, depth + 1);
            if (IsNumber(value))
            {
                WriteNumber(value, buffer);
                return true;
            }
            if (value is bool)
            {
                buffer.Append((bool)value ? "true" : "false");
                return true;
            }
            if (value == null)
            {
                buffer.Append("null");
                return true;
            }
            object replacement;
            if (!mapper.TryConvertToJsonValue(value, out replacement))
                return false;
            return WriteValue(mapper, replacement, buffer, depth);
        }

        static bool IsNumber(object value)
        {
            return value is sbyte || value is byte || value is short || value is ushort || value is int || value is uint ||
                   value is long || value is ulong || value is float || value is double || value is decimal;
        }

        static bool WriteObject(IJsonValueMapper mapper, IEnumerable keys, IEnumerable values, StringBuilder buffer, int depth)
        {
            if (depth > kMaxDepth)
                return false;
            buffer.Append('{');
            IEnumerator key = keys.GetEnumerator();
            IEnumerator value = values.GetEnumerator();
            bool first = true;
            while (key.MoveNext() && value.MoveNext())
            {
                if (!first)
                    buffer.Append(',');
                first = false;
                // A key that is not text is written as its invariant text form: JSON keys are strings.
                string name = key.Current as string ?? Convert.ToString(key.Current, CultureInfo.InvariantCulture);
                WriteString(name, buffer);
                buffer.Append(':');
                if (!WriteValue(mapper, value.Current, buffer, depth))
                    return false;
            }
            buffer.Append('}');
            return true;
        }

        static bool WriteArray(IJsonValueMapper mapper, IEnumerable elements, StringBuilder buffer, int depth)
        {
            if (depth > kMaxDepth)
                return false;
            buffer.Append('[');
            IEnumerator element = elements.GetEnumerator();
            try
            {
                bool first = true;
                while (element.MoveNext())
                {
                    if (!first)
                        buffer.Append(',');
                    first = false;
                    if (!WriteValue(mapper, element.Current, buffer, depth))
                        return false;
                }
            }
            finally
            {
                IDisposable disposable = element as IDisposable;
                if (disposable != null)
                    disposable.Dispose();
            }
            buffer.Append(']');
            return true;
        }

        static readonly char[] kHexDigits = "0123456789abcdef".ToCharArray();

        static void WriteString(string text, StringBuilder buffer)
        {
            buffer.Append('"');
            foreach (char c in text)
            {
                switch (c)
                {
                case '"': buffer.Append("\\\""); break;
                case '\\': buffer.Append("\\\\"); break;
                case '\b': buffer.Append("\\b"); break;
                case '\f': buffer.Append("\\f"); break;
                case '\n': buffer.Append("\\n"); break;
                case '\r': buffer.Append("\\r"); break;
                case '\t': buffer.Append("\\t"); break;
                default:
                    // JSON allows no raw control characters in a string.
                    if (c < ' ')
                    {
                        buffer.Append("\\u00");
                        buffer.Append(kHexDigits[c >> 4]);
                        buffer.Append(kHexDigits[c & 0xF]);
                    }
                    else
                        buffer.Append(c);
                    break;
                }
            }
            buffer.Append('"');
        }

        static void WriteNumber(object number, StringBuilder buffer)
        {
            CultureInfo invariant = CultureInfo.InvariantCulture;
            if (number is long)
                buffer.Append(((long)number).ToString(invariant));
            else if (number is ulong)
                buffer.Append(((ulong)number).ToString(invariant));
            else if (number is int)
                buffer.Append(((int)number).ToString(invariant));
            else if (number is uint)
                buffer.Append(((uint)number).ToString(invariant));
            else if (number is decimal)
                buffer.Append(((decimal)number).ToString(invariant));
            else if (number is float)
                buffer.Append(((float)number).ToString("G", invariant));
            else
                buffer.Append(Convert.ToDouble(number, invariant).ToString(kDoubleFormat, invariant));
        }
    }
}
