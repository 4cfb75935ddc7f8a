// Sets the frame-rate target the environment names (CORVA_FRAME_PACING_TARGET), counts the frames
// that run in the five seconds after its first update on the real-time clock, logs the count and
// the time they took, and quits the application.
using System;
using CorvaEngine;

public class FramePacer : MonoBehaviour
{
    const float Seconds = 5.0f;
    float started = -1.0f;
    int frames;
    bool done;

    void Start()
    {
        int target;
        if (!int.TryParse(Environment.GetEnvironmentVariable("CORVA_FRAME_PACING_TARGET"), out target))
        {
            Debug.Log("FramePacer: CORVA_FRAME_PACING_TARGET is not a whole number");
            done = true;
            Application.Quit();
            return;
        }
        Application.targetFrameRate = target;
    }

    void Update()
    {
        if (done)
            return;
        float now = Time.realtimeSinceStartup;
        if (started < 0.0f)
        {
            started = now;
            return;
        }
        ++frames;
        if (now - started < Seconds)
            return;
        done = true;
        Debug.Log("FramePacer: " + frames + " frames in " + ((int)((now - started) * 1000.0f + 0.5f)) +
                  " ms at target " + Application.targetFrameRate);
        Application.Quit();
    }
}
