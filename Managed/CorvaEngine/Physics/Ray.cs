// A ray as an origin and a unit direction, 24 bytes in that order: the native Ray of the camera
// code reads and writes the same bytes.
namespace CorvaEngine
{
    public struct Ray
    {
        Vector3 m_Origin;
        Vector3 m_Direction;

        // A direction not longer than 1e-05 becomes zero, as Vector3.normalized makes it.
        public Ray(Vector3 origin, Vector3 direction)
        {
            m_Origin = origin;
            m_Direction = direction.normalized;
        }

        public Vector3 origin { get { return m_Origin; } }
        public Vector3 direction { get { return m_Direction; } }

        public Vector3 GetPoint(float distance) { return m_Origin + m_Direction * distance; }

        public override string ToString()
        {
            return TextFormatting.Format("Origin: {0}, Dir: {1}", new object[] { m_Origin, m_Direction });
        }
    }
}
