// What a 3D physics query reports of one hit, written by the native query in place: point, normal,
// face index, distance, barycentric weights and the hit collider, in that order (48 bytes on
// 64-bit, the collider reference on its own alignment at 40). The accessors read the record; the
// body and transform answers treat a destroyed collider as none instead of raising.
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public struct RaycastHit
    {
        // Only the native query writes the record, and nothing here reads the normal.
#pragma warning disable 0169, 0649
        Vector3 m_Point;
        Vector3 m_Normal;
        int m_FaceID;
        float m_Distance;
        Vector2 m_UV;
        Collider m_Collider;
#pragma warning restore 0169, 0649

        public Vector3 point { get { return m_Point; } }
        public float distance { get { return m_Distance; } set { m_Distance = value; } }
        public Collider collider { get { return m_Collider; } }

        public Rigidbody rigidbody
        {
            get { return m_Collider != null ? m_Collider.attachedRigidbody : null; }
        }

        // A hit on any collider of a compound body reports the body's transform.
        public Transform transform
        {
            get
            {
                Rigidbody body = rigidbody;
                if (body != null)
                    return body.transform;
                if (m_Collider != null)
                    return m_Collider.transform;
                return null;
            }
        }

        public Vector2 textureCoord { get { return CalculateRaycastTexCoord(m_Collider, m_UV, m_Point, m_FaceID, 0); } }

        static Vector2 CalculateRaycastTexCoord(Collider col, Vector2 uv, Vector3 point, int face, int textcoord)
        {
            return INTERNAL_CALL_CalculateRaycastTexCoord(col, ref uv, ref point, face, textcoord);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Vector2 INTERNAL_CALL_CalculateRaycastTexCoord(Collider col, ref Vector2 uv, ref Vector3 point, int face, int textcoord);
    }
}
