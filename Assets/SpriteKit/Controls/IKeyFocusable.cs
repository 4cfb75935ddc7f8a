// An object that takes text entry while it holds the UI manager's keyboard focus.
public interface IKeyFocusable
{
    void FocusLost();
    // Takes the new text and caret, may change both, and answers the text it keeps.
    string AcceptText(string text, ref int caret);
    // Fills the keyboard settings and answers the current text.
    string BeginTextEntry(ref KEYBOARD_INFO settings);
    void FinishTextEntry();
    void SetFinishListener(TextEntryFinishedDelegate listener);
    string CurrentText { get; }
    bool IsPasswordEntry { get; }
}
