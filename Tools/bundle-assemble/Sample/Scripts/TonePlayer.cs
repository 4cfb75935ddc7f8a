// Plays its object's audio source in the scene's tenth frame, and the source of "MutedSpeaker"
// with it: that one is disabled, so it only says so and stays silent.
using CorvaEngine;

public class TonePlayer : MonoBehaviour
{
    public const int PlayFrame = 10;

    int frames;

    void Update()
    {
        frames++;
        if (frames != PlayFrame)
            return;
        GetComponent<AudioSource>().Play();
        GameObject muted = GameObject.Find("MutedSpeaker");
        if (muted != null)
            muted.GetComponent<AudioSource>().Play();
    }
}
