// Destroys an object it made with a delay, and logs the clock at that moment, then on each late
// update the frame, the clock and whether the object is still there, until the first frame it is
// gone. By late update every delayed-call point of the frame that destroys due objects has run, so
// the object is there exactly in the frames whose clock is still short of the due time.
using System.Globalization;
using CorvaEngine;

public class DelayedDestroy : MonoBehaviour
{
    public const float Delay = 0.05f;
    GameObject doomed;
    int frame;
    bool gone;

    static string Seconds(float t) { return t.ToString("R", CultureInfo.InvariantCulture); }

    void Start()
    {
        doomed = new GameObject("Doomed");
        Object.Destroy(doomed, Delay);
        Debug.Log("Foundation.Destroy: destroy in " + Seconds(Delay) + " at " + Seconds(Time.time) + ", there after the call " + (doomed != null));
    }

    void LateUpdate()
    {
        if (gone)
            return;
        ++frame;
        gone = doomed == null;
        Debug.Log("Foundation.Destroy: frame " + frame + " at " + Seconds(Time.time) + (gone ? " gone" : " there"));
    }
}
