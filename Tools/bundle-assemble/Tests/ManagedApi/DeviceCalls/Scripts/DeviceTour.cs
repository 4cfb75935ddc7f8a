// The device, screen, input and notification calls as a script meets them in the application, and
// a web request a coroutine waits for: the text served at the URL in CORVA_TEST_URL.
using System;
using System.Collections;
using CorvaEngine;

public class DeviceTour : MonoBehaviour
{
    static string Flags()
    {
        return Screen.autorotateToPortrait + " " + Screen.autorotateToPortraitUpsideDown + " " +
               Screen.autorotateToLandscapeLeft + " " + Screen.autorotateToLandscapeRight;
    }

    IEnumerator Start()
    {
        Debug.Log("DeviceCalls.Screen: " + Screen.width + " x " + Screen.height);
        Screen.autorotateToPortrait = true;
        Screen.autorotateToPortraitUpsideDown = true;
        Screen.autorotateToLandscapeLeft = true;
        Screen.autorotateToLandscapeRight = true;
        Debug.Log("DeviceCalls.Autorotate: " + Flags());
        Screen.autorotateToLandscapeLeft = false;
        Debug.Log("DeviceCalls.Autorotate: " + Flags());
        Debug.Log("DeviceCalls.Generation: " + iPhone.generation);
        Debug.Log("DeviceCalls.Key: " + Input.GetKey(0));
        try
        {
            Input.GetKey((KeyCode)570);
            Debug.Log("DeviceCalls.BadKey: no exception");
        }
        catch (CorvaException e)
        {
            Debug.Log("DeviceCalls.BadKey: " + e.Message);
        }
        Debug.Log("DeviceCalls.Touches: " + Input.touchCount);
        // Nothing reads a badge back: setting and presenting it must simply not fail.
        LocalNotification notification = new LocalNotification();
        notification.applicationIconBadgeNumber = 5;
        NotificationServices.PresentLocalNotificationNow(notification);
        Debug.Log("DeviceCalls.Notification: badge 5 presented");
        notification.Destroy();

        string url = Environment.GetEnvironmentVariable("CORVA_TEST_URL");
        if (string.IsNullOrEmpty(url))
        {
            Debug.Log("DeviceCalls.Fetched: no CORVA_TEST_URL");
            yield break;
        }
        WWW request = new WWW(url, null, null);
        yield return request;
        Debug.Log("DeviceCalls.Fetched: " + (request.error ?? request.text));
        request.Dispose();
    }
}
