// The ad service's reports: the native service sends each of its six messages by name to this
// manager's object, with the ad-space name (or the empty text) as the payload, and the manager
// raises the matching event. A report nobody listens to is dropped.
using System;

public class AdSpacesManager : Vantrel.EventManagerBase
{
    public static event Action<string> spaceDidReceiveAdEvent;
    public static event Action<string> spaceDidFailToReceiveAdEvent;
    public static event Action<string> spaceDidDismissEvent;
    public static event Action<string> spaceWillLeaveApplicationEvent;
    public static event Action<string> spaceDidFailToRenderEvent;
    public static event Action<string> videoDidFinishEvent;

    // Before any event is added or raised: exactly one manager object for the service to address.
    static AdSpacesManager()
    {
        Initialize(typeof(AdSpacesManager));
    }

    static void Raise(Action<string> handlers, string space)
    {
        if (handlers != null)
            handlers(space);
    }

    public void spaceDidReceiveAd(string space)
    {
        Raise(spaceDidReceiveAdEvent, space);
    }

    public void spaceDidFailToReceiveAd(string space)
    {
        Raise(spaceDidFailToReceiveAdEvent, space);
    }

    public void spaceDidDismiss(string space)
    {
        Raise(spaceDidDismissEvent, space);
    }

    public void spaceWillLeaveApplication(string space)
    {
        Raise(spaceWillLeaveApplicationEvent, space);
    }

    public void spaceDidFailToRender(string space)
    {
        Raise(spaceDidFailToRenderEvent, space);
    }

    public void videoDidFinish(string space)
    {
        Raise(videoDidFinishEvent, space);
    }
}
