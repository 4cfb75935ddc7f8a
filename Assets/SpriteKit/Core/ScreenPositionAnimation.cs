// Moves a game object placed by a screen anchor along the screen: eases the anchor's screen
// position and places the object again after every write.
using CorvaEngine;

public class ScreenPositionAnimation : EasedVectorAnimation
{
    public const string kMissingAnchor = "ScreenPositionAnimation: no ScreenAnchor on ";

    public ScreenAnchor anchor;

    public ScreenPositionAnimation() { type = ANIM_TYPE.SCREEN_POSITION; }

    public static ScreenPositionAnimation Do(GameObject subject, ANIM_MODE mode, Vector3 begin, Vector3 destination, EasingFunction interpolator,
                                             float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        ScreenPositionAnimation a = (ScreenPositionAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.SCREEN_POSITION);
        a.Start(subject, mode, begin, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    public static ScreenPositionAnimation Do(GameObject subject, ANIM_MODE mode, Vector3 destination, EasingFunction interpolator,
                                             float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        ScreenPositionAnimation a = (ScreenPositionAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.SCREEN_POSITION);
        a.Start(subject, mode, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    protected override bool Bind(GameObject gameObject)
    {
        if (gameObject == null)
            return false;
        ScreenAnchor found = gameObject.GetComponent(typeof(ScreenAnchor)) as ScreenAnchor;
        if (found == null)
        {
            Debug.LogError(kMissingAnchor + gameObject.name);
            return false;
        }
        subject = gameObject;
        anchor = found;
        return true;
    }

    protected override bool TargetExists { get { return anchor != null; } }
    protected override Vector3 ReadValue() { return anchor.screenPosition; }

    protected override void WriteValue(Vector3 value)
    {
        anchor.screenPosition = value;
        anchor.PlaceNow();
    }

    // The object moves on the first step; the start only sets where it will.
    protected override void WriteStart() { anchor.screenPosition = start; }

    protected override void WriteEnd()
    {
        anchor.screenPosition = end;
        anchor.RefreshCamera();
        anchor.PlaceNow();
    }

    protected override void Notify() { anchor.BroadcastMessage(ChangeMessage, SendMessageOptions.DontRequireReceiver); }
    protected override string ChangeMessage { get { return kPositionMessage; } }
}
