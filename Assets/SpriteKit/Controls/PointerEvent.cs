// A pointer's event of one frame. The pollers make Idle, Down, Up, Click, Hover and DownMove; the
// router makes HoverLeave and UpElsewhere.
public enum PointerEvent
{
    Idle = 0,
    Down = 1,
    Up = 2,
    Click = 3,
    Hover = 4,
    HoverLeave = 5,
    UpElsewhere = 6,
    DownMove = 7,
}
