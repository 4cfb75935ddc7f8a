// The script of the audio end-to-end run: from the player loop's Update it plays its source's clip
// in its tenth frame and, in its twentieth, a one-shot of the clip the object "Second" holds.
using CorvaEngine;

public class AudioEndToEndScript : MonoBehaviour
{
    public static string trace = "";
    int updates;

    public static string Take() { string s = trace; trace = ""; return s; }

    void Update()
    {
        ++updates;
        AudioSource source = (AudioSource)GetComponent(typeof(AudioSource));
        if (updates == 10)
        {
            source.Play();
            trace += "Play@" + Time.frameCount + ";";
        }
        else if (updates == 20)
        {
            AudioSource second = (AudioSource)GameObject.Find("Second").GetComponent(typeof(AudioSource));
            source.PlayOneShot(second.clip, 0.5f);
            trace += "PlayOneShot@" + Time.frameCount + ";";
        }
    }
}
