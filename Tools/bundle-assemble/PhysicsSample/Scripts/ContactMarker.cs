// On the ball that falls onto the ground: when the touch starts, the marker cube jumps to 1.5
// above the first contact point and says so.
using System.Globalization;
using CorvaEngine;

public class ContactMarker : MonoBehaviour
{
    void OnCollisionEnter(Collision collision)
    {
        GameObject marker = GameObject.Find("Marker");
        if (marker == null || collision.contacts.Length == 0)
            return;
        Vector3 point = collision.contacts[0].point;
        marker.transform.position = new Vector3(point.x, point.y + 1.5f, point.z);
        Debug.Log("ContactMarker: " + collision.collider.gameObject.name + " " +
                  point.x.ToString("R", CultureInfo.InvariantCulture) + " " +
                  point.y.ToString("R", CultureInfo.InvariantCulture));
    }
}
