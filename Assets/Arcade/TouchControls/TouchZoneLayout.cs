// Keeps a touch pad's zone on one half of the screen, the whole height, whatever the orientation.
using CorvaEngine;

public class TouchZoneLayout : MonoBehaviour
{
    public Joystick joystick;
    public bool rightHalf;

    public void Awake()
    {
        joystick = GetComponent<Joystick>();
        ApplyOrientation(OrientationManager.currentOrientation);
    }

    public void OnEnable()
    {
        OrientationManager.OrientationChanged += ApplyOrientation;
    }

    public void OnDisable()
    {
        OrientationManager.OrientationChanged -= ApplyOrientation;
    }

    // The sizes as held in portrait, for every orientation.
    public void ApplyOrientation(int orientation)
    {
        if (joystick == null)
            return;
        float width = GameUtils.GetScreenWidth(), height = GameUtils.GetScreenHeight();
        joystick.touchZone = new Rect(rightHalf ? width / 2f : 0f, 0f, width / 2f, height);
    }
}
