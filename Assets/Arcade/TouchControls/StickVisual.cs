// A sprite that mirrors a joystick: it takes the joystick's value, leans with its x and shows
// brighter while the joystick is held.
using CorvaEngine;

public class StickVisual : InputControlBase
{
    // The sibling object holding the joystick the visual mirrors.
    public const string JoystickName = "VisualStick";

    public SpriteRoot sprite;
    public Joystick joystick;
    public float idleAlpha = 0.25f;
    public float pressedAlpha = 0.4f;

    public void Awake()
    {
        sprite = GetComponent<SpriteRoot>();
        Transform parent = transform.parent;
        Transform sibling = parent != null ? parent.Find(JoystickName) : null;
        if (sibling != null)
            joystick = sibling.GetComponent<Joystick>();
    }

    public override void SetHidden(bool hide)
    {
        if (sprite != null)
            sprite.Hide(hide);
        if (joystick != null)
            joystick.SetHidden(hide);
    }

    public override bool IsPressed()
    {
        return joystick != null && joystick.IsPressed();
    }

    public void Update()
    {
        if (joystick == null)
            return;
        value = joystick.value;
        transform.localRotation = Quaternion.Euler(0f, 0f, value.x * -90f);
        if (sprite != null)
        {
            Color c = sprite.color;
            c.a = joystick.IsPressed() ? pressedAlpha : idleAlpha;
            sprite.SetColor(c);
        }
    }
}
