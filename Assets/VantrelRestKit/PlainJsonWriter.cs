// The plain codec's writer: ASCII-only strings, dates as seconds since 1970, other objects by their
// fields and properties. A value that fails is logged and writing goes on; a graph nested deeper
// than the readers accept (a cycle) fails the whole text.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Text;

namespace Vantrel
{
    public class PlainJsonWriter
    {
        const string kSeparator = ", ";
        // Compiler-made fields behind automatic properties: their property is written instead.
        const string kSkippedFieldMarker = "k__BackingField";
        const string kValueFailed = "Vantrel.PlainJsonWriter: could not write the value ";
        static readonly DateTime s_Epoch = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc);
        const BindingFlags kInstanceMembers = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic;

        readonly StringBuilder m_Buffer = new StringBuilder();
        bool m_TooDeep;

        public static string Encode(object value)
        {
            PlainJsonWriter writer = new PlainJsonWriter();
            writer.WriteValue(value, 0);
            return writer.m_TooDeep ? null : writer.m_Buffer.ToString();
        }

        void WriteValue(object value, int depth)
        {
            if (m_TooDeep)
                return;
            if (depth > JsonText.kMaxDepth)
            {
                m_TooDeep = true;
                return;
            }
            try
            {
                WriteKnownValue(value, depth);
            }
            catch (Exception error)
            {
                JsonLogger.LogObject(kValueFailed + value + ": " + error.Message);
            }
        }

        void WriteKnownValue(object value, int depth)
        {
            if (value == null)
                m_Buffer.Append("null");
            else if (value is string)
                WriteString((string)value);
            else if (value is IList)
            {
                m_Buffer.Append('[');
                bool first = true;
                foreach (object element in (IList)value)
                {
                    if (!first)
                        m_Buffer.Append(kSeparator);
                    first = false;
                    WriteValue(element, depth + 1);
                }
                m_Buffer.Append(']');
            }
            else if (value is IDictionary<string, object>)
            {
                m_Buffer.Append('{');
                bool first = true;
                foreach (KeyValuePair<string, object> entry in (IDictionary<string, object>)value)
                {
                    if (!first)
                        m_Buffer.Append(kSeparator);
                    first = false;
                    WriteString(entry.Key);
                    m_Buffer.Append(':');
                    WriteValue(entry.Value, depth + 1);
                }
                m_Buffer.Append('}');
            }
            else if (value is IDictionary)
            {
                m_Buffer.Append('{');
                bool first = true;
                foreach (DictionaryEntry entry in (IDictionary)value)
                {
                    if (!first)
                        m_Buffer.Append(kSeparator);
                    first = false;
                    WriteString(Convert.ToString(entry.Key, CultureInfo.InvariantCulture));
                    m_Buffer.Append(':');
                    WriteValue(entry.Value, depth + 1);
                }
                m_Buffer.Append('}');
            }
            else if (value is bool)
                m_Buffer.Append((bool)value ? "true" : "false");
            else if (value.GetType().IsPrimitive)
                m_Buffer.Append(Convert.ToString(value, CultureInfo.InvariantCulture));
            else if (value is DateTime)
                WriteString((((DateTime)value).ToUniversalTime() - s_Epoch).TotalSeconds.ToString(CultureInfo.InvariantCulture));
            else
                WriteMembers(value, depth);
        }

        void WriteMembers(object value, int depth)
        {
            m_Buffer.Append('{');
            bool first = true;
            Type type = value.GetType();
            foreach (FieldInfo field in type.GetFields(kInstanceMembers))
            {
                if (field.IsPrivate && field.Name.Contains(kSkippedFieldMarker))
                    continue;
                WriteMember(field.Name, field.GetValue(value), ref first, depth);
            }
            foreach (PropertyInfo property in type.GetProperties(kInstanceMembers))
            {
                MethodInfo getter = property.GetGetMethod(true);
                if (getter == null || property.GetIndexParameters().Length > 0)
                    continue;
                WriteMember(property.Name, getter.Invoke(value, null), ref first, depth);
            }
            m_Buffer.Append('}');
        }

        void WriteMember(string name, object member, ref bool first, int depth)
        {
            if (!first)
                m_Buffer.Append(kSeparator);
            first = false;
            WriteString(name);
            m_Buffer.Append(':');
            WriteValue(member, depth + 1);
        }

        void WriteString(string text)
        {
            m_Buffer.Append('"');
            foreach (char c in text)
            {
                switch (c)
                {
                case '"': m_Buffer.Append("\\\""); break;
                case '\\': m_Buffer.Append("\\\\"); break;
                case '\b': m_Buffer.Append("\\b"); break;
                case '\f': m_Buffer.Append("\\f"); break;
                case '\n': m_Buffer.Append("\\n"); break;
                case '\r': m_Buffer.Append("\\r"); break;
                case '\t': m_Buffer.Append("\\t"); break;
                default:
                    if (c >= 32 && c <= 126)
                        m_Buffer.Append(c);
                    else
                        m_Buffer.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
                    break;
                }
            }
            m_Buffer.Append('"');
        }
    }
}
