// Asks to open web pages as the posters and the promotion view do, at fixed frames of its own: at
// frame 5 and frame 20 an http and an https page (the run's scripted input answers the alerts), at
// frame 35 addresses the opener must never see. Its recorder writes every analytics call to the log
// with the application flag as it stood then; at frame 45 it logs the flag.
using System.Collections.Generic;
using CorvaEngine;

public class LinkPromptRecorder : IAnalyticsSink
{
    static void Record(string line) { Debug.Log("Link driver: recorded " + line + " flag " + AppFlags.SkipNextResumePromotion); }

    public void StartSession(string key) { }
    public void SetSessionReportsOnCloseEnabled(bool enabled) { }
    public void SetSessionReportsOnPauseEnabled(bool enabled) { }
    public void InitializeAdSpaces(bool enableTestAds) { }
    public void LogEvent(string eventName, bool timed) { Record(eventName); }

    public void LogEventWithParameters(string eventName, Dictionary<string, string> parameters, bool timed)
    {
        string text = eventName;
        foreach (KeyValuePair<string, string> pair in parameters)
            text += " " + pair.Key + "=" + pair.Value;
        Record(text);
    }

    public void EndTimedEvent(string eventName, Dictionary<string, string> parameters) { Record(eventName); }
}

public class LinkPromptDriver : MonoBehaviour
{
    int m_Frame;

    void Start()
    {
        EventTracker.Sink = new LinkPromptRecorder();
    }

    void Update()
    {
        ++m_Frame;
        if (m_Frame == 5)
        {
            Debug.Log("Link driver: asking for the first page at frame count " + Time.frameCount);
            GameUtils.ConfirmOpenUrl("http://www.example.org/first", "PosterA");
        }
        else if (m_Frame == 20)
        {
            Debug.Log("Link driver: asking for the second page at frame count " + Time.frameCount);
            GameUtils.OpenLinkWithPrompt("https://www.example.org/second?x=1", "PromotionView");
        }
        else if (m_Frame == 35)
        {
            GameUtils.ConfirmOpenUrl("-x", "Dash");
            GameUtils.ConfirmOpenUrl("file:///etc/passwd", "File");
        }
        else if (m_Frame == 45)
            Debug.Log("Link driver: the flag is " + AppFlags.SkipNextResumePromotion);
    }
}
