// On the animated cube of the legacy animation's end-to-end run: the clip's events call these by
// name, each with its parameter as the method's one argument, and every call is logged with the
// frame it came in, so the test can find each firing once.
using CorvaEngine;

public class AnimationEventLog : MonoBehaviour
{
    void Marked(string data)
    {
        Debug.Log("AnimationEventLog: Marked " + data + " in frame " + Time.frameCount);
    }

    void Counted(int value)
    {
        Debug.Log("AnimationEventLog: Counted " + value + " in frame " + Time.frameCount);
    }
}
