// An on-screen touch control over a screen picture: a stick whose knob follows the finger inside a
// square around its rest place, or an invisible pad that measures the finger from where it landed.
// Either publishes a position in -1..1 per axis and the taps of the current tap window. A finger
// belongs to the control that latched it last; the others let it go.
using CorvaEngine;

public class TouchJoystick : MonoBehaviour
{
    const int kPhaseBegan = 0;
    const int kPhaseEnded = 3;
    const int kPhaseCanceled = 4;
    const float kTouchedAlpha = 0.15f;
    const float kRestingAlpha = 0.025f;

    public static float TapTimeDelta = 0.3f;
    public static TouchJoystick[] joysticks;
    public static bool enumeratedJoysticks;

    public GUITexture gui;
    public JoystickBoundary boundary = new JoystickBoundary();
    public bool touchPad;
    public Rect touchZone;
    public Vector2 deadZone = Vector2.zero;
    public bool normalize;
    public Vector2 position;
    public int tapCount;
    public int lastFingerId = -1;
    public float tapTimeWindow;
    public Vector2 fingerDownPos;
    public Rect defaultRect;
    public Vector2 guiTouchOffset;
    public Vector2 guiCenter;

    public virtual void Update()
    {
        if (!enumeratedJoysticks)
        {
            Object[] found = FindObjectsOfType(typeof(TouchJoystick));
            joysticks = new TouchJoystick[found.Length];
            for (int i = 0; i < found.Length; ++i)
                joysticks[i] = found[i] as TouchJoystick;
            enumeratedJoysticks = true;
        }

        if (tapTimeWindow > 0f)
            tapTimeWindow -= Time.deltaTime;
        else
            tapCount = 0;

        Touch[] touches = Input.touches;
        if (touches.Length == 0)
            ResetJoystick();
        else
        {
            foreach (Touch touch in touches)
                FollowTouch(touch);
        }

        if (!touchPad && gui != null)
        {
            Rect rect = gui.pixelInset;
            position.x = AxisFromKnob(rect.x, guiTouchOffset.x, guiCenter.x);
            position.y = AxisFromKnob(rect.y, guiTouchOffset.y, guiCenter.y);
        }
        position.x = ApplyDeadZone(position.x, deadZone.x);
        position.y = ApplyDeadZone(position.y, deadZone.y);
    }

    public virtual void LatchedFinger(int fingerId)
    {
        if (lastFingerId == fingerId)
            ResetJoystick();
    }

    public virtual bool IsFingerDown()
    {
        return lastFingerId != -1;
    }

    public virtual void ResetJoystick()
    {
        if (gui != null)
            gui.pixelInset = defaultRect;
        lastFingerId = -1;
        position = Vector2.zero;
        fingerDownPos = Vector2.zero;
        if (touchPad)
            SetAlpha(kRestingAlpha);
    }

    public virtual void Disable()
    {
        gameObject.SetActive(false);
        enumeratedJoysticks = false;
    }

    public virtual void Start()
    {
        gui = GetComponent<GUITexture>();
        if (gui == null)
        {
            Debug.LogError("TouchJoystick on " + name + " has no GUITexture to draw and hit-test");
            return;
        }
        Vector3 placed = transform.position;
        defaultRect = gui.pixelInset;
        defaultRect.x += placed.x * Screen.width;
        defaultRect.y += placed.y * Screen.height;
        // From here the picture's inset alone places it: the rectangle is absolute.
        placed.x = 0f;
        transform.position = placed;
        placed.y = 0f;
        transform.position = placed;

        if (touchPad)
        {
            if (gui.texture != null)
                touchZone = defaultRect;
        }
        else
        {
            guiTouchOffset.x = defaultRect.width * 0.5f;
            guiTouchOffset.y = defaultRect.height * 0.5f;
            guiCenter.x = defaultRect.x + guiTouchOffset.x;
            guiCenter.y = defaultRect.y + guiTouchOffset.y;
            boundary.min.x = defaultRect.x - guiTouchOffset.x;
            boundary.max.x = defaultRect.x + guiTouchOffset.x;
            boundary.min.y = defaultRect.y - guiTouchOffset.y;
            boundary.max.y = defaultRect.y + guiTouchOffset.y;
        }
    }

    // One touch of this frame: latch it when it lands inside, follow it while it is ours.
    void FollowTouch(Touch touch)
    {
        Vector2 at = touch.position;
        bool over = touch.phase == kPhaseEnded || touch.phase == kPhaseCanceled;
        if (!IsFinite(at.x) || !IsFinite(at.y))
        {
            // Nowhere to follow: a finger of ours that ends still lets the control go.
            if (over && touch.fingerId == lastFingerId)
                ResetJoystick();
            return;
        }
        Vector2 guiTouchPos = at - guiTouchOffset;
        bool inside = touchPad ? touchZone.Contains(at) : gui != null && gui.HitTest(at);
        if (inside && (lastFingerId == -1 || lastFingerId != touch.fingerId))
        {
            if (touchPad)
            {
                SetAlpha(kTouchedAlpha);
                fingerDownPos = at;
            }
            lastFingerId = touch.fingerId;
            if (tapTimeWindow > 0f)
                ++tapCount;
            else
            {
                tapCount = 1;
                tapTimeWindow = TapTimeDelta;
            }
            if (joysticks != null)
            {
                foreach (TouchJoystick other in joysticks)
                {
                    // A control of an earlier scene, or one destroyed since, is left out.
                    if (other != null && !ReferenceEquals(other, this))
                        other.LatchedFinger(touch.fingerId);
                }
            }
        }

        if (lastFingerId != touch.fingerId)
            return;
        if (touch.tapCount > tapCount)
            tapCount = touch.tapCount;
        if (touchPad)
        {
            position.x = PadAxis(at.x - fingerDownPos.x, touchZone.width);
            position.y = PadAxis(at.y - fingerDownPos.y, touchZone.height);
        }
        else if (gui != null)
        {
            Rect rect = gui.pixelInset;
            rect.x = Mathf.Clamp(guiTouchPos.x, boundary.min.x, boundary.max.x);
            rect.y = Mathf.Clamp(guiTouchPos.y, boundary.min.y, boundary.max.y);
            gui.pixelInset = rect;
        }
        if (over)
            ResetJoystick();
    }

    void SetAlpha(float alpha)
    {
        if (gui == null)
            return;
        Color colour = gui.color;
        colour.a = alpha;
        gui.color = colour;
    }

    // A zone without extent measures nothing.
    static float PadAxis(float offset, float size)
    {
        float half = size * 0.5f;
        return half > 0f ? Mathf.Clamp(offset / half, -1f, 1f) : 0f;
    }

    // The knob's offset from the centre in half rest sizes; a rest picture without extent gives 0.
    static float AxisFromKnob(float corner, float halfSize, float centre)
    {
        return halfSize > 0f ? (corner + halfSize - centre) / halfSize : 0f;
    }

    float ApplyDeadZone(float value, float dead)
    {
        float magnitude = Mathf.Abs(value);
        if (magnitude < dead)
            return 0f;
        // A dead zone of the whole range leaves only the full deflections, at their sign.
        if (normalize)
            return dead < 1f ? Mathf.Sign(value) * (magnitude - dead) / (1f - dead) : Mathf.Sign(value);
        return value;
    }

    static bool IsFinite(float value)
    {
        return !float.IsNaN(value) && !float.IsInfinity(value);
    }
}
