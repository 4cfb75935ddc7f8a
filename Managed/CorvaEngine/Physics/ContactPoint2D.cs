// One point of a 2D collision: where it lies, its normal and the two colliders, the one the
// collision describes first. Written by the engine in place (32 bytes on 64-bit: two vectors,
// then the two references).
namespace CorvaEngine
{
    public struct ContactPoint2D
    {
#pragma warning disable 0649
        internal Vector2 m_Point;
        internal Vector2 m_Normal;
        internal Collider2D m_Collider;
        internal Collider2D m_OtherCollider;
#pragma warning restore 0649

        public Vector2 point { get { return m_Point; } }
        public Vector2 normal { get { return m_Normal; } }
        public Collider2D collider { get { return m_Collider; } }
        public Collider2D otherCollider { get { return m_OtherCollider; } }
    }
}
