// Shows a button "Clicks: N" at a fixed rectangle at the top right and counts its clicks, logging
// each new count.
using CorvaEngine;

public class ClickCounter : MonoBehaviour
{
    // In GUI pixels, from the top left.
    public static readonly Rect Area = new Rect(470, 60, 240, 60);

    int m_Clicks;
    // The label is made again only when the count changes: OnGUI runs for every GUI event of every
    // frame, and a new string each time is garbage every frame.
    string m_Label;
    int m_LabelClicks = -1;

    void OnGUI()
    {
        if (m_LabelClicks != m_Clicks)
        {
            m_Label = "Clicks: " + m_Clicks;
            m_LabelClicks = m_Clicks;
        }
        if (GUI.Button(Area, m_Label))
        {
            ++m_Clicks;
            Debug.Log("ClickCounter: " + m_Clicks + " clicks at frame " + Time.frameCount);
        }
    }
}
