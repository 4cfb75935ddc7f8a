// What the 2D ray query reports of one hit, written by the native query in place: a first
// position, point, normal, distance, fraction and the hit collider, in that order (40 bytes on
// 64-bit, the collider reference on its own alignment at 32). Only the collider is read here.
namespace CorvaEngine
{
    public struct RaycastHit2D
    {
        // Only the native query writes the record, and nothing here reads the first five fields.
#pragma warning disable 0169, 0649
        Vector2 m_Centroid;
        Vector2 m_Point;
        Vector2 m_Normal;
        float m_Distance;
        float m_Fraction;
        Collider2D m_Collider;
#pragma warning restore 0169, 0649

        // As stored: a collider destroyed since the query still comes back as its stale wrapper.
        public Collider2D collider { get { return m_Collider; } }

        // The engine-object test keeps a missing or destroyed collider away from the native call,
        // which would raise for it.
        public Rigidbody2D rigidbody
        {
            get { return m_Collider != null ? m_Collider.attachedRigidbody : null; }
        }
    }
}
