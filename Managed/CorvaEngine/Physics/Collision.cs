// A collision as a script's collision message sees it, built by the engine for each message: the
// other party's velocity relative to this one, its body and collider, and the contact points
// seen from this side.
namespace CorvaEngine
{
    public class Collision
    {
        // Only the engine writes the fields.
#pragma warning disable 0649
        internal Vector3 m_RelativeVelocity;
        internal Rigidbody m_Rigidbody;
        internal Collider m_Collider;
        internal ContactPoint[] m_Contacts;
#pragma warning restore 0649

        public Vector3 relativeVelocity { get { return m_RelativeVelocity; } }
        public Rigidbody rigidbody { get { return m_Rigidbody; } }
        public Collider collider { get { return m_Collider; } }
        public ContactPoint[] contacts { get { return m_Contacts; } }
    }
}
