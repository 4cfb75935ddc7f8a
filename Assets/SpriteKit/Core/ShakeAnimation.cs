// What the shakes share (recoil, jitter, wobble and sway of a position, scale or rotation): a rest
// value they displace and return to, a magnitude per axis, always in mode BY. A second shake of a
// kind on a subject first ends the running one, so its rest is read from where the first one put
// the object back, and the object never ends off position.
using CorvaEngine;

public abstract class ShakeAnimation : QuibAnimation
{
    public GameObject subject;
    public Transform subjectTransform;
    public Vector3 rest;
    public Vector3 magnitude;

    // The value shaken: read as the rest, written by End and the full Start.
    protected abstract Vector3 ReadRest();
    protected abstract void WriteRest(Vector3 value);
    // What Apply writes (the rotation kinds write a quaternion made of the angles).
    protected virtual void WriteShaken(Vector3 value) { WriteRest(value); }
    protected abstract string ChangeMessage { get; }
    // The displaced value at normalised time t.
    protected abstract Vector3 Shake(float t);
    // Step 2 of the start: negative settings become a random value between 1 and their size.
    protected virtual void DrawRandomSettings() { magnitude = RandomiseNegatives(magnitude); }
    // The oscillations from a record (wobble and sway).
    protected virtual void ReadOscillations(AnimationParams parms) { }

    protected ShakeAnimation() { }

    protected static float RandomiseNegative(float value) { return value < 0f ? Random.Range(1f, -value) : value; }

    protected static Vector3 RandomiseNegatives(Vector3 v)
    {
        v.x = RandomiseNegative(v.x);
        v.y = RandomiseNegative(v.y);
        v.z = RandomiseNegative(v.z);
        return v;
    }

    void EndRunningShake(GameObject gameObject)
    {
        if (QuibAnimationPump.Exists)
            QuibAnimationPump.Instance.StopAnimationsOfType(gameObject, type, true);
    }

    // Rest-reading start: the running shake of this kind ends first, then the rest is read.
    protected void StartReadingRest(GameObject gameObject, Vector3 shakeMagnitude, float signedDur, float startDelay,
                                    AnimationCallback started, AnimationCallback completed)
    {
        if (gameObject == null)
            return;
        EndRunningShake(gameObject);
        subjectTransform = gameObject.transform;
        StartShake(gameObject, ReadRest(), shakeMagnitude, signedDur, startDelay, started, completed);
    }

    protected void StartShake(GameObject gameObject, Vector3 restValue, Vector3 shakeMagnitude, float signedDur, float startDelay,
                              AnimationCallback started, AnimationCallback completed)
    {
        EndRunningShake(gameObject);
        subject = gameObject;
        subjectTransform = gameObject.transform;
        rest = restValue;
        WriteRest(rest);
        magnitude = shakeMagnitude;
        DrawRandomSettings();
        StoreTiming(ANIM_MODE.BY, interpolator, signedDur, startDelay, started, completed);
        StartTiming();
        QuibAnimationPump.Instance.AddAnimation(this);
    }

    public override void OnDelayElapsed()
    {
        if (subjectTransform != null)
            rest = ReadRest();
    }

    public override object GetSubject() { return subject; }

    public override void End()
    {
        if (subjectTransform != null)
        {
            WriteRest(rest);
            subjectTransform.BroadcastMessage(ChangeMessage, SendMessageOptions.DontRequireReceiver);
        }
        base.End();
    }

    public override void Apply()
    {
        if (subjectTransform == null)
        {
            Finish();
            return;
        }
        WriteShaken(Shake(time / duration));
        subjectTransform.BroadcastMessage(ChangeMessage, SendMessageOptions.DontRequireReceiver);
    }

    public override bool StartFromParams(GameObject gameObject, AnimationParams parms)
    {
        if (gameObject == null || RefuseNonFinite(gameObject, parms))
            return false;
        pingPong = parms.pingPong;
        restartOnRepeat = parms.restartOnRepeat;
        repeatDelay = parms.repeatDelay;
        ReadOscillations(parms);
        EndRunningShake(gameObject);
        subjectTransform = gameObject.transform;
        AnimationCallback completed = parms.owner != null ? parms.owner.EndedCallback : null;
        StartShake(gameObject, ReadRest(), parms.vector, parms.duration, parms.delay, null, completed);
        return true;
    }
}
