// What a text is laid out with. Two settings are the same layout when their colours are the same
// 8-bit colour, the numbers equal, the extents and pivot approximately equal and the font the same
// engine object (a destroyed font counts as none); NaN extents are never equal, so they lay out
// again on every call.
namespace CorvaEngine
{
    public struct TextGenerationSettings
    {
        public Color color;
        public int fontSize;
        public FontStyle fontStyle;
        public bool richText;
        public TextAnchor textAnchor;
        public int layoutMode;
        public Vector2 extents;
        public Vector2 pivot;
        public Font font;

        static bool SameColor(Color a, Color b)
        {
            Color32 x = a, y = b;
            return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
        }

        static bool Near(Vector2 a, Vector2 b) { return Mathf.Approximately(a.x, b.x) && Mathf.Approximately(a.y, b.y); }

        public bool Equals(TextGenerationSettings other)
        {
            return SameColor(color, other.color) && fontSize == other.fontSize && fontStyle == other.fontStyle
                && richText == other.richText && textAnchor == other.textAnchor && layoutMode == other.layoutMode
                && Near(extents, other.extents) && Near(pivot, other.pivot) && font == other.font;
        }
    }
}
