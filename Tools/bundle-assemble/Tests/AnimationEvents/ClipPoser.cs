// Poses its object once, in Start, as the clip has it at the time, through GameObject.SampleAnimation
// (the object has no Animator: the clip's curves are written into its hierarchy).
using CorvaEngine;

public class ClipPoser : MonoBehaviour
{
    public AnimationClip clip;
    public float time;

    void Start()
    {
        gameObject.SampleAnimation(clip, time);
        Debug.Log("ClipPoser: " + name + " posed at " + time + " in frame " + Time.frameCount);
    }
}
