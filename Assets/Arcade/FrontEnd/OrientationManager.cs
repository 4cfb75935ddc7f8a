// The orientation the application works in, announced to whoever listens when it changes.
using System;
using CorvaEngine;

public class OrientationManager : MonoBehaviour
{
    public const int LandscapeLeft = 3;
    public const int LandscapeRight = 4;

    // Zero until the manager wakes.
    public static int currentOrientation;

    public static event Action<int> OrientationChanged;

    public static bool IsLandscape()
    {
        return currentOrientation == LandscapeLeft || currentOrientation == LandscapeRight;
    }

    // Stores the orientation and announces it.
    public static void SetOrientation(int orientation)
    {
        currentOrientation = orientation;
        Action<int> listeners = OrientationChanged;
        if (listeners != null)
            listeners(orientation);
    }

    // The screen's sides as they are in portrait; zero before the orientation is known.
    public static float GetPortraitScreenWidth()
    {
        if (currentOrientation == 1 || currentOrientation == 2)
            return Screen.width;
        return IsLandscape() ? Screen.height : 0f;
    }

    public static float GetPortraitScreenHeight()
    {
        if (currentOrientation == 1 || currentOrientation == 2)
            return Screen.height;
        return IsLandscape() ? Screen.width : 0f;
    }
}
