// Gives every clip of the object's animation one playback speed, once at start.
using CorvaEngine;

public class AnimationSpeed : MonoBehaviour
{
    public float speed = 1f;

    void Start()
    {
        Animation own = GetComponent<Animation>();
        if (own == null)
            return;
        foreach (AnimationState state in own)
            state.speed = speed;
    }
}
