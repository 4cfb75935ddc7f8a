// The on-screen stick or touch pad, drawn with screen-space textures: a stick moves its knob within
// its boundary under the finger that took it, a pad reads the finger's place in its touch zone. Each
// finger belongs to one joystick at most: taking a finger tells the others, and the one that held it
// lets go. Positions are screen pixels with y growing upward, as touches and pixel insets are.
using System.Collections.Generic;
using CorvaEngine;

public class Joystick : InputControlBase
{
    // The child holding the stick's ring or the pad's touch marker.
    public const string CompanionName = "Companion";
    const int kPhaseEnded = 3;
    const int kPhaseCancelled = 4;

    // Seconds in which taps count as one series.
    public static float tapTimeDelta = 0.3f;
    static JoystickTouchHandler s_TouchStarted;
    // The joysticks shown and enabled, which take the fingers that land on them.
    static readonly List<Joystick> s_Live = new List<Joystick>();

    public GUITexture gui;
    public GUITexture companion;
    public JoystickBoundary boundary;
    public bool touchPad;
    public Rect touchZone;
    public Vector2 deadZone = new Vector2(0f, 0f);
    public bool normalize;
    public int tapCount;
    public bool centerOnTouch;
    public bool lockY;
    public bool lockX;
    public float restAlpha = 0.25f;
    public float touchedAlpha = 0.4f;
    public int lastFingerId = -1;
    public float tapTimeWindow;
    public Rect defaultRect;
    public Vector2 guiTouchOffset;
    public Vector2 guiCenter;
    public bool useMouse;

    public static event JoystickTouchHandler touchStarted
    {
        add { s_TouchStarted += value; }
        remove { s_TouchStarted -= value; }
    }

    public void Awake()
    {
        gui = GetComponent<GUITexture>();
        Transform child = transform.Find(CompanionName);
        if (child != null)
            companion = child.GetComponent<GUITexture>();
        if (GameUtils.IsSelectedDeviceOrEditor())
        {
            float scale = GameUtils.GetDisplayScale();
            if (gui != null)
                gui.pixelInset = Scaled(gui.pixelInset, scale);
            if (companion != null)
                companion.pixelInset = Scaled(companion.pixelInset, scale);
            touchZone = Scaled(touchZone, scale);
        }
    }

    static Rect Scaled(Rect r, float scale)
    {
        return new Rect(r.x * scale, r.y * scale, r.width * scale, r.height * scale);
    }

    public void Start()
    {
        if (gui == null)
            return;
        defaultRect = gui.pixelInset;
        if (touchPad)
        {
            touchZone = defaultRect;
        }
        else
        {
            guiTouchOffset = new Vector2(defaultRect.width * 0.5f, defaultRect.height * 0.5f);
            guiCenter = new Vector2(defaultRect.x + guiTouchOffset.x, defaultRect.y + guiTouchOffset.y);
            boundary = BoundaryAround(guiCenter);
        }
        Reset();
    }

    // The knob's origin rests half a knob below and left of the centre and may move half a knob
    // either way from there, so that each axis of the value spans -1..1. (A range of the centre
    // plus or minus half a knob would let the origin move only up and right of its rest: values of
    // 0..2, and no left or down at all.)
    JoystickBoundary BoundaryAround(Vector2 center)
    {
        return new JoystickBoundary(center.x - 2f * guiTouchOffset.x, center.y - 2f * guiTouchOffset.y,
                                    center.x, center.y);
    }

    public void OnEnable()
    {
        touchStarted += OnJoystickTouched;
        s_Live.Add(this);
    }

    public void OnDisable()
    {
        touchStarted -= OnJoystickTouched;
        s_Live.Remove(this);
    }

    // Whether a finger landing at this screen point is a joystick's: the scene behind a shown pad
    // hears nothing of the press that walks or turns with it.
    public static bool AnyTakes(Vector3 screenPosition)
    {
        Vector2 position = GameUtils.ScreenToGuiPosition(screenPosition);
        for (int i = 0; i < s_Live.Count; ++i)
            if (s_Live[i].Takes(position))
                return true;
        return false;
    }

    // A pad's touch zone, or the stick's picture where it stands now.
    bool Takes(Vector2 position)
    {
        if (touchPad || centerOnTouch)
            return touchZone.Contains(position);
        return gui != null && gui.HitTest(position);
    }

    // Another joystick took the finger this one holds.
    void OnJoystickTouched(Joystick source, int fingerId)
    {
        if (source != this && fingerId == lastFingerId)
            Reset();
    }

    public bool IsFingerDown()
    {
        return lastFingerId != -1;
    }

    public override bool IsPressed()
    {
        return IsFingerDown();
    }

    public override void SetHidden(bool hide)
    {
        gameObject.SetActive(!hide);
        if (companion != null)
            companion.gameObject.SetActive(!hide);
    }

    public void EnableMouse()
    {
        useMouse = true;
    }

    public void DisableMouse()
    {
        useMouse = false;
    }

    public void Reset()
    {
        lastFingerId = -1;
        value = new Vector2(0f, 0f);
        if (gui == null)
            return;
        if (touchPad)
        {
            SetAlpha(gui, restAlpha);
            Rect pad = gui.pixelInset;
            PlaceCompanion(new Vector2(pad.x + pad.width * 0.5f, pad.y + pad.height));
            return;
        }
        if (centerOnTouch)
        {
            gui.pixelInset = new Rect(guiCenter.x - guiTouchOffset.x, guiCenter.y - guiTouchOffset.y,
                                      defaultRect.width, defaultRect.height);
            ShowKnob(true);
        }
        else
        {
            gui.pixelInset = defaultRect;
        }
        Rect knob = gui.pixelInset;
        PlaceCompanion(new Vector2(knob.x + guiTouchOffset.x, knob.y + guiTouchOffset.y));
    }

    public void Update()
    {
        if (gui == null)
            return;
        if (tapTimeWindow > 0f)
            tapTimeWindow -= Time.deltaTime;
        else
            tapCount = 0;

        int count = Input.touchCount;
        if (count > 0)
        {
            for (int i = 0; i < count; ++i)
                ProcessTouch(Input.GetTouch(i));
        }
        else if (useMouse)
        {
            FollowMouse();
        }
        else
        {
            Reset();
        }

        if (!touchPad)
        {
            Rect inset = gui.pixelInset;
            value = new Vector2((inset.x + guiTouchOffset.x - guiCenter.x) / guiTouchOffset.x,
                                (inset.y + guiTouchOffset.y - guiCenter.y) / guiTouchOffset.y);
        }
        value = new Vector2(ApplyDeadZone(value.x, deadZone.x), ApplyDeadZone(value.y, deadZone.y));
    }

    float ApplyDeadZone(float v, float zone)
    {
        float magnitude = Mathf.Abs(v);
        if (magnitude < zone)
            return 0f;
        if (normalize)
            return Mathf.Sign(v) * (magnitude - zone) / (1f - zone);
        return v;
    }

    void ProcessTouch(Touch touch)
    {
        Vector2 position = GameUtils.ScreenToGuiPosition(touch.position);
        Vector2 guiTouchPos = position - guiTouchOffset;
        bool hits = Takes(position);
        if (hits && (lastFingerId == -1 || (!centerOnTouch && lastFingerId != touch.fingerId)))
            TakeFinger(touch.fingerId, position);
        if (lastFingerId != touch.fingerId)
            return;
        if (lockY)
            guiTouchPos.y = guiCenter.y - guiTouchOffset.y;
        if (lockX)
            guiTouchPos.x = guiCenter.x - guiTouchOffset.x;
        if (touch.tapCount > tapCount)
            tapCount = touch.tapCount;
        if (touchPad)
        {
            float halfWidth = touchZone.width * 0.5f, halfHeight = touchZone.height * 0.5f;
            value = new Vector2(Mathf.Clamp((position.x - (touchZone.x + halfWidth)) / halfWidth, -1f, 1f),
                                Mathf.Clamp((position.y - (touchZone.y + halfHeight)) / halfHeight, -1f, 1f));
            PlaceCompanion(position);
        }
        else
        {
            MoveKnob(guiTouchPos);
        }
        if (touch.phase == kPhaseEnded || touch.phase == kPhaseCancelled)
            Reset();
    }

    void TakeFinger(int fingerId, Vector2 position)
    {
        if (touchPad)
        {
            SetAlpha(gui, touchedAlpha);
        }
        else if (centerOnTouch)
        {
            guiCenter = position;
            boundary = BoundaryAround(guiCenter);
            PlaceCompanion(guiCenter);
        }
        lastFingerId = fingerId;
        if (tapTimeWindow > 0f)
        {
            ++tapCount;
        }
        else
        {
            tapCount = 1;
            tapTimeWindow = tapTimeDelta;
        }
        JoystickTouchHandler handlers = s_TouchStarted;
        if (handlers != null)
            handlers(this, fingerId);
    }

    // The mouse as one touch that never takes the control.
    void FollowMouse()
    {
        Vector3 mouse = Input.mousePosition;
        Vector2 guiTouchPos = GameUtils.ScreenToGuiPosition(new Vector2(mouse.x, mouse.y)) - guiTouchOffset;
        if (lockY)
            guiTouchPos.y = guiCenter.y - guiTouchOffset.y;
        if (lockX)
            guiTouchPos.x = guiCenter.x - guiTouchOffset.x;
        if (!touchPad)
            MoveKnob(guiTouchPos);
    }

    void MoveKnob(Vector2 origin)
    {
        Rect inset = gui.pixelInset;
        inset.x = Mathf.Clamp(origin.x, boundary.xMin, boundary.xMax);
        inset.y = Mathf.Clamp(origin.y, boundary.yMin, boundary.yMax);
        gui.pixelInset = inset;
        ShowKnob(true);
    }

    // A stick's ring is twice the knob each way around the point; a pad's marker is centred on the
    // point and kept inside the pad.
    void PlaceCompanion(Vector2 point)
    {
        if (companion == null)
            return;
        if (!touchPad)
        {
            companion.pixelInset = new Rect(point.x - 2f * guiTouchOffset.x, point.y - 2f * guiTouchOffset.y,
                                            4f * guiTouchOffset.x, 4f * guiTouchOffset.y);
            return;
        }
        Rect marker = companion.pixelInset;
        float x = point.x - marker.width * 0.5f, y = point.y - marker.height * 0.5f;
        x = Mathf.Clamp(x, touchZone.x, Mathf.Max(touchZone.x, touchZone.xMax - marker.width));
        y = Mathf.Clamp(y, touchZone.y, Mathf.Max(touchZone.y, touchZone.yMax - marker.height));
        companion.pixelInset = new Rect(x, y, marker.width, marker.height);
    }

    // The knob and its companion are switched together.
    void ShowKnob(bool show)
    {
        if (gui.enabled != show)
        {
            gui.enabled = show;
            if (companion != null)
                companion.enabled = show;
        }
    }

    static void SetAlpha(GUITexture texture, float alpha)
    {
        if (texture == null)
            return;
        Color c = texture.color;
        c.a = alpha;
        texture.color = c;
    }
}
