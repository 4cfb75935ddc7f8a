// One point of a collision: where it lies, the normal pointing at the receiving party, and the
// two colliders, this party's first. Written by the engine in place (40 bytes on 64-bit: two
// vectors, then the two references on their own alignment).
namespace CorvaEngine
{
    public struct ContactPoint
    {
#pragma warning disable 0649
        internal Vector3 m_Point;
        internal Vector3 m_Normal;
        internal Collider m_ThisCollider;
        internal Collider m_OtherCollider;
#pragma warning restore 0649

        public Vector3 point { get { return m_Point; } }
        public Vector3 normal { get { return m_Normal; } }
        public Collider thisCollider { get { return m_ThisCollider; } }
        public Collider otherCollider { get { return m_OtherCollider; } }
    }
}
