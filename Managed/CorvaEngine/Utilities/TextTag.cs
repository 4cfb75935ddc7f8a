// A holder of one text, given directly or as the name of an enumeration value.
using System;

namespace CorvaEngine
{
    public class TextTag
    {
        readonly string m_Text;

        public TextTag(Enum value) { m_Text = value.ToString(); }
        public TextTag(string text) { m_Text = text; }

        public string text { get { return m_Text; } }
    }
}
