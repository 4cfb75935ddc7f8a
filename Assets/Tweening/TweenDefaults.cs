// The library's default values, read wherever a table leaves a key out.
using CorvaEngine;

public static class TweenDefaults
{
    public static float duration = 1.0f;
    public static float waitSeconds = 0.0f;
    public static ColorProperty colorProperty = (ColorProperty)0;
    public static CurveKind curve = CurveKind.ExpoOut;
    public static bool useLocal = false;
    public static Space moveSpace = Space.Self;
    public static Color traceColour = new Color(1f, 1f, 1f, 1f);
    public static float smoothingFactor = 0.05f;
    public static float smoothingSeconds = 1.0f * smoothingFactor;
    public static int overlayDepth = 999999;
    public static float aheadFraction = 0.05f;
    public static bool unscaledClock = false;
    public static Vector3 upward = new Vector3(0f, 1f, 0f);
    public static float finalFaceBegin = 0.6f;
    public static float finalFaceEnd = 0.8f;
}
