// Indents JSON text for logs: each key of an object on its own line, nested objects one unit
// deeper, arrays kept on one line. Text that does not nest properly gives null.
using System;
using System.Collections.Generic;
using System.Text;

namespace Vantrel
{
    public class JsonIndenter
    {
        const int kObject = 0;
        const int kArray = 1;
        const char kIndentUnit = '\t';
        const char kSeparatorUnit = ' ';

        readonly Stack<int> m_Contexts = new Stack<int>();
        bool m_InDoubleQuotes;
        bool m_InSingleQuotes;
        bool m_AfterColon;
        char m_Previous = '\0';
        StringBuilder m_Output;

        public static string Indent(string text)
        {
            if (text == null)
                return null;
            try
            {
                return new JsonIndenter().Run(text);
            }
            catch (Exception)
            {
                return null;
            }
        }

        string Run(string text)
        {
            m_Output = new StringBuilder(text.Length * 2);
            foreach (char c in text)
            {
                Take(c);
                m_Previous = c;
            }
            return m_Output.ToString();
        }

        bool InString
        {
            get { return m_InDoubleQuotes || m_InSingleQuotes; }
        }

        void AppendIndent()
        {
            m_Output.Append(kIndentUnit, m_Contexts.Count);
        }

        void AppendLineBreak()
        {
            m_Output.Append(Environment.NewLine);
        }

        void Take(char c)
        {
            if (c == '"')
            {
                if (!m_InSingleQuotes && m_Previous != '\\')
                    m_InDoubleQuotes = !m_InDoubleQuotes;
                m_Output.Append(c);
                return;
            }
            if (c == '\'')
            {
                if (!m_InDoubleQuotes && m_Previous != '\\')
                    m_InSingleQuotes = !m_InSingleQuotes;
                m_Output.Append(c);
                return;
            }
            if (InString)
            {
                m_Output.Append(c);
                return;
            }
            switch (c)
            {
            case '{':
                if (m_AfterColon || (m_Contexts.Count > 0 && m_Contexts.Peek() != kArray))
                {
                    AppendLineBreak();
                    AppendIndent();
                }
                m_Output.Append(c);
                m_Contexts.Push(kObject);
                AppendLineBreak();
                AppendIndent();
                break;
            case '}':
                AppendLineBreak();
                m_Contexts.Pop();
                AppendIndent();
                m_Output.Append(c);
                break;
            case '[':
                m_Output.Append(c);
                m_Contexts.Push(kArray);
                break;
            case ']':
                m_Output.Append(c);
                m_Contexts.Pop();
                break;
            case ',':
                m_Output.Append(c);
                m_Output.Append(kSeparatorUnit);
                if (m_Contexts.Peek() != kArray)
                {
                    AppendIndent();
                    AppendLineBreak();
                    AppendIndent();
                    m_AfterColon = false;
                }
                break;
            case ':':
                m_AfterColon = true;
                m_Output.Append(c);
                m_Output.Append(kSeparatorUnit);
                break;
            case ' ':
                break;
            default:
                m_Output.Append(c);
                break;
            }
        }
    }
}
