// Shows a button "Clicks: N" at a fixed rectangle at the top right and counts its clicks, logging
// each new count.
using CorvaEngine;

public class ClickCounter : MonoBehaviour
{
    // In GUI pixels, from the top left.
    public static readonly Rect Area = new Rect(470, 60, 240, 60);

    int m_Clicks;

    void OnGUI()
    {
        if (GUI.Button(Area, "Clicks: " + m_Clicks))
        {
            ++m_Clicks;
            Debug.Log("ClickCounter: " + m_Clicks + " clicks at frame " + Time.frameCount);
        }
    }
}
