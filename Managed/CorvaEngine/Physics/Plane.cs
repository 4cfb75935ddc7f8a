// An infinite plane as a normal and a constant term, 16 bytes in that order: a point p lies on it
// when Dot(normal, p) + distance = 0. The native plane reads the same bytes.
namespace CorvaEngine
{
    public struct Plane
    {
        Vector3 m_Normal;
        float m_Distance;

        public Plane(Vector3 inNormal, Vector3 inPoint)
        {
            m_Normal = Vector3.Normalize(inNormal);
            m_Distance = -Vector3.Dot(inNormal, inPoint);
        }

        // The constant term comes from the caller's normal as given, not the normalised one, so a
        // normal that is not of unit length leaves the point off the plane; scripts rely on it.
        public void SetNormalAndPosition(Vector3 inNormal, Vector3 inPoint)
        {
            m_Normal = Vector3.Normalize(inNormal);
            m_Distance = -Vector3.Dot(inNormal, inPoint);
        }

        // Written as given: the setter does not normalise.
        public Vector3 normal { get { return m_Normal; } set { m_Normal = value; } }
        public float distance { get { return m_Distance; } set { m_Distance = value; } }

        // Positive on the side the normal points to.
        public float GetDistanceToPoint(Vector3 inPt) { return Vector3.Dot(m_Normal, inPt) + m_Distance; }

        // True when the ray meets the plane in front of its origin. A parallel ray gives enter 0;
        // a plane behind the origin gives false with the negative enter still written.
        public bool Raycast(Ray ray, out float enter)
        {
            float a = Vector3.Dot(ray.direction, m_Normal);
            float num = -Vector3.Dot(ray.origin, m_Normal) - m_Distance;
            if (Mathf.Approximately(a, 0f))
            {
                enter = 0f;
                return false;
            }
            enter = num / a;
            return enter > 0f;
        }
    }
}
