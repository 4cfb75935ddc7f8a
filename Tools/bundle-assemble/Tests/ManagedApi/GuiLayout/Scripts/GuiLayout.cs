// A window laid out by the automatic layout: a scroll view holding a selection grid over a cell the
// layout reserved, and a column of a label, a button, a toggle, a flexible space and a second
// button, every style of a fixed size and a solid colour (the window grey, the buttons red, the
// toggle dark green, the grid's elements dark grey and the selected one white). The window drags
// by its 20-point title. Each repaint logs the window's rectangle and the first button's clicks.
using System.Globalization;
using CorvaEngine;

public class GuiLayout : MonoBehaviour
{
    static readonly string[] Cells = { "", "", "", "" };

    GUISkin m_Skin;
    GUIStyle m_Element;
    Rect m_Window = new Rect(20, 30, 240, 300);
    Vector2 m_Scroll;
    int m_Cell, m_Clicks;
    bool m_On;

    static Texture2D Solid(float r, float g, float b)
    {
        Texture2D texture = new Texture2D(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                texture.SetPixel(x, y, new Color(r, g, b, 1f));
        texture.Apply();
        return texture;
    }

    // Every look of the style one colour, the text in it too.
    static GUIStyle Style(float width, float height, int margin, Texture2D normal, Texture2D on, Color colour)
    {
        GUIStyle style = new GUIStyle();
        style.fixedWidth = width;
        style.fixedHeight = height;
        style.margin = new RectOffset(margin, margin, margin, margin);
        style.normal.background = style.hover.background = style.active.background = normal;
        style.onNormal.background = style.onHover.background = style.onActive.background = on;
        style.normal.textColor = style.hover.textColor = style.active.textColor = colour;
        return style;
    }

    void Start()
    {
        Texture2D grey = Solid(0.5f, 0.5f, 0.5f), red = Solid(1, 0, 0), green = Solid(0, 0.5f, 0), dark = Solid(0.25f, 0.25f, 0.25f),
                  white = Solid(1, 1, 1);
        m_Skin = new GUISkin();
        m_Skin.label = Style(100, 20, 0, null, null, Color.black);
        m_Skin.button = Style(80, 30, 2, red, red, Color.red);
        m_Skin.toggle = Style(60, 20, 2, green, green, new Color(0, 0.5f, 0, 1));
        GUIStyle horizontal = new GUIStyle(), vertical = new GUIStyle();
        horizontal.fixedHeight = 10;
        vertical.fixedWidth = 10;
        m_Skin.horizontalScrollbar = horizontal;
        m_Skin.verticalScrollbar = vertical;
        GUIStyle window = Style(0, 0, 0, grey, grey, new Color(0.5f, 0.5f, 0.5f, 1));
        window.padding = new RectOffset(5, 5, 20, 5);
        window.stretchWidth = false;
        m_Skin.window = window;
        m_Element = Style(0, 0, 0, dark, white, Color.white);
    }

    void OnGUI()
    {
        GUI.skin = m_Skin;
        m_Window = GUILayout.Window(1, m_Window, Contents, "");
        if (Event.current.type == EventType.Repaint)
            Debug.Log(string.Format(CultureInfo.InvariantCulture, "layout {0}: window {1} {2} {3} {4} clicks {5}", Time.frameCount,
                                    m_Window.x, m_Window.y, m_Window.width, m_Window.height, m_Clicks));
    }

    void Contents(int id)
    {
        m_Scroll = GUILayout.BeginScrollView(m_Scroll, false, false, m_Skin.horizontalScrollbar, m_Skin.verticalScrollbar, GUIStyle.none,
                                             GUILayout.Height(100));
        GUILayout.Label("", GUILayout.Width(200), GUILayout.Height(90));
        m_Cell = GUI.SelectionGrid(new Rect(0, 0, 200, 90), m_Cell, Cells, 2, m_Element);
        GUILayout.EndScrollView();
        GUILayout.BeginVertical();
        GUILayout.Label("");
        if (GUILayout.Button(""))
            ++m_Clicks;
        m_On = GUILayout.Toggle(m_On, "");
        GUILayout.FlexibleSpace();
        GUILayout.Button("");
        GUILayout.EndVertical();
        GUI.DragWindow(new Rect(0, 0, 10000, 20));
    }
}
