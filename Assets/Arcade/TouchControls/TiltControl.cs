// The device's tilt as a control value: x from the acceleration's x, y from its negated y, an axis
// within its dead zone at 0.
using CorvaEngine;

public class TiltControl : InputControlBase
{
    public Vector2 deadZone = new Vector2(0.1f, 0.1f);

    public void Update()
    {
        Vector3 a = Input.acceleration;
        float x = a.x, y = -a.y;
        if (Mathf.Abs(x) <= deadZone.x)
            x = 0f;
        if (Mathf.Abs(y) <= deadZone.y)
            y = 0f;
        value = new Vector2(x, y);
        Debug.Log("Tilt " + value);
    }
}
