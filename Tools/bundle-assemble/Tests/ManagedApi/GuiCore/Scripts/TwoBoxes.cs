// Two boxes of a style with solid backgrounds (normal grey, hover green, active blue), each with a
// control ID of its own; a press inside a box makes it the hot control until the release. Every
// event is logged with the pass, its type, the hot control and the two IDs.
using System.Globalization;
using CorvaEngine;

public class TwoBoxes : MonoBehaviour
{
    public static readonly Rect First = new Rect(40, 100, 80, 60);
    public static readonly Rect Second = new Rect(180, 100, 80, 60);
    GUIStyle m_Style;

    static Texture2D Solid(Color colour)
    {
        Texture2D texture = new Texture2D(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                texture.SetPixel(x, y, colour);
        texture.Apply();
        return texture;
    }

    void Start()
    {
        m_Style = new GUIStyle();
        m_Style.normal.background = Solid(new Color(0.5f, 0.5f, 0.5f, 1f));
        m_Style.hover.background = Solid(new Color(0f, 1f, 0f, 1f));
        m_Style.active.background = Solid(new Color(0f, 0f, 1f, 1f));
    }

    void Box(Rect area, int id)
    {
        Event e = Event.current;
        switch (e.GetTypeForControl(id))
        {
            case EventType.MouseDown:
                if (area.Contains(e.mousePosition))
                {
                    GUIUtility.hotControl = id;
                    e.Use();
                }
                break;
            case EventType.MouseUp:
                if (GUIUtility.hotControl == id)
                {
                    GUIUtility.hotControl = 0;
                    e.Use();
                }
                break;
            case EventType.Repaint:
                m_Style.Draw(area, GUIContent.none, id);
                break;
        }
    }

    void OnGUI()
    {
        EventType type = Event.current.type;
        int first = GUIUtility.GetControlID(FocusType.Passive);
        int second = GUIUtility.GetControlID(FocusType.Passive);
        Box(First, first);
        Box(Second, second);
        Debug.Log(string.Format(CultureInfo.InvariantCulture, "boxes {0}: {1} hot {2} ids {3} {4}", Time.frameCount, type,
                                GUIUtility.hotControl, first, second));
    }
}
