// Runs a text editor of its own in its GUI method: a bound key goes to the editor's key map, any
// other key with a character is typed; after each key it logs the text, caret and anchor, and
// every repaint draws the field with its selection and logs where the selection's ends stand.
using System.Globalization;
using CorvaEngine;

public class TextEditing : MonoBehaviour
{
    TextEditor m_Editor;

    void OnGUI()
    {
        if (m_Editor == null)
        {
            m_Editor = new TextEditor();
            m_Editor.style = new GUIStyle();
            m_Editor.position = new Rect(20, 40, 280, 30);
        }
        // The field holds keyboard focus, so its selection is drawn.
        m_Editor.controlId = GUIUtility.GetControlID(FocusType.Keyboard);
        GUIUtility.keyboardControl = m_Editor.controlId;
        Event e = Event.current;
        if (e.type == EventType.KeyDown)
        {
            bool bound = m_Editor.HandleKey(e);
            char typed = e.character != '\0' ? e.character : e.keyCode == KeyCode.Space ? ' ' : '\0';
            if (!bound && typed != '\0' && (e.modifiers & (EventModifiers.Control | EventModifiers.Command | EventModifiers.Alt)) == 0)
                m_Editor.InsertCharacter(typed);
            Debug.Log(string.Format(CultureInfo.InvariantCulture, "edit {0} \"{1}\" caret {2} anchor {3}", Time.frameCount, m_Editor.content.text,
                                    m_Editor.cursorIndex, m_Editor.selectIndex));
            e.Use();
        }
        if (e.type == EventType.Repaint)
        {
            m_Editor.DrawText(m_Editor.content.text);
            // Where the selection's ends stand, for the frames to be read at.
            Vector2 from = m_Editor.style.GetCursorPixelPosition(m_Editor.position, m_Editor.content, Mathf.Min(m_Editor.cursorIndex, m_Editor.selectIndex));
            Vector2 to = m_Editor.style.GetCursorPixelPosition(m_Editor.position, m_Editor.content, Mathf.Max(m_Editor.cursorIndex, m_Editor.selectIndex));
            Debug.Log(string.Format(CultureInfo.InvariantCulture, "selection {0} {1} {2} {3} {4}", Time.frameCount, from.x, to.x, from.y,
                                    m_Editor.style.lineHeight));
        }
    }
}
