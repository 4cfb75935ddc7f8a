// Logs a line through Debug.Log when it starts and on each of its updates, counting the updates
// itself, so that the run's output shows one line per frame the application ran.
using CorvaEngine;

public class FrameLogger : MonoBehaviour
{
    int updates;

    void Start()
    {
        Debug.Log("FrameLogger: start");
    }

    void Update()
    {
        ++updates;
        Debug.Log("FrameLogger: update " + updates);
    }
}
