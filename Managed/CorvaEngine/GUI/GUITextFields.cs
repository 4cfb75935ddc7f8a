// Text fields, text areas and password fields. Text is entered on the on-screen keyboard: a press
// opens it with the field's text, and while it is shown each repaint copies its text back into the
// field, cut to the maximum length. Fields are single-line and areas multi-line in every overload.
// A password never enters a field's editor (which the state cache keeps for the rest of the run):
// the editor holds only mask characters, and the password itself stays in the caller's string, the
// keyboard and the text temporary, which the end of the pass empties.
using System;

namespace CorvaEngine
{
    public partial class GUI
    {
        public static string TextField(Rect position, string text) { return TextField(position, text, -1, skin.textField); }
        public static string TextField(Rect position, string text, int maxLength) { return TextField(position, text, maxLength, skin.textField); }
        public static string TextField(Rect position, string text, GUIStyle style) { return TextField(position, text, -1, style); }
        public static string TextField(Rect position, string text, int maxLength, GUIStyle style) { return DoTextControl(position, text, false, maxLength, style); }

        public static string TextArea(Rect position, string text) { return TextArea(position, text, -1, skin.textArea); }
        public static string TextArea(Rect position, string text, int maxLength) { return TextArea(position, text, maxLength, skin.textArea); }
        public static string TextArea(Rect position, string text, GUIStyle style) { return TextArea(position, text, -1, style); }
        public static string TextArea(Rect position, string text, int maxLength, GUIStyle style) { return DoTextControl(position, text, true, maxLength, style); }

        // An area whose content carries an image too.
        static string TextArea(Rect position, GUIContent content, int maxLength, GUIStyle style)
        {
            GUIContent temporary = GUIContent.Temp(content.text, content.image);
            int id = GUIUtility.GetControlID(FocusType.Keyboard, position);
            DoTextField(position, id, temporary, true, maxLength, style, null, '\0');
            return temporary.text;
        }

        static string DoTextControl(Rect position, string text, bool multiline, int maxLength, GUIStyle style)
        {
            GUIContent content = GUIContent.Temp(text);
            int id = GUIUtility.GetControlID(FocusType.Keyboard, position);
            DoTextField(position, id, content, multiline, maxLength, style, null, '\0');
            return content.text;
        }

        public static string PasswordField(Rect position, string password, char maskChar) { return PasswordField(position, password, maskChar, -1, skin.textField); }
        public static string PasswordField(Rect position, string password, char maskChar, int maxLength) { return PasswordField(position, password, maskChar, maxLength, skin.textField); }
        public static string PasswordField(Rect position, string password, char maskChar, GUIStyle style) { return PasswordField(position, password, maskChar, -1, style); }

        // The typed password comes back once the keyboard reports done (which sets GUI.changed);
        // until then the caller's password.
        public static string PasswordField(Rect position, string password, char maskChar, int maxLength, GUIStyle style)
        {
            GUIContent content = GUIContent.Temp(PasswordFieldGetStrToShow(password, maskChar));
            bool wasChanged = changed;
            changed = false;
            int id = GUIUtility.GetControlID(FocusType.Keyboard);
            DoTextField(position, id, content, false, maxLength, style, password ?? "", maskChar);
            string result = changed ? content.text : password;
            changed = changed || wasChanged;
            return result;
        }

        // Mask characters as many as the password has on the events that show it; the password
        // itself on the others.
        internal static string PasswordFieldGetStrToShow(string password, char maskChar)
        {
            EventType type = Event.current.type;
            if (type == EventType.Repaint || type == EventType.MouseDown)
                return Masked(password, maskChar);
            return password;
        }

        static string Masked(string password, char maskChar)
        {
            return new string(maskChar, password == null ? 0 : password.Length);
        }

        static string Cut(string text, int maxLength)
        {
            if (text != null && maxLength >= 0 && text.Length > maxLength)
                return text.Substring(0, maxLength);
            return text;
        }

        // One event of a text field; secureText is null (and maskChar 0) for a plain field.
        internal static void DoTextField(Rect position, int id, GUIContent content, bool multiline, int maxLength, GUIStyle style,
                                         string secureText, char maskChar)
        {
            content.text = Cut(content.text, maxLength);
            GUIUtility.CheckOnGUI();
            TextEditor editor = (TextEditor)GUIUtility.StateObjectFor(typeof(TextEditor), id);
            bool secure = secureText != null;
            editor.content.text = secure ? Masked(content.text, maskChar) : content.text;
            editor.isPasswordField = secure;
            editor.SaveUndoState();
            editor.position = position;
            editor.style = style;
            editor.multiline = multiline;
            editor.controlId = id;
            editor.SyncFocusAndClamp();
            Event e = Event.current;
            if (GUIUtility.keyboardControl == id && e.type != EventType.Layout)
                editor.ScrollToCaretIfChanged();
            switch (e.type)
            {
                case EventType.MouseDown:
                    if (!position.Contains(e.mousePosition))
                        break;
                    GUIUtility.hotControl = id;
                    if (hotTextField != -1 && hotTextField != id)
                    {
                        TextEditor other = GUIUtility.FindStateObject(typeof(TextEditor), hotTextField) as TextEditor;
                        if (other != null)
                            other.onScreenKeyboard = null;
                    }
                    hotTextField = id;
                    if (GUIUtility.keyboardControl != id)
                        GUIUtility.keyboardControl = id;
                    editor.onScreenKeyboard = TouchScreenKeyboard.Open(secure ? secureText : content.text ?? "", 0, true, multiline, secure);
                    e.Use();
                    break;
                case EventType.MouseUp:
                    // Given back as buttons give it, so other controls show hover again.
                    if (GUIUtility.hotControl == id)
                    {
                        GUIUtility.hotControl = 0;
                        e.Use();
                    }
                    break;
                case EventType.Repaint:
                    if (editor.onScreenKeyboard != null)
                    {
                        content.text = Cut(editor.onScreenKeyboard.text ?? "", maxLength);
                        if (editor.onScreenKeyboard.done)
                        {
                            editor.onScreenKeyboard = null;
                            changed = true;
                        }
                    }
                    string real = content.text;
                    if (secure)
                        content.text = Masked(real, maskChar);
                    style.Draw(position, content, id, false);
                    content.text = real;
                    break;
            }
        }
    }
}
