// What a character controller's move touched, one per shape, as "OnControllerColliderHit" hands it
// to scripts: the controller, the touched collider, the point and normal of the touch, the move's
// direction and length.
namespace CorvaEngine
{
    public class ControllerColliderHit
    {
#pragma warning disable 0649, 0414
        internal CharacterController m_Controller;
        internal Collider m_Collider;
        internal Vector3 m_Point;
        internal Vector3 m_Normal;
        internal Vector3 m_MoveDirection;
        internal float m_MoveLength;
        internal int m_Push;
#pragma warning restore 0649, 0414

        public CharacterController controller { get { return m_Controller; } }
        public Collider collider { get { return m_Collider; } }
        public Vector3 point { get { return m_Point; } }
        public Vector3 normal { get { return m_Normal; } }
        public Vector3 moveDirection { get { return m_MoveDirection; } }
        public float moveLength { get { return m_MoveLength; } }
    }
}
