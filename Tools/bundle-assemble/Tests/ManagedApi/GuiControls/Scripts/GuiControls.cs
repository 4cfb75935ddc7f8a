// A button, a toggle, a horizontal slider, a toolbar and a selection grid inside a scroll view, all
// of solid-colour styles: the button red, the toggle dark green (blue when on), the slider's track
// grey and its thumb yellow, the toolbar's and grid's elements dark grey (white when selected).
// Each repaint logs the clicks counted and the values the controls returned.
using System;
using System.Globalization;
using System.Reflection;
using CorvaEngine;

public class GuiControls : MonoBehaviour
{
    static readonly Rect View = new Rect(10, 10, 300, 300), Content = new Rect(0, 0, 260, 600);
    static readonly string[] Three = { "", "", "" }, Four = { "", "", "", "" };

    GUIStyle m_Button, m_Toggle, m_Track, m_Thumb, m_Element;
    int m_Clicks;
    bool m_On;
    float m_Value;
    int m_Tool, m_Cell;
    Vector2 m_Scroll;
    MethodInfo m_Begin, m_End;

    static Texture2D Solid(float r, float g, float b)
    {
        Texture2D texture = new Texture2D(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                texture.SetPixel(x, y, new Color(r, g, b, 1f));
        texture.Apply();
        return texture;
    }

    static GUIStyle Style(Texture2D normal, Texture2D on)
    {
        GUIStyle style = new GUIStyle();
        style.normal.background = style.hover.background = style.active.background = normal;
        style.onNormal.background = style.onHover.background = style.onActive.background = on;
        return style;
    }

    void Start()
    {
        Texture2D red = Solid(1, 0, 0), green = Solid(0, 0.5f, 0), blue = Solid(0, 0, 1), grey = Solid(0.5f, 0.5f, 0.5f);
        Texture2D yellow = Solid(1, 1, 0), dark = Solid(0.25f, 0.25f, 0.25f), white = Solid(1, 1, 1);
        m_Button = Style(red, red);
        m_Toggle = Style(green, blue);
        m_Track = Style(grey, grey);
        m_Thumb = Style(yellow, yellow);
        m_Thumb.padding.left = m_Thumb.padding.right = 10;
        m_Element = Style(dark, white);
        // The scroll views came with their own topic; until an engine has them, the controls sit
        // in a plain group and the run says so.
        m_Begin = typeof(GUI).GetMethod("BeginScrollView", new[] { typeof(Rect), typeof(Vector2), typeof(Rect) });
        m_End = typeof(GUI).GetMethod("EndScrollView", Type.EmptyTypes);
        if (m_Begin == null || m_End == null)
            Debug.Log("controls: this engine has no scroll views");
    }

    void OnGUI()
    {
        if (m_Begin != null && m_End != null)
            m_Scroll = (Vector2)m_Begin.Invoke(null, new object[] { View, m_Scroll, Content });
        else
            GUI.BeginGroup(View);
        if (GUI.Button(new Rect(10, 10, 120, 40), "", m_Button))
            ++m_Clicks;
        m_On = GUI.Toggle(new Rect(10, 60, 120, 40), m_On, "", m_Toggle);
        m_Value = GUI.HorizontalSlider(new Rect(10, 110, 200, 20), m_Value, 0, 10, m_Track, m_Thumb);
        m_Tool = GUI.Toolbar(new Rect(10, 140, 240, 30), m_Tool, Three, m_Element);
        m_Cell = GUI.SelectionGrid(new Rect(10, 180, 240, 60), m_Cell, Four, 2, m_Element);
        if (m_Begin != null && m_End != null)
            m_End.Invoke(null, null);
        else
            GUI.EndGroup();
        if (Event.current.type == EventType.Repaint)
            Debug.Log(string.Format(CultureInfo.InvariantCulture, "controls {0}: clicks {1} toggle {2} slider {3} toolbar {4} grid {5} scroll {6} {7}",
                                    Time.frameCount, m_Clicks, m_On, m_Value, m_Tool, m_Cell, m_Scroll.x, m_Scroll.y));
    }
}
