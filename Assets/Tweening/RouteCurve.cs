// The uniform Catmull-Rom curve through a route's control points (the first and last are outer
// control points the curve does not pass through), over its own copy of them.
using CorvaEngine;

public class RouteCurve
{
    readonly Vector3[] m_Controls;

    public RouteCurve(Vector3[] controls)
    {
        m_Controls = new Vector3[controls.Length];
        for (int i = 0; i < controls.Length; ++i)
            m_Controls[i] = controls[i];
    }

    public Vector3 Evaluate(float t)
    {
        return Evaluate(m_Controls, t);
    }

    // The point at fraction t of the whole route: section i of L - 3 runs from control i + 1 to
    // i + 2. The section position is worked in double and rounded once, every vector operation
    // rounds to float in the order written, so that every caller gets the same bits.
    public static Vector3 Evaluate(Vector3[] c, float t)
    {
        int sections = c.Length - 3;
        float scaled = (float)((double)t * sections);
        int i = Mathf.Min(Mathf.FloorToInt(scaled), sections - 1);
        float u = (float)((double)t * sections - i);
        float u2 = (float)((double)u * u);
        float u3 = (float)((double)u * u * u);
        Vector3 a = c[i], b = c[i + 1], d = c[i + 2], e = c[i + 3];
        return 0.5f * ((((-a + 3f * b) - 3f * d) + e) * u3 + (((2f * a - 5f * b) + 4f * d) - e) * u2 + (-a + d) * u + 2f * b);
    }
}
