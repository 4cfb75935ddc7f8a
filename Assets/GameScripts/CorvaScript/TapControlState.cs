// The gestures TapControl tells apart.
public enum TapControlState
{
    Idle = 0,
    FirstTouch = 1,
    Moving = 2,
    TwoTouches = 3,
    Zooming = 4,
    Rotating = 5,
    WaitNoTouch = 6,
}
