// The UI manager's keyboard focus: the focused text-entry object gets the on-screen keyboard with
// the settings it asks for, every change of its text with a caret, and the end of the entry; in
// the editor the typed characters are edited into its text here.
using System.Text;
using CorvaEngine;

public partial class UIManager
{
    public const int kBackspaceCharacter = 8;
    public const int kDeleteKey = 127;

    IUIObject focusObject;
    string keyboardText;
    TouchScreenKeyboard screenKeyboard;
    StringBuilder editBuffer = new StringBuilder();
    KEYBOARD_INFO keyboardSettings;
    int caretIndex;

    public IUIObject KeyboardFocus
    {
        get { return focusObject; }
    }

    public int CaretIndex
    {
        get { return caretIndex; }
        set { caretIndex = value; }
    }

    // The focused object while it is still alive and takes text, else none.
    IKeyFocusable KeyFocusHolder()
    {
        return Alive(focusObject) ? focusObject as IKeyFocusable : null;
    }

    public void MoveFocus(IUIObject target)
    {
        IUIObject newFocus = Alive(target) && target.WantsFocus ? target : null;
        IKeyFocusable previous = KeyFocusHolder();
        if (previous != null)
        {
            // A hidden text must not outlive its entry in the manager.
            if (previous.IsPasswordEntry)
            {
                keyboardText = null;
                editBuffer.Length = 0;
            }
            previous.FocusLost();
        }
        focusObject = newFocus;
        IKeyFocusable entry = KeyFocusHolder();
        if (entry != null)
        {
            keyboardText = entry.BeginTextEntry(ref keyboardSettings) ?? "";
            if (!RunsInEditor)
            {
                string placeholder = entry.IsPasswordEntry ? "" : keyboardText;
                TouchScreenKeyboard.hideInput = keyboardSettings.hideInputLine;
                if (screenKeyboard != null)
                    screenKeyboard.active = false;
                screenKeyboard = TouchScreenKeyboard.Open(keyboardText, keyboardSettings.keyboardKind, keyboardSettings.autoCorrect,
                                                          keyboardSettings.multiLine, keyboardSettings.passwordEntry,
                                                          keyboardSettings.alertStyle, placeholder);
                if (screenKeyboard != null)
                    screenKeyboard.text = keyboardText;
            }
            caretIndex = keyboardSettings.insertionIndex;
            editBuffer.Length = 0;
            editBuffer.Append(keyboardText);
        }
        else
            focusObject = null;
        if (focusObject == null && screenKeyboard != null)
        {
            screenKeyboard.active = false;
            screenKeyboard = null;
        }
    }

    public void ReadScreenKeyboard()
    {
        if (RunsInEditor)
        {
            ReadTypedKeys();
            return;
        }
        IKeyFocusable entry = KeyFocusHolder();
        if (screenKeyboard == null || entry == null)
            return;
        if (screenKeyboard.done || !screenKeyboard.active || screenKeyboard.wasCanceled)
        {
            // Remembered before the object sees the text: it may move the focus itself.
            IKeyFocusable finished = entry;
            keyboardText = screenKeyboard.text ?? "";
            keyboardText = entry.AcceptText(keyboardText, ref caretIndex);
            MoveFocus(null);
            finished.FinishTextEntry();
            return;
        }
        string typed = screenKeyboard.text ?? "";
        if (typed == keyboardText)
            return;
        caretIndex = CaretAfterChange(keyboardText, typed);
        keyboardText = typed;
        entry.AcceptText(keyboardText, ref caretIndex);
    }

    public void ReadTypedKeys()
    {
        IKeyFocusable entry = KeyFocusHolder();
        if (entry == null)
            return;
        string typed = Input.inputString ?? "";
        bool deleteDown = Input.GetKeyDown((KeyCode)kDeleteKey);
        if (typed.Length == 0 && !deleteDown)
            return;
        keyboardText = entry.CurrentText ?? "";
        caretIndex = Mathf.Clamp(caretIndex, 0, keyboardText.Length);
        editBuffer.Length = 0;
        editBuffer.Append(keyboardText);
        for (int i = 0; i < typed.Length; ++i)
        {
            char c = typed[i];
            if (c == (char)kBackspaceCharacter)
            {
                if (caretIndex > 0)
                {
                    --caretIndex;
                    if (caretIndex < editBuffer.Length)
                        editBuffer.Remove(caretIndex, 1);
                }
            }
            else
            {
                editBuffer.Insert(caretIndex, c);
                ++caretIndex;
            }
        }
        if (deleteDown && caretIndex < editBuffer.Length)
            editBuffer.Remove(caretIndex, 1);
        keyboardText = editBuffer.ToString();
        keyboardText = entry.AcceptText(keyboardText, ref caretIndex);
    }

    // Where the caret stands after the text changed from old to new: past an insertion or a
    // replacement, or at the join of a deletion (the new length less the common suffix, never
    // inside the common prefix).
    public static int CaretAfterChange(string oldText, string newText)
    {
        if (oldText == null || newText == null)
            return 0;
        int shorter = Mathf.Min(oldText.Length, newText.Length);
        int prefix = 0;
        while (prefix < shorter && oldText[prefix] == newText[prefix])
            ++prefix;
        int suffix = 0;
        while (suffix < shorter - prefix && oldText[oldText.Length - 1 - suffix] == newText[newText.Length - 1 - suffix])
            ++suffix;
        return newText.Length - suffix;
    }
}
