// Drives the end-to-end arcade scene as the menus would: at Start it hangs the pivot under the rig
// and the camera under the pivot, gives every stop cube its view point and view target, and adds
// the scene controller and the camera's touch controller; at frame 2 it goes through the welcome
// screen into the arcade, at frame 70 it selects the second stop and plays it as the heads-up's
// play button does, at frame 110 it returns from the close-up, and at frame 150 it jumps to the home
// view, where the test's scripted input taps the home view's cube. Its recorder writes every
// analytics call to the log.
using System.Collections.Generic;
using CorvaEngine;

public class DriverAnalyticsRecorder : IAnalyticsSink
{
    static void Record(string line) { Debug.Log("Arcade driver: recorded " + line); }

    public void StartSession(string key) { Record("StartSession"); }
    public void SetSessionReportsOnCloseEnabled(bool enabled) { }
    public void SetSessionReportsOnPauseEnabled(bool enabled) { }
    public void InitializeAdSpaces(bool enableTestAds) { }
    public void LogEvent(string eventName, bool timed) { Record("LogEvent " + eventName); }
    public void LogEventWithParameters(string eventName, Dictionary<string, string> parameters, bool timed) { Record("LogEvent " + eventName); }
    public void EndTimedEvent(string eventName, Dictionary<string, string> parameters) { Record("EndTimedEvent " + eventName); }
}

public class ArcadeSceneDriver : MonoBehaviour
{
    // Each stop's cube: its identifier and where its view point stands (looking along +z at the cube).
    static readonly string[] kStops = { "OstrakCabinet", "HomeView", "SaldrinCabinet", "BrixomCabinet" };
    public const string kPlayedStop = "SaldrinCabinet";
    public const string kHomeStop = "HomeView";
    int m_Frame;
    ArcadeSceneController m_Controller;

    void Start()
    {
        GameObject rig = GameObject.Find(ArcadeSceneNames.CameraRig);
        GameObject pivot = GameObject.Find("Pivot");
        GameObject camera = GameObject.Find(ArcadeSceneNames.CameraObject);
        pivot.transform.parent = rig.transform;
        pivot.transform.localPosition = Vector3.zero;
        pivot.transform.localRotation = Quaternion.identity;
        camera.transform.parent = pivot.transform;
        // The welcome screen's camera stands back from the rig; the first move brings it home.
        camera.transform.localPosition = new Vector3(0f, 2f, -4f);
        camera.transform.localRotation = Quaternion.identity;
        camera.AddComponent<CameraTouchController>();
        foreach (string id in kStops)
        {
            GameObject stop = GameObject.Find(id);
            Vector3 at = stop.transform.position;
            AddChild(stop, ArcadeSceneNames.ViewPoint, at + new Vector3(0f, 0f, -4f));
            AddChild(stop, ArcadeSceneNames.ViewTarget, at);
            if (id == kHomeStop)
                stop.AddComponent<TouchAnalyticsObject>();
            else
                stop.AddComponent<PlainActivatableObject>();
        }
        EventTracker.Sink = new DriverAnalyticsRecorder();
        m_Controller = new GameObject("SceneController").AddComponent<ArcadeSceneController>();
    }

    static void AddChild(GameObject parent, string name, Vector3 position)
    {
        GameObject child = new GameObject(name);
        child.transform.parent = parent.transform;
        child.transform.position = position;
    }

    void Update()
    {
        ++m_Frame;
        if (m_Frame == 2)
        {
            m_Controller.ChangeState(ArcadeSceneController.StateEnum.Welcome);
            m_Controller.EnterArcadeFromMenu();
            Debug.Log("Arcade driver: in the arcade at stop " + m_Controller.CurrentStopId());
        }
        else if (m_Frame == 70)
        {
            CameraTouchController camera = m_Controller.cameraController;
            camera.DestroyHud();
            camera.SelectStopObject(kPlayedStop);
            camera.PlaySelected();
            Debug.Log("Arcade driver: playing " + kPlayedStop + ", close-up " + camera.closeUpActive);
        }
        else if (m_Frame == 110)
        {
            m_Controller.cameraController.ReturnFromCloseUp();
            Debug.Log("Arcade driver: back from the close-up");
        }
        else if (m_Frame == 150)
        {
            m_Controller.JumpToStop(kHomeStop);
            Debug.Log("Arcade driver: at the home view " + m_Controller.IsAtHomeView());
        }
    }
}
