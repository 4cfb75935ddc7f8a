// Wobbles a game object's local position: a sine per axis that fades out over the duration.
using CorvaEngine;

public class PositionWobbleAnimation : WobbleAnimation
{
    public PositionWobbleAnimation()
    {
        type = ANIM_TYPE.POSITION_WOBBLE;
        pingPong = false;
    }

    public static PositionWobbleAnimation Do(GameObject subject, Vector3 magnitude, Vector3 oscillations, float duration, float delay,
                        AnimationCallback started, AnimationCallback completed)
    {
        PositionWobbleAnimation a = (PositionWobbleAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.POSITION_WOBBLE);
        a.Start(subject, magnitude, oscillations, duration, delay, started, completed);
        return a;
    }

    protected override Vector3 ReadRest() { return subjectTransform.localPosition; }
    protected override void WriteRest(Vector3 value) { subjectTransform.localPosition = value; }
    protected override string ChangeMessage { get { return kPositionMessage; } }
}
