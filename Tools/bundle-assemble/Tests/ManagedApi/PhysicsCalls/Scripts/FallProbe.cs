// Casts a ray straight down from (0, 20, 0) onto the falling ball each frame and logs the fixed
// steps run so far, the hit's distance (round-trip text) and whether the hit collider has a body.
using System.Globalization;
using CorvaEngine;

public class FallProbe : MonoBehaviour
{
    int steps;

    void FixedUpdate()
    {
        ++steps;
    }

    void Update()
    {
        RaycastHit hit;
        if (Physics.Raycast(new Vector3(0, 20, 0), new Vector3(0, -1, 0), out hit, 100f, -1))
            Debug.Log("PhysicsCalls.Fall: " + steps + " " + hit.distance.ToString("R", CultureInfo.InvariantCulture) + " " +
                      (hit.rigidbody != null ? "body" : "static"));
        else
            Debug.Log("PhysicsCalls.Fall: " + steps + " none");
    }
}
