// Shakes a game object's local position by random offsets that fade out over the duration.
using CorvaEngine;

public class PositionJitterAnimation : MagnitudeShake
{
    public Vector3 amplitude;
    public Vector3 current;
    public float progress;

    public PositionJitterAnimation()
    {
        type = ANIM_TYPE.POSITION_JITTER;
        pingPong = false;
    }

    public static PositionJitterAnimation Do(GameObject subject, Vector3 magnitude, float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        return DoShake<PositionJitterAnimation>(ANIM_TYPE.POSITION_JITTER, subject, magnitude, duration, delay, started, completed);
    }

    protected override Vector3 ReadRest() { return subjectTransform.localPosition; }
    protected override void WriteRest(Vector3 value) { subjectTransform.localPosition = value; }
    protected override Vector3 Shake(float t)
    {
        progress = t;
        amplitude.x = magnitude.x - t * magnitude.x;
        current.x = rest.x + Random.Range(-amplitude.x, amplitude.x);
        amplitude.y = magnitude.y - t * magnitude.y;
        current.y = rest.y + Random.Range(-amplitude.y, amplitude.y);
        amplitude.z = magnitude.z - t * magnitude.z;
        current.z = rest.z + Random.Range(-amplitude.z, amplitude.z);
        return current;
    }

    protected override string ChangeMessage { get { return kPositionMessage; } }
}
