// Logs every 2D message its crate receives with the fixed step it came in and the other party,
// and lifts the crate off the ground ten steps after it landed, so that the contact ends.
using CorvaEngine;

public class MessageLog2D : MonoBehaviour
{
    int steps;
    int landedAt = -1;

    void FixedUpdate()
    {
        ++steps;
        if (landedAt >= 0 && steps == landedAt + 10)
            transform.position = new Vector3(0, 6, 0);
    }

    void Log(string message, Collider2D other)
    {
        // The message of a step comes after that step's FixedUpdate.
        Debug.Log("Physics2DMessages." + message + " " + other.gameObject.name + " in step " + steps);
    }

    void OnTriggerEnter2D(Collider2D other) { Log("OnTriggerEnter2D", other); }
    void OnTriggerStay2D(Collider2D other) { Log("OnTriggerStay2D", other); }
    void OnTriggerExit2D(Collider2D other) { Log("OnTriggerExit2D", other); }

    void OnCollisionEnter2D(Collision2D collision)
    {
        if (landedAt < 0)
            landedAt = steps;
        Log("OnCollisionEnter2D", collision.collider);
    }
    void OnCollisionStay2D(Collision2D collision) { Log("OnCollisionStay2D", collision.collider); }
    void OnCollisionExit2D(Collision2D collision) { Log("OnCollisionExit2D", collision.collider); }
}
