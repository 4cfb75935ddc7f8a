// The screen manager's orientation values.
namespace CorvaEngine
{
    public enum ScreenOrientation : int
    {
        Unknown = 0,
        Portrait = 1,
        PortraitUpsideDown = 2,
        LandscapeLeft = 3,
        LandscapeRight = 4,
        AutoRotation = 5,
        Landscape = LandscapeLeft,
    }
}
