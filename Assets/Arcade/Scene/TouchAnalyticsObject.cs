// A scene object that reports being touched while the camera is at the home view.
using CorvaEngine;

public class TouchAnalyticsObject : ActivatableObject
{
    const float kTouchReach = 20f;

    void TouchEnded(Ray ray)
    {
        Collider own = GetComponent<Collider>();
        RaycastHit hit;
        if (own == null || !own.Raycast(ray, out hit, kTouchReach))
            return;
        ArcadeSceneController controller = ArcadeSceneController.Instance;
        if (controller != null && controller.IsAtHomeView())
            EventTracker.LogEventWithValue(AnalyticsEventId.TouchedAtHomeView);
    }
}
