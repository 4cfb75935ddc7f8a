// A layout cell of word-wrapped content, whose height depends on the width it is given: its widths
// come from the style's narrowest and widest sensible widths, its heights from the text measured
// at the placed width once the widths are placed. A height an option fixed wins for its bound.
namespace CorvaEngine
{
    internal sealed class GUIWrappedTextEntry : GUILayoutCell
    {
        readonly GUIContent m_Content;
        // The bounds options gave; 0 where no option gave one.
        readonly float m_ForcedMinHeight;
        readonly float m_ForcedMaxHeight;

        public GUIWrappedTextEntry(GUIStyle style, GUIContent content, GUILayoutOption[] options)
            : base(0f, 0f, 0f, 0f, style)
        {
            m_Content = new GUIContent(content);
            ApplyOptions(options);
            // A minimum alone raises the maximum with it, but gives no maximum: that one still
            // follows the text.
            bool minGiven = false, maxGiven = false;
            if (options != null)
                foreach (GUILayoutOption option in options)
                {
                    GUILayoutOptionKind kind = option.kind;
                    minGiven |= kind == GUILayoutOptionKind.FixedHeight || kind == GUILayoutOptionKind.MinHeight;
                    maxGiven |= kind == GUILayoutOptionKind.FixedHeight || kind == GUILayoutOptionKind.MaxHeight;
                }
            m_ForcedMinHeight = minGiven ? minHeight : 0f;
            m_ForcedMaxHeight = maxGiven ? maxHeight : 0f;
        }

        public override void MeasureWidth()
        {
            if (minWidth != 0f && maxWidth != 0f)
                return;
            float min, max;
            style.CalcMinMaxWidth(m_Content, out min, out max);
            if (minWidth == 0f)
                minWidth = min;
            if (maxWidth == 0f)
                maxWidth = max;
        }

        public override void MeasureHeight()
        {
            if (m_ForcedMinHeight != 0f && m_ForcedMaxHeight != 0f)
                return;
            float h = style.CalcHeight(m_Content, rect.width);
            minHeight = m_ForcedMinHeight != 0f ? m_ForcedMinHeight : h;
            maxHeight = m_ForcedMaxHeight != 0f ? m_ForcedMaxHeight : h;
        }
    }
}
