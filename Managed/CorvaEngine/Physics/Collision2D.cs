// A 2D collision as a script's 2D collision message sees it, built by the engine for each message:
// the other party's body and collider, the contact points, and the relative velocity at the first
// point.
namespace CorvaEngine
{
    public class Collision2D
    {
        // Only the engine writes the fields.
#pragma warning disable 0649
        internal Rigidbody2D m_Rigidbody;
        internal Collider2D m_Collider;
        internal ContactPoint2D[] m_Contacts;
        internal Vector2 m_RelativeVelocity;
#pragma warning restore 0649

        public Rigidbody2D rigidbody { get { return m_Rigidbody; } }
        public Collider2D collider { get { return m_Collider; } }
        public ContactPoint2D[] contacts { get { return m_Contacts; } }
        public Vector2 relativeVelocity { get { return m_RelativeVelocity; } }
    }
}
