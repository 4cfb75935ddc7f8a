// One cell of the automatic layout: what a control call recorded on the layout event (its size
// range and stretch weights from its style and options) and the rectangle the layout pass placed it
// at, which the same call reads back on the later events of the frame.
using System;
using System.Text;

namespace CorvaEngine
{
    internal class GUILayoutCell
    {
        GUIStyle m_Style = GUIStyle.none;
        public float minWidth;
        public float maxWidth;
        public float minHeight;
        public float maxHeight;
        public Rect rect = new Rect(0f, 0f, 0f, 0f);
        public int stretchWidth;
        public int stretchHeight;

        // The indentation of the diagnostic text, shared by every cell's.
        protected static int s_Indent;

        public GUILayoutCell(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
        {
            this.minWidth = minWidth;
            this.maxWidth = maxWidth;
            this.minHeight = minHeight;
            this.maxHeight = maxHeight;
            this.style = style ?? GUIStyle.none;
        }

        public GUILayoutCell(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style, GUILayoutOption[] options)
            : this(minWidth, maxWidth, minHeight, maxHeight, style)
        {
            ApplyOptions(options);
        }

        // The cell's own fields as the constructor of zero sizes sets them, the style applied last.
        protected void ResetCell(GUIStyle style)
        {
            minWidth = 0f;
            maxWidth = 0f;
            minHeight = 0f;
            maxHeight = 0f;
            rect = new Rect(0f, 0f, 0f, 0f);
            stretchWidth = 0;
            stretchHeight = 0;
            this.style = style;
        }

        public GUIStyle style
        {
            get { return m_Style; }
            set
            {
                m_Style = value;
                ApplyStyle(value);
            }
        }

        // The virtual operations in the order the layout's callers rely on.
        public virtual void ApplyOptions(GUILayoutOption[] options)
        {
            if (options == null)
                return;
            foreach (GUILayoutOption option in options)
            {
                switch ((int)option.kind)
                {
                    case (int)GUILayoutOptionKind.FixedWidth:
                        minWidth = maxWidth = Size(option);
                        stretchWidth = 0;
                        break;
                    case (int)GUILayoutOptionKind.FixedHeight:
                        minHeight = maxHeight = Size(option);
                        stretchHeight = 0;
                        break;
                    case (int)GUILayoutOptionKind.MinWidth:
                        minWidth = Size(option);
                        if (maxWidth < minWidth)
                            maxWidth = minWidth;
                        break;
                    case (int)GUILayoutOptionKind.MaxWidth:
                        maxWidth = Size(option);
                        if (minWidth > maxWidth)
                            minWidth = maxWidth;
                        stretchWidth = 0;
                        break;
                    case (int)GUILayoutOptionKind.MinHeight:
                        minHeight = Size(option);
                        if (maxHeight < minHeight)
                            maxHeight = minHeight;
                        break;
                    case (int)GUILayoutOptionKind.MaxHeight:
                        maxHeight = Size(option);
                        if (minHeight > maxHeight)
                            minHeight = maxHeight;
                        stretchHeight = 0;
                        break;
                    case (int)GUILayoutOptionKind.StretchWidth:
                        stretchWidth = (int)option.value;
                        break;
                    case (int)GUILayoutOptionKind.StretchHeight:
                        stretchHeight = (int)option.value;
                        break;
                }
            }
            if (maxWidth != 0f && maxWidth < minWidth)
                maxWidth = minWidth;
            if (maxHeight != 0f && maxHeight < minHeight)
                maxHeight = minHeight;
        }

        // A size a script gave that is not finite is read as 0; a value of another type raises the
        // invalid cast.
        static float Size(GUILayoutOption option)
        {
            float v = (float)option.value;
            return float.IsNaN(v) || float.IsInfinity(v) ? 0f : v;
        }

        public virtual void ApplyStyle(GUIStyle style)
        {
            stretchWidth = style.fixedWidth == 0f && style.stretchWidth ? 1 : 0;
            stretchHeight = style.fixedHeight == 0f && style.stretchHeight ? 1 : 0;
            m_Style = style;
        }

        public virtual void PlaceVertically(float y, float height)
        {
            rect.y = y;
            rect.height = height;
        }

        public virtual void PlaceHorizontally(float x, float width)
        {
            rect.x = x;
            rect.width = width;
        }

        public virtual void MeasureHeight() { }

        public virtual void MeasureWidth() { }

        public virtual RectOffset GetMargin() { return style.margin; }

        // Whether this cell is a space, which takes no part in margin collapsing.
        internal bool isSpace { get { return ReferenceEquals(m_Style, GUILayoutUtility.s_SpacerStyle); } }

        public override string ToString()
        {
            var text = new StringBuilder();
            text.Append(' ', s_Indent);
            text.Append(TextFormatting.Format("{0} {1} w {2}..{3} x{4}, h {5}..{6} x{7}", new object[] {
                m_Style != null ? m_Style.name : "(null)", rect, minWidth, maxWidth, stretchWidth, minHeight, maxHeight, stretchHeight }));
            return text.ToString();
        }
    }
}
