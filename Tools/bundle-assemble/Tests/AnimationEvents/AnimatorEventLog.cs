// On each bar an Animator plays in the Animator's end-to-end run: the clip's event calls this by
// name, and every call is logged with the object and the frame it came in, so that the test finds
// each Animator's firing once.
using CorvaEngine;

public class AnimatorEventLog : MonoBehaviour
{
    void Bent(string data)
    {
        Debug.Log("AnimatorEventLog: " + name + " Bent " + data + " in frame " + Time.frameCount);
    }
}
