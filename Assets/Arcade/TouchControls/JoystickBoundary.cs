// The range in which a stick's knob rectangle may put its origin, in screen pixels.
public struct JoystickBoundary
{
    public float xMin;
    public float yMin;
    public float xMax;
    public float yMax;

    public JoystickBoundary(float xMin, float yMin, float xMax, float yMax)
    {
        this.xMin = xMin;
        this.yMin = yMin;
        this.xMax = xMax;
        this.yMax = yMax;
    }
}
