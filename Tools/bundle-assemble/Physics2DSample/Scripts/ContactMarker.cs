// Moves the marker 3 down when its crate first touches anything, and says what it touched.
using CorvaEngine;

public class ContactMarker : MonoBehaviour
{
    bool m_Moved;

    void OnCollisionEnter2D(Collision2D collision)
    {
        if (m_Moved)
            return;
        m_Moved = true;
        GameObject marker = GameObject.Find("Marker");
        if (marker != null)
            marker.transform.position = marker.transform.position + new Vector3(0, -3, 0);
        Debug.Log("ContactMarker: " + gameObject.name + " touched " + collision.collider.gameObject.name);
    }
}
