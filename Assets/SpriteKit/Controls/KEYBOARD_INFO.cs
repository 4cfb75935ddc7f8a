// The on-screen keyboard settings a focused object asks for.
public struct KEYBOARD_INFO
{
    public int keyboardKind;
    public bool autoCorrect;
    public bool multiLine;
    public bool passwordEntry;
    public bool alertStyle;
    public bool hideInputLine;
    public int insertionIndex;
}
