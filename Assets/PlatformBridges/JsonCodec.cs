// The application's own JSON reader and writer: text to a tree of hash tables, untyped lists, strings,
// doubles, booleans and null, and such a tree back to compact text. The reader is lenient where the
// stored texts of older versions need it (optional and repeated commas, text after the value ignored)
// and keeps the position of its last failure for the log.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

public static class JsonCodec
{
    // Where the last failed decoding stopped (a code-unit index of lastDecodedText); -1 after a success.
    public static int lastErrorIndex = -1;
    public static string lastDecodedText = string.Empty;

    // Objects and arrays nested deeper than this fail to read (and to write) instead of running the
    // stack out: the stored texts are a few levels deep at most.
    public const int MaxNestingDepth = 256;

    const int TokenNone = 0;
    const int TokenObjectOpen = 1;
    const int TokenObjectClose = 2;
    const int TokenArrayOpen = 3;
    const int TokenArrayClose = 4;
    const int TokenColon = 5;
    const int TokenComma = 6;
    const int TokenString = 7;
    const int TokenNumber = 8;
    const int TokenTrue = 9;
    const int TokenFalse = 10;
    const int TokenNull = 11;

    const int BuilderCapacity = 2000;
    const int SnippetBefore = 5;
    const int SnippetAfter = 15;
    const string Separator = ", ";

    // The value of the text, or null when the text is null or cannot be read.
    public static object Decode(string text)
    {
        lastDecodedText = text;
        if (text == null)
            return null;
        char[] json = text.ToCharArray();
        int index = 0;
        bool success = true;
        object value = ParseValue(json, ref index, ref success, 0);
        lastErrorIndex = success ? -1 : index;
        return value;
    }

    // The JSON text of the value, or null when it (or anything inside it) is of a type the codec
    // does not write.
    public static string Encode(object value)
    {
        StringBuilder builder = new StringBuilder(BuilderCapacity);
        return SerializeValue(value, builder, 0) ? builder.ToString() : null;
    }

    public static bool LastDecodeSucceeded()
    {
        return lastErrorIndex == -1;
    }

    public static int GetLastErrorIndex()
    {
        return lastErrorIndex;
    }

    // The last decoded text around its error position: from 5 code units before it to 15 after.
    public static string GetLastErrorSnippet()
    {
        if (lastErrorIndex == -1 || string.IsNullOrEmpty(lastDecodedText))
            return string.Empty;
        int start = Math.Max(lastErrorIndex - SnippetBefore, 0);
        int end = Math.Min(lastErrorIndex + SnippetAfter, lastDecodedText.Length - 1);
        if (start > end)
            return string.Empty;
        return lastDecodedText.Substring(start, end - start + 1);
    }

    // A hash table as an object or an untyped list as an array; false for anything else.
    public static bool SerializeObjectOrArray(object value, StringBuilder builder)
    {
        Hashtable table = value as Hashtable;
        if (table != null)
            return SerializeObject(table, builder, 0);
        ArrayList list = value as ArrayList;
        if (list != null)
            return SerializeArray(list, builder, 0);
        return false;
    }

    // Reading.

    static object ParseValue(char[] json, ref int index, ref bool success, int depth)
    {
        switch (LookAhead(json, index))
        {
            case TokenString:
                return ParseString(json, ref index, ref success);
            case TokenNumber:
                return ParseNumber(json, ref index, ref success);
            case TokenObjectOpen:
                return ParseObject(json, ref index, ref success, depth + 1);
            case TokenArrayOpen:
                return ParseArray(json, ref index, ref success, depth + 1);
            case TokenTrue:
                NextToken(json, ref index);
                return true;
            case TokenFalse:
                NextToken(json, ref index);
                return false;
            case TokenNull:
                NextToken(json, ref index);
                return null;
        }
        success = false;
        return null;
    }

    // A container one level too deep fails at its opening bracket.
    static bool NestedTooDeep(char[] json, ref int index, ref bool success, int depth)
    {
        if (depth <= MaxNestingDepth)
            return false;
        SkipWhitespace(json, ref index);
        success = false;
        return true;
    }

    // Inside a container commas are optional and may repeat: steps over them to what comes next.
    // -1: the text ends first; 1: the closing token, consumed; 0: an element starts here.
    static int SkipToElement(char[] json, ref int index, int closeToken)
    {
        while (true)
        {
            int token = LookAhead(json, index);
            if (token == TokenNone)
                return -1;
            if (token != TokenComma && token != closeToken)
                return 0;
            NextToken(json, ref index);
            if (token == closeToken)
                return 1;
        }
    }

    static Hashtable ParseObject(char[] json, ref int index, ref bool success, int depth)
    {
        if (NestedTooDeep(json, ref index, ref success, depth))
            return null;
        Hashtable table = new Hashtable();
        NextToken(json, ref index);
        while (true)
        {
            int next = SkipToElement(json, ref index, TokenObjectClose);
            if (next < 0)
            {
                success = false;
                return null;
            }
            if (next > 0)
                return table;
            string name = ParseString(json, ref index, ref success);
            if (!success)
                return null;
            if (NextToken(json, ref index) != TokenColon)
            {
                success = false;
                return null;
            }
            object value = ParseValue(json, ref index, ref success, depth);
            if (!success)
                return null;
            table[name] = value;
        }
    }

    static ArrayList ParseArray(char[] json, ref int index, ref bool success, int depth)
    {
        if (NestedTooDeep(json, ref index, ref success, depth))
            return null;
        ArrayList list = new ArrayList();
        NextToken(json, ref index);
        while (true)
        {
            int next = SkipToElement(json, ref index, TokenArrayClose);
            if (next < 0)
            {
                success = false;
                return null;
            }
            if (next > 0)
                return list;
            object value = ParseValue(json, ref index, ref success, depth);
            if (!success)
                return null;
            list.Add(value);
        }
    }

    // Also reads member names, so it fails cleanly on what is not a string at all.
    static string ParseString(char[] json, ref int index, ref bool success)
    {
        SkipWhitespace(json, ref index);
        if (index >= json.Length || json[index] != '"')
        {
            success = false;
            return null;
        }
        index++;
        StringBuilder text = new StringBuilder();
        while (true)
        {
            if (index >= json.Length)
            {
                success = false;
                return null;
            }
            char c = json[index++];
            if (c == '"')
                return text.ToString();
            if (c != '\\')
            {
                text.Append(c);
                continue;
            }
            if (index >= json.Length)
            {
                success = false;
                return null;
            }
            c = json[index++];
            switch (c)
            {
                case '"':
                case '\\':
                case '/':
                    text.Append(c);
                    break;
                case 'b':
                    text.Append('\b');
                    break;
                case 'f':
                    text.Append('\f');
                    break;
                case 'n':
                    text.Append('\n');
                    break;
                case 'r':
                    text.Append('\r');
                    break;
                case 't':
                    text.Append('\t');
                    break;
                case 'u':
                    {
                        int unit;
                        if (json.Length - index < 4 || !ReadHex4(json, index, out unit))
                        {
                            // Stops at the escape's first digit.
                            success = false;
                            return null;
                        }
                        text.Append((char)unit);
                        index += 4;
                        break;
                    }
                default:
                    // An escape the format does not know goes, letter and all.
                    break;
            }
        }
    }

    static bool ReadHex4(char[] json, int start, out int unit)
    {
        unit = 0;
        for (int i = start; i < start + 4; ++i)
        {
            char c = json[i];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return false;
            unit = unit * 16 + digit;
        }
        return true;
    }

    // A run that is no decimal literal (two signs, a lone sign) or lies beyond the double range
    // fails at the run's start.
    static object ParseNumber(char[] json, ref int index, ref bool success)
    {
        SkipWhitespace(json, ref index);
        int last = LastIndexOfNumber(json, index);
        string run = new string(json, index, last - index + 1);
        double number;
        if (!double.TryParse(run, NumberStyles.Float, CultureInfo.InvariantCulture, out number)
            || double.IsInfinity(number) || double.IsNaN(number))
        {
            success = false;
            return null;
        }
        index = last + 1;
        return number;
    }

    static int LastIndexOfNumber(char[] json, int index)
    {
        int last = index;
        while (last < json.Length && "0123456789+-.eE".IndexOf(json[last]) != -1)
            last++;
        return last - 1;
    }

    static void SkipWhitespace(char[] json, ref int index)
    {
        while (index < json.Length && " \t\n\r".IndexOf(json[index]) != -1)
            index++;
    }

    static int LookAhead(char[] json, int index)
    {
        int copy = index;
        return NextToken(json, ref copy);
    }

    static int NextToken(char[] json, ref int index)
    {
        SkipWhitespace(json, ref index);
        if (index == json.Length)
            return TokenNone;
        char c = json[index++];
        switch (c)
        {
            case '{':
                return TokenObjectOpen;
            case '}':
                return TokenObjectClose;
            case '[':
                return TokenArrayOpen;
            case ']':
                return TokenArrayClose;
            case ',':
                return TokenComma;
            case '"':
                return TokenString;
            case ':':
                return TokenColon;
            case '-':
                return TokenNumber;
        }
        if (c >= '0' && c <= '9')
            return TokenNumber;
        index--;
        int remaining = json.Length - index;
        if (remaining >= 5 && MatchesWord(json, index, "false"))
        {
            index += 5;
            return TokenFalse;
        }
        if (remaining >= 4 && MatchesWord(json, index, "true"))
        {
            index += 4;
            return TokenTrue;
        }
        if (remaining >= 4 && MatchesWord(json, index, "null"))
        {
            index += 4;
            return TokenNull;
        }
        return TokenNone;
    }

    static bool MatchesWord(char[] json, int index, string word)
    {
        for (int i = 0; i < word.Length; ++i)
        {
            if (json[index + i] != word[i])
                return false;
        }
        return true;
    }

    // Writing.

    static bool SerializeValue(object value, StringBuilder builder, int depth)
    {
        if (value == null)
        {
            builder.Append("null");
            return true;
        }
        Array array = value as Array;
        if (array != null)
            return SerializeArray(new ArrayList(array), builder, depth + 1);
        string text = value as string;
        if (text != null)
        {
            SerializeString(text, builder);
            return true;
        }
        if (value is char)
        {
            SerializeString(((char)value).ToString(), builder);
            return true;
        }
        if (value is decimal)
        {
            SerializeString(((decimal)value).ToString(CultureInfo.InvariantCulture), builder);
            return true;
        }
        Hashtable table = value as Hashtable;
        if (table != null)
            return SerializeObject(table, builder, depth + 1);
        Dictionary<string, string> map = value as Dictionary<string, string>;
        if (map != null)
            return SerializeStringMap(map, builder);
        ArrayList list = value as ArrayList;
        if (list != null)
            return SerializeArray(list, builder, depth + 1);
        if (value is bool)
        {
            builder.Append((bool)value ? "true" : "false");
            return true;
        }
        if (IsPrimitiveInteger(value))
        {
            // Every digit of an integer is written: a 64-bit identifier or score keeps its value in
            // the text instead of being rounded to the digits of a double.
            builder.Append(Convert.ToString(value, CultureInfo.InvariantCulture));
            return true;
        }
        if (value is float || value is double)
        {
            SerializeNumber(Convert.ToDouble(value, CultureInfo.InvariantCulture), builder);
            return true;
        }
        return false;
    }

    static bool IsPrimitiveInteger(object value)
    {
        return value is sbyte || value is byte || value is short || value is ushort || value is int
            || value is uint || value is long || value is ulong;
    }

    static bool SerializeObject(Hashtable table, StringBuilder builder, int depth)
    {
        if (depth > MaxNestingDepth)
            return false;
        builder.Append('{');
        bool first = true;
        foreach (DictionaryEntry entry in table)
        {
            if (!first)
                builder.Append(Separator);
            first = false;
            SerializeString(entry.Key.ToString(), builder);
            builder.Append(':');
            if (!SerializeValue(entry.Value, builder, depth))
                return false;
        }
        builder.Append('}');
        return true;
    }

    static bool SerializeStringMap(Dictionary<string, string> map, StringBuilder builder)
    {
        builder.Append('{');
        bool first = true;
        foreach (KeyValuePair<string, string> entry in map)
        {
            if (!first)
                builder.Append(Separator);
            first = false;
            SerializeString(entry.Key, builder);
            builder.Append(':');
            if (entry.Value == null)
                builder.Append("null");
            else
                SerializeString(entry.Value, builder);
        }
        builder.Append('}');
        return true;
    }

    static bool SerializeArray(IList list, StringBuilder builder, int depth)
    {
        if (depth > MaxNestingDepth)
            return false;
        builder.Append('[');
        for (int i = 0; i < list.Count; ++i)
        {
            if (i > 0)
                builder.Append(Separator);
            if (!SerializeValue(list[i], builder, depth))
                return false;
        }
        builder.Append(']');
        return true;
    }

    static void SerializeString(string text, StringBuilder builder)
    {
        builder.Append('"');
        foreach (char c in text)
        {
            switch (c)
            {
                case '"':
                    builder.Append("\\\"");
                    continue;
                case '\\':
                    builder.Append("\\\\");
                    continue;
                case '\b':
                    builder.Append("\\b");
                    continue;
                case '\f':
                    builder.Append("\\f");
                    continue;
                case '\n':
                    builder.Append("\\n");
                    continue;
                case '\r':
                    builder.Append("\\r");
                    continue;
                case '\t':
                    builder.Append("\\t");
                    continue;
            }
            if (c >= 32 && c <= 126)
                builder.Append(c);
            else
                builder.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
        }
        builder.Append('"');
    }

    // The short 15-digit form where it reads back as the same double, else the 17 digits that every
    // double needs at most: what is written reads back equal, and the texts of values that 15 digits
    // already carry stay as they were.
    static void SerializeNumber(double number, StringBuilder builder)
    {
        string text = number.ToString("G15", CultureInfo.InvariantCulture);
        double back;
        if (!double.IsNaN(number) && !double.IsInfinity(number)
            && (!double.TryParse(text, NumberStyles.Float, CultureInfo.InvariantCulture, out back) || back != number))
            text = number.ToString("G17", CultureInfo.InvariantCulture);
        builder.Append(text);
    }
}
