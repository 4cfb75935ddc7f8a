// A rectangle in 3-D space, spanned by three corners (a parallelogram, not necessarily
// axis-aligned), that lists and panels clip sprites and text against. Its edge lengths are cached
// and recomputed on the first read after the corners change (NaN marks a stale cache).
using CorvaEngine;

public struct Rect3D
{
    Vector3 m_TopLeft;
    Vector3 m_TopRight;
    Vector3 m_BottomLeft;
    Vector3 m_BottomRight;
    float m_Width;
    float m_Height;

    public Rect3D(Vector3 topLeft, Vector3 topRight, Vector3 bottomLeft)
    {
        m_TopLeft = m_TopRight = m_BottomLeft = m_BottomRight = Vector3.zero;
        m_Width = m_Height = 0f;
        FromPoints(topLeft, topRight, bottomLeft);
    }

    public Rect3D(Rect r)
    {
        m_TopLeft = m_TopRight = m_BottomLeft = m_BottomRight = Vector3.zero;
        m_Width = m_Height = 0f;
        FromRect(r);
    }

    public Vector3 topLeft { get { return m_TopLeft; } }
    public Vector3 topRight { get { return m_TopRight; } }
    public Vector3 bottomLeft { get { return m_BottomLeft; } }
    public Vector3 bottomRight { get { return m_BottomRight; } }

    public void FromPoints(Vector3 a, Vector3 b, Vector3 c)
    {
        m_TopLeft = a;
        m_TopRight = b;
        m_BottomLeft = c;
        m_BottomRight = b + (c - a);
        m_Width = float.NaN;
        m_Height = float.NaN;
    }

    public void FromRect(Rect r)
    {
        FromPoints(new Vector3(r.x, r.y + r.height, 0f), new Vector3(r.x + r.width, r.y + r.height, 0f), new Vector3(r.x, r.y, 0f));
    }

    public float Width
    {
        get
        {
            if (float.IsNaN(m_Width))
                m_Width = Vector3.Distance(m_TopLeft, m_TopRight);
            return m_Width;
        }
    }

    public float Height
    {
        get
        {
            if (float.IsNaN(m_Height))
                m_Height = Vector3.Distance(m_TopLeft, m_BottomLeft);
            return m_Height;
        }
    }

    public Rect GetRect()
    {
        return Rect.MinMaxRect(Mathf.Min(m_BottomLeft.x, m_TopRight.x), Mathf.Min(m_BottomLeft.y, m_TopLeft.y),
                               Mathf.Max(m_BottomLeft.x, m_TopRight.x), Mathf.Max(m_BottomLeft.y, m_TopLeft.y));
    }

    public void MultFast(Matrix4x4 m)
    {
        m_TopLeft = m.MultiplyPoint3x4(m_TopLeft);
        m_TopRight = m.MultiplyPoint3x4(m_TopRight);
        m_BottomLeft = m.MultiplyPoint3x4(m_BottomLeft);
        m_BottomRight = m.MultiplyPoint3x4(m_BottomRight);
        m_Width = float.NaN;
        m_Height = float.NaN;
    }

    // The axis-aligned box around the rectangle once it is transformed, at the depth of its first
    // corner: how a sprite turns a world clipping rectangle into its own local space.
    public static Rect3D TransformAxisAligned(Rect3D r, Matrix4x4 m)
    {
        Vector3 a = m.MultiplyPoint3x4(r.m_TopLeft);
        Vector3 b = m.MultiplyPoint3x4(r.m_TopRight);
        Vector3 c = m.MultiplyPoint3x4(r.m_BottomLeft);
        float xMin = Mathf.Min(a.x, Mathf.Min(b.x, c.x)), xMax = Mathf.Max(a.x, Mathf.Max(b.x, c.x));
        float yMin = Mathf.Min(a.y, Mathf.Min(b.y, c.y)), yMax = Mathf.Max(a.y, Mathf.Max(b.y, c.y));
        return new Rect3D(new Vector3(xMin, yMax, a.z), new Vector3(xMax, yMax, a.z), new Vector3(xMin, yMin, a.z));
    }
}
