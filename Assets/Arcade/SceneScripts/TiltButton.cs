// Presses the sprite-kit control on its object when the device is tilted past a threshold along
// one axis, and releases it when the tilt comes back inside: the control gets the press and release
// records a finger would give it. The tilt is a running average, so a steady 0.6 g presses on the
// ninth frame.
using CorvaEngine;

public class TiltButton : MonoBehaviour
{
    public SpriteControlBase control;
    public bool pressed;
    public int sampleCount = 5;
    public float lowerThreshold = -0.5f;
    public float upperThreshold = 0.5f;
    public Vector3 tiltAxis = new Vector3(1f, 0f, 0f);
    public float smoothedTilt;

    protected virtual void Start()
    {
        control = GetComponent<SpriteControlBase>();
    }

    protected virtual void Update()
    {
        if (control == null)
            return;
        float tilt = Vector3.Dot(tiltAxis, Input.acceleration);
        Step(tilt);
    }

    // One sample: a sample that is not finite is dropped, since it would leave the average NaN for
    // good, and a count below 1 (scene data) counts as 1, for the same reason. The thresholds
    // themselves count as inside: a value on one releases and never presses.
    public void Step(float tilt)
    {
        if (float.IsNaN(tilt) || float.IsInfinity(tilt))
            return;
        int count = sampleCount < 1 ? 1 : sampleCount;
        smoothedTilt = (tilt + (count - 1) * smoothedTilt) / count;
        if (!pressed && (smoothedTilt > upperThreshold || smoothedTilt < lowerThreshold))
        {
            if (!MayPress(smoothedTilt))
                return;
            pressed = true;
            Send(PointerEvent.Down);
        }
        else if (pressed && lowerThreshold <= smoothedTilt && smoothedTilt <= upperThreshold)
        {
            pressed = false;
            Send(PointerEvent.Up);
        }
    }

    // Asked only when a press is possible (released, the average outside the band): a variant may
    // refuse the press by the average's side.
    protected virtual bool MayPress(float average)
    {
        return true;
    }

    // A record of zeros but its event kind: no camera, ray or position.
    protected void Send(PointerEvent kind)
    {
        POINTER_INFO record = default(POINTER_INFO);
        record.pointerEvent = kind;
        control.ReceivePointer(record);
    }
}
