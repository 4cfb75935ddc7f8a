// The range a stick's knob picture may take: its lower-left corner in screen pixels.
using CorvaEngine;

[System.Serializable]
public class JoystickBoundary
{
    public Vector2 min = Vector2.zero;
    public Vector2 max = Vector2.zero;
}
