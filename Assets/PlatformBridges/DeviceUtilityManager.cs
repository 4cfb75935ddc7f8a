// Receives the tapped button of an alert shown with a callback and runs the one pending callback.
// Its object is not kept across scene loads: a tap that arrives after a scene change finds no
// object and is dropped, and the next alert makes a new one.
using System;
using CorvaEngine;

public class DeviceUtilityManager : MonoBehaviour
{
    // The object name the native utility service addresses its messages to.
    public const string kObjectName = "DeviceUtilityManager";

    public static Action<string> pendingAlertCallback;
    static DeviceUtilityManager s_Instance;

    public static DeviceUtilityManager instance
    {
        get { return s_Instance; }
        set { s_Instance = value; }
    }

    public static void EnsureInstance()
    {
        if (s_Instance != null)
            return;
        GameObject holder = new GameObject(kObjectName);
        s_Instance = holder.AddComponent<DeviceUtilityManager>();
    }

    // The slot is emptied after every tap, whether or not a button matched.
    public void alertViewClickedButton(string buttonTitle)
    {
        Action<string> callback = pendingAlertCallback;
        if (callback == null)
            return;
        pendingAlertCallback = null;
        callback(buttonTitle);
    }
}
