// Asks for screenshots on known updates: factor 1, 2 and 4 on the second, third and fourth; two
// requests in the fifth (only the second is written); on the sixth, names outside the Documents
// folder. Logs the main camera's pixel viewport and projection before the first and after the last.
using CorvaEngine;

public class ShotTaker : MonoBehaviour
{
    int updates;

    static void LogCamera(string when)
    {
        Camera camera = Camera.main;
        Rect r = camera.pixelRect;
        Matrix4x4 p = camera.projectionMatrix;
        Debug.Log("ShotTaker " + when + ": rect " + r.x + " " + r.y + " " + r.width + " " + r.height +
                  " projection " + p.m00 + " " + p.m11 + " " + p.m03 + " " + p.m13 + " " + p.m02 + " " + p.m12);
    }

    void Update()
    {
        ++updates;
        switch (updates)
        {
            case 1: LogCamera("before"); break;
            case 2: Application.CaptureScreenshot("shot1.png", 1); break;
            case 3: Application.CaptureScreenshot("shot2.png", 2); break;
            case 4: Application.CaptureScreenshot("shot4.png", 4); break;
            case 5:
                Application.CaptureScreenshot("first.png", 1);
                Application.CaptureScreenshot("second.png", 1);
                break;
            case 6:
                Application.CaptureScreenshot("../escaped.png", 1);
                Application.CaptureScreenshot("/tmp/corva-escaped-screenshot.png", 1);
                break;
            case 7: LogCamera("after"); break;
        }
    }
}
