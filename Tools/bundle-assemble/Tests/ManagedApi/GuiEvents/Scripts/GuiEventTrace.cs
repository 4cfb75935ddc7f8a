// Logs the pass, type and mouse position of every event its GUI method sees, and on each repaint
// draws a 16 x 16 yellow square with Graphics.DrawTexture centred on the last press, drag or
// release it saw inside the screen.
using System.Globalization;
using CorvaEngine;

public class GuiEventTrace : MonoBehaviour
{
    Texture2D m_Square;
    bool m_Touched;
    Vector2 m_Last;

    void Start()
    {
        m_Square = new Texture2D(1, 1);
        m_Square.SetPixel(0, 0, new Color(1f, 1f, 0f, 1f));
        m_Square.Apply();
    }

    void OnGUI()
    {
        Event e = Event.current;
        Debug.Log(string.Format(CultureInfo.InvariantCulture, "gui {0}: {1} {2} {3}", Time.frameCount, e.type,
                                e.mousePosition.x, e.mousePosition.y));
        bool pointer = e.type == EventType.MouseDown || e.type == EventType.MouseDrag || e.type == EventType.MouseUp;
        if (pointer && e.mousePosition.x < Screen.width && e.mousePosition.y < Screen.height)
        {
            m_Touched = true;
            m_Last = e.mousePosition;
        }
        if (e.type == EventType.Repaint && m_Touched)
        {
            DrawTextureArguments draw = new DrawTextureArguments();
            draw.screenRect = new Rect(m_Last.x - 8, m_Last.y - 8, 16, 16);
            draw.texture = m_Square;
            draw.sourceRect = new Rect(0, 0, 1, 1);
            // Grey 128 is the GUI texture shader's neutral tint.
            draw.color = new Color32(128, 128, 128, 128);
            Graphics.DrawTexture(ref draw);
        }
    }
}
