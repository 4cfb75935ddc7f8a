// An axis-aligned box as centre and half size, 24 bytes: native code reads and writes it in place
// as its AABB. Each derived float is computed in double and rounded once.
namespace CorvaEngine
{
    public struct Bounds
    {
        // Public as they were before the properties came: test scripts set them directly.
        public Vector3 m_Center;
        public Vector3 m_Extents;

        public Bounds(Vector3 center, Vector3 size)
        {
            m_Center = center;
            m_Extents = Scaled(size, 0.5);
        }

        static Vector3 Scaled(Vector3 v, double s) { return new Vector3((float)(v.x * s), (float)(v.y * s), (float)(v.z * s)); }

        static Vector3 Sum(Vector3 a, Vector3 b, double sign)
        {
            return new Vector3((float)(a.x + sign * b.x), (float)(a.y + sign * b.y), (float)(a.z + sign * b.z));
        }

        public Vector3 center { get { return m_Center; } set { m_Center = value; } }
        public Vector3 extents { get { return m_Extents; } set { m_Extents = value; } }
        public Vector3 size { get { return Scaled(m_Extents, 2.0); } }
        public Vector3 min { get { return Sum(m_Center, m_Extents, -1.0); } }
        public Vector3 max { get { return Sum(m_Center, m_Extents, 1.0); } }

        // Min above max on an axis leaves a negative extent there; nothing corrects it.
        public void SetMinMax(Vector3 min, Vector3 max)
        {
            m_Extents = new Vector3((float)(((double)max.x - min.x) * 0.5), (float)(((double)max.y - min.y) * 0.5),
                (float)(((double)max.z - min.z) * 0.5));
            m_Center = Sum(min, m_Extents, 1.0);
        }

        public void Encapsulate(Vector3 point) { SetMinMax(Vector3.Min(min, point), Vector3.Max(max, point)); }

        public override bool Equals(object other)
        {
            if (!(other is Bounds))
                return false;
            Bounds b = (Bounds)other;
            return m_Center.Equals(b.m_Center) && m_Extents.Equals(b.m_Extents);
        }

        // The vector hashes of the fields as Equals sees them, so that equal boxes hash alike.
        public override int GetHashCode()
        {
            return HashKey.Of(m_Center).GetHashCode() ^ (HashKey.Of(m_Extents).GetHashCode() << 2);
        }

        public override string ToString()
        {
            return TextFormatting.Format("Bounds(centre {0}, extents {1})", new object[] { m_Center, m_Extents });
        }
    }
}
