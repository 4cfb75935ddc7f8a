// The plain codec's reader: objects become ordinary dictionaries and arrays ordinary lists; a
// failing step gives null. Bounded nesting, as the main reader.
using System.Collections.Generic;
using System.Globalization;

namespace Vantrel
{
    public class PlainJsonParser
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

        const string kWhitespace = " \t\n\r";
        const string kNumberCharacters = "0123456789+-.eE";
        const string kTrueText = "true";
        const string kFalseText = "false";

        readonly char[] m_Chars;
        // Set by a number that does not parse: the whole decode fails.
        bool m_Failed;

        PlainJsonParser(string text)
        {
            m_Chars = text.ToCharArray();
        }

        public static object Decode(string text)
        {
            if (text == null)
                return null;
            PlainJsonParser parser = new PlainJsonParser(text);
            int index = 0;
            object value = parser.ParseValue(ref index, 0);
            return parser.m_Failed ? null : value;
        }

        int NextToken(ref int index)
        {
            SkipWhitespace(ref index);
            if (index == m_Chars.Length)
                return kNone;
            char c = m_Chars[index++];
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
            int remaining = m_Chars.Length - index;
            if (remaining >= 5 && Spells(index, "false"))
            {
                index += 5;
                return kFalse;
            }
            if (remaining >= 4 && Spells(index, "true"))
            {
                index += 4;
                return kTrue;
            }
            if (remaining >= 4 && Spells(index, "null"))
            {
                index += 4;
                return kNull;
            }
            return kNone;
        }

        bool Spells(int index, string word)
        {
            for (int i = 0; i < word.Length; ++i)
                if (m_Chars[index + i] != word[i])
                    return false;
            return true;
        }

        int LookAhead(int index)
        {
            return NextToken(ref index);
        }

        void SkipWhitespace(ref int index)
        {
            while (index < m_Chars.Length && kWhitespace.IndexOf(m_Chars[index]) >= 0)
                ++index;
        }

        object ParseValue(ref int index, int depth)
        {
            switch (LookAhead(index))
            {
            case kString:
                return ParseString(ref index);
            case kNumber:
                return ParseNumber(ref index);
            case kObjectOpen:
                return ParseObject(ref index, depth + 1);
            case kArrayOpen:
                return ParseArray(ref index, depth + 1);
            case kTrue:
                NextToken(ref index);
                return bool.Parse(kTrueText);
            case kFalse:
                NextToken(ref index);
                return bool.Parse(kFalseText);
            case kNull:
                NextToken(ref index);
                return null;
            }
            return null;
        }

        object ParseObject(ref int index, int depth)
        {
            if (depth > JsonText.kMaxDepth)
            {
                m_Failed = true;
                return null;
            }
            Dictionary<string, object> result = new Dictionary<string, object>();
            NextToken(ref index);
            while (true)
            {
                int token = LookAhead(index);
                if (token == kNone)
                    return null;
                if (token == kComma)
                {
                    NextToken(ref index);
                    continue;
                }
                if (token == kObjectClose)
                {
                    NextToken(ref index);
                    return result;
                }
                string name = ParseString(ref index);
                if (name == null)
                    return null;
                if (NextToken(ref index) != kColon)
                    return null;
                result[name] = ParseValue(ref index, depth);
                if (m_Failed)
                    return null;
            }
        }

        object ParseArray(ref int index, int depth)
        {
            if (depth > JsonText.kMaxDepth)
            {
                m_Failed = true;
                return null;
            }
            List<object> result = new List<object>();
            NextToken(ref index);
            while (true)
            {
                int token = LookAhead(index);
                if (token == kComma)
                {
                    NextToken(ref index);
                    continue;
                }
                if (token == kArrayClose)
                {
                    NextToken(ref index);
                    return result;
                }
                // Only a token that starts a value may stand in an element position.
                if (token == kNone || token == kObjectClose || token == kColon)
                    return null;
                result.Add(ParseValue(ref index, depth));
                if (m_Failed)
                    return null;
            }
        }

        string ParseString(ref int index)
        {
            string text = "";
            SkipWhitespace(ref index);
            ++index;
            while (index < m_Chars.Length)
            {
                char c = m_Chars[index++];
                if (c == '"')
                    return text;
                if (c != '\\')
                {
                    text += c;
                    continue;
                }
                if (index == m_Chars.Length)
                    break;
                c = m_Chars[index++];
                switch (c)
                {
                case '"': case '\\': case '/': text += c; break;
                case 'b': text += '\b'; break;
                case 'f': text += '\f'; break;
                case 'n': text += '\n'; break;
                case 'r': text += '\r'; break;
                case 't': text += '\t'; break;
                case 'u':
                    {
                        if (m_Chars.Length - index < 4)
                            return null;
                        string digits = new string(m_Chars, index, 4);
                        int code;
                        if (int.TryParse(digits, NumberStyles.HexNumber, CultureInfo.InvariantCulture, out code) &&
                            (code < 0xD800 || code > 0xDFFF))
                            text += char.ConvertFromUtf32(code);
                        else
                            text += digits;
                        index += 4;
                        break;
                    }
                default:
                    break;
                }
            }
            return null;
        }

        object ParseNumber(ref int index)
        {
            SkipWhitespace(ref index);
            int end = index;
            while (end < m_Chars.Length && kNumberCharacters.IndexOf(m_Chars[end]) >= 0)
                ++end;
            string text = new string(m_Chars, index, end - index);
            index = end;
            long integer;
            if (text.IndexOf('.') < 0 && long.TryParse(text, NumberStyles.Integer, CultureInfo.InvariantCulture, out integer))
                return integer;
            double real;
            if (double.TryParse(text, NumberStyles.Float | NumberStyles.AllowThousands, CultureInfo.InvariantCulture, out real))
                return real;
            // A number neither parse takes fails the decode instead of raising out of it.
            m_Failed = true;
            return null;
        }
    }
}
