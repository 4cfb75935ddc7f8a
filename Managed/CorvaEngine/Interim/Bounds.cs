// Interim: an axis-aligned box as centre and extents.
namespace CorvaEngine
{
    public struct Bounds
    {
        public Vector3 m_Center;
        public Vector3 m_Extents;
    }
}
