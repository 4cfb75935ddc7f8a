// A recording UI object that takes text entry: every keyboard call goes into the shared log as
// "name call text caret".
using CorvaEngine;

namespace SpriteKitControlsTests
{
    public class RecordingField : RecordingControl, IKeyFocusable
    {
        public string text = "abc";
        public bool password;
        public int insertionIndex = 3;
        public int keyboardKind = 2;
        // A single-line field given a line break ends its own focus from AcceptText.
        public bool dropsFocusOnLineBreak;
        TextEntryFinishedDelegate finishListener;

        public RecordingField()
        {
            wantsFocus = true;
        }

        public void FocusLost() { Log.Add(name + " FocusLost"); }

        public string AcceptText(string newText, ref int caret)
        {
            Log.Add(name + " AcceptText " + newText + " " + caret);
            if (dropsFocusOnLineBreak && newText.IndexOf('\n') >= 0)
            {
                newText = newText.Replace("\n", "");
                caret = Mathf.Min(caret, newText.Length);
                UIManager.Instance.MoveFocus(null);
            }
            text = newText;
            return text;
        }

        public string BeginTextEntry(ref KEYBOARD_INFO settings)
        {
            Log.Add(name + " BeginTextEntry");
            settings.keyboardKind = keyboardKind;
            settings.passwordEntry = password;
            settings.insertionIndex = insertionIndex;
            settings.autoCorrect = true;
            return text;
        }

        public void FinishTextEntry()
        {
            Log.Add(name + " FinishTextEntry");
            if (finishListener != null)
                finishListener(this);
        }

        public void SetFinishListener(TextEntryFinishedDelegate listener) { finishListener = listener; }
        public string CurrentText { get { return text; } }
        public bool IsPasswordEntry { get { return password; } }
    }
}
