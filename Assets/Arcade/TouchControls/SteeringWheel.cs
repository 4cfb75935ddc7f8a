// A wheel turned by circling a joystick: the joystick's angle each frame, its step from the frame
// before (the short way round through 180 degrees), smoothed over a few frames, gives the steering
// rate as the control's x value.
using CorvaEngine;

public class SteeringWheel : InputControlBase
{
    // The sibling object holding the joystick the wheel follows.
    public const string JoystickName = "WheelStick";

    public GUITexture texture;
    public Joystick joystick;
    public float idleAlpha = 0.25f;
    public float pressedAlpha = 0.4f;
    public int smoothingFrames = 5;
    public float fullTurnDegrees = 180.0f;
    public bool wasPressed;
    public float lastAngle;
    public float angularSpeed;

    public void Awake()
    {
        texture = GetComponent<GUITexture>();
        Transform parent = transform.parent;
        Transform sibling = parent != null ? parent.Find(JoystickName) : null;
        if (sibling != null)
            joystick = sibling.GetComponent<Joystick>();
    }

    // The wheel hides with the stick it follows: a session hides its steering control until the first
    // coin and under the pause menu, and a stick left showing would still take touches.
    public override void SetHidden(bool hide)
    {
        gameObject.SetActive(!hide);
        if (joystick != null)
            joystick.SetHidden(hide);
    }

    public override bool IsPressed()
    {
        return joystick != null && joystick.IsPressed();
    }

    // The step from `last` to `angle` in degrees: the direct one, or the way round through 180
    // degrees when that is shorter (ties go the way round).
    public static float AngleStep(float last, float angle)
    {
        float direct = angle - last;
        float around = Mathf.Sign(last) * ((180f - Mathf.Abs(angle)) + (180f - Mathf.Abs(last)));
        return Mathf.Abs(direct) < Mathf.Abs(around) ? direct : around;
    }

    public void Update()
    {
        if (joystick == null)
            return;
        bool pressed = joystick.IsPressed();
        Vector2 v = joystick.value;
        float angle = Mathf.Atan2(v.y, v.x) * (180f / (float)System.Math.PI);
        if (pressed && !wasPressed)
            lastAngle = angle;
        if (pressed && (v.x != 0f || v.y != 0f))
        {
            transform.localRotation = Quaternion.Euler(0f, 0f, angle - 90f);
        }
        else
        {
            angle = lastAngle;
            transform.localRotation = Quaternion.identity;
        }
        float delta = Time.deltaTime;
        float rate = delta > 0f ? -AngleStep(lastAngle, angle) / delta : 0f;
        angularSpeed = (rate + (smoothingFrames - 1) * angularSpeed) / smoothingFrames;
        value = new Vector2(Mathf.Clamp(angularSpeed / fullTurnDegrees, -1f, 1f), value.y);
        lastAngle = angle;
        wasPressed = pressed;
        if (texture != null)
        {
            Color c = texture.color;
            c.a = pressed ? pressedAlpha : idleAlpha;
            texture.color = c;
        }
    }
}
