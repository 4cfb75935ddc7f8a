// A rectangle as origin and size, 16 bytes in the order x, y, width, height: native code reads and
// writes it in place as its Rectf. A negative size is kept as it is; edges are derived when read.
using System;

namespace CorvaEngine
{
    public struct Rect
    {
        float m_X;
        float m_Y;
        float m_Width;
        float m_Height;

        public Rect(float x, float y, float width, float height) { m_X = x; m_Y = y; m_Width = width; m_Height = height; }
        public Rect(Rect source) { m_X = source.m_X; m_Y = source.m_Y; m_Width = source.m_Width; m_Height = source.m_Height; }

        public static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax)
        {
            return new Rect(xmin, ymin, (float)((double)xmax - xmin), (float)((double)ymax - ymin));
        }

        public float x { get { return m_X; } set { m_X = value; } }
        public float y { get { return m_Y; } set { m_Y = value; } }
        public float width { get { return m_Width; } set { m_Width = value; } }
        public float height { get { return m_Height; } set { m_Height = value; } }

        public float xMin { get { return m_X; } }
        public float yMin { get { return m_Y; } }
        // Moving the far edge keeps the near one where it is.
        public float xMax { get { return (float)((double)m_X + m_Width); } set { m_Width = (float)((double)value - m_X); } }
        public float yMax { get { return (float)((double)m_Y + m_Height); } set { m_Height = (float)((double)value - m_Y); } }

        // Half-open: the near edges belong to the rectangle, the far ones do not, so rectangles that
        // share an edge never both claim a point. Ordered comparisons make not-a-number and an empty
        // or negative size contain nothing.
        public bool Contains(Vector2 point) { return point.x >= xMin && point.x < xMax && point.y >= yMin && point.y < yMax; }
        public bool Contains(Vector3 point) { return point.x >= xMin && point.x < xMax && point.y >= yMin && point.y < yMax; }

        // Exact per field: not-a-number equals not-a-number, +0 equals -0.
        public override bool Equals(object other)
        {
            if (!(other is Rect))
                return false;
            Rect r = (Rect)other;
            return m_X.Equals(r.m_X) && m_Y.Equals(r.m_Y) && m_Width.Equals(r.m_Width) && m_Height.Equals(r.m_Height);
        }

        public override int GetHashCode()
        {
            return BitConverter.SingleToInt32Bits(m_X) ^ (BitConverter.SingleToInt32Bits(m_Width) << 2)
                ^ (BitConverter.SingleToInt32Bits(m_Y) >> 2) ^ (BitConverter.SingleToInt32Bits(m_Height) >> 1);
        }

        public override string ToString()
        {
            return TextFormatting.Format("Rect(x {0:F2}, y {1:F2}, width {2:F2}, height {3:F2})", new object[] { m_X, m_Y, m_Width, m_Height });
        }
    }
}
