// Sways a game object's local position along one steady sine, without fading.
using CorvaEngine;

public class PositionSwayAnimation : SwayShake
{
    public PositionSwayAnimation()
    {
        type = ANIM_TYPE.POSITION_SWAY;
        pingPong = false;
    }

    public static PositionSwayAnimation Do(GameObject subject, Vector3 magnitude, float oscillations, float duration, float delay,
                        AnimationCallback started, AnimationCallback completed)
    {
        PositionSwayAnimation a = (PositionSwayAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.POSITION_SWAY);
        a.Start(subject, magnitude, oscillations, duration, delay, started, completed);
        return a;
    }

    protected override void DrawRandomSettings()
    {
        base.DrawRandomSettings();
        oscillations = RandomiseNegative(oscillations);
    }

    protected override Vector3 ReadRest() { return subjectTransform.localPosition; }
    protected override void WriteRest(Vector3 value) { subjectTransform.localPosition = value; }
    protected override string ChangeMessage { get { return kPositionMessage; } }
}
