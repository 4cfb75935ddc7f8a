// Keyboard focus and text entry with a recording field: the keyboard model opened with the
// field's settings, typed text over frames, done and cancelled keyboards, focusing again, the
// caret table, and the editor's typed keys.
using System.Collections;
using System.Reflection;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitControlsTests
{
    public static class KeyboardTests
    {
        static object Private(UIManager manager, string field)
        {
            return typeof(UIManager).GetField(field, BindingFlags.Instance | BindingFlags.NonPublic).GetValue(manager);
        }

        [CorvaTest]
        public static void CaretAfterChangeTable()
        {
            object[][] rows =
            {
                new object[] { "abc", "abcx", 4 },  // typed at the end
                new object[] { "abc", "aXc", 2 },   // replaced in the middle
                new object[] { "abc", "ac", 1 },    // the b deleted: the caret stands where it was
                new object[] { "abc", "abXc", 3 },  // typed in the middle
                new object[] { "abc", "aXYZbc", 4 }, // pasted in the middle
                new object[] { "abcd", "ad", 1 },   // two deleted
                new object[] { "aaa", "aa", 2 },    // a repeated letter: never inside the common prefix
                new object[] { "abc", "", 0 },
                new object[] { "", "abc", 3 },
                new object[] { "abc", "abc", 3 },
                new object[] { null, "abc", 0 },
                new object[] { "abc", null, 0 },
            };
            foreach (object[] row in rows)
                Assert.Equal((int)row[2], UIManager.CaretAfterChange((string)row[0], (string)row[1]),
                             "\"" + row[0] + "\" to \"" + row[1] + "\"");
        }

        [CorvaTest]
        public static IEnumerator ScreenKeyboardEntry()
        {
            ControlsScene scene = new ControlsScene();
            try
            {
                UIManager manager = scene.Manager(PointerInputMode.MouseOnly);
                GameObject holder = scene.stage.Made("F");
                holder.AddComponent(typeof(BoxCollider));
                RecordingField field = holder.AddComponent(typeof(RecordingField)) as RecordingField;
                ControlsScene.Mouse(scene.Pixel(Vector3.zero), true);
                yield return null;
                ControlsScene.Expect("F Down, F BeginTextEntry", "a press focuses the field");
                Assert.True(manager.KeyboardFocus == (IUIObject)field, "the field has the focus");
                TouchScreenKeyboard keyboard = (TouchScreenKeyboard)Private(manager, "screenKeyboard");
                Assert.True(keyboard != null, "the keyboard is open");
                Assert.Equal("2 1 0 0 0", string.Join(" ", System.Array.ConvertAll(Native.KeyboardRequestValues(keyboard), x => x.ToString())),
                             "type, autocorrection, multiline, secure, alert");
                Assert.Equal("abc", Native.KeyboardRequestPlaceholder(keyboard), "the text is the placeholder");
                Assert.Equal("abc", Native.KeyboardModelText(), "the keyboard holds the field's text");
                Assert.Equal(3, manager.CaretIndex, "the caret of the settings");

                ControlsScene.Mouse(scene.Pixel(Vector3.zero), false);
                yield return null;
                RecordingControl.Log.Clear();
                Native.RunKeyboardCalls();
                Native.KeyboardModelType("x");
                Assert.Equal("abcx", Native.KeyboardModelText(), "typed into the model");
                Assert.Equal("abcx", keyboard.text, "the open keyboard reads it");
                yield return null;
                ControlsScene.Expect("F AcceptText abcx 4, F Hover", "typed text reaches the field with its caret");
                yield return null;
                ControlsScene.Expect("F Hover", "no change, no call");
                Native.KeyboardModelType("yz");
                yield return null;
                ControlsScene.Expect("F AcceptText abcxyz 6, F Hover", "a second frame's typing");
                Native.FinishKeyboard();
                yield return null;
                ControlsScene.Expect("F AcceptText abcxyz 6, F FocusLost, F FinishTextEntry, F Hover", "done ends the entry");
                Assert.True(manager.KeyboardFocus == null, "no focus");
                Assert.True(Private(manager, "screenKeyboard") == null, "the keyboard is closed");

                // Focusing the same object again: FocusLost, a new entry, a new keyboard.
                manager.MoveFocus(field);
                TouchScreenKeyboard first = (TouchScreenKeyboard)Private(manager, "screenKeyboard");
                manager.MoveFocus(field);
                TouchScreenKeyboard second = (TouchScreenKeyboard)Private(manager, "screenKeyboard");
                ControlsScene.Expect("F BeginTextEntry, F FocusLost, F BeginTextEntry", "focused twice");
                Assert.True(first != null && second != null && !ReferenceEquals(first, second), "the keyboard is opened again");
                Native.RunKeyboardCalls();
                Native.CancelKeyboard();
                yield return null;
                ControlsScene.Expect("F AcceptText abcxyz 3, F FocusLost, F FinishTextEntry, F Hover", "a cancelled keyboard hands its text over too, with the caret of the settings");

                // A password field: no placeholder, and nothing of its text stays after the entry.
                field.password = true;
                manager.MoveFocus(field);
                keyboard = (TouchScreenKeyboard)Private(manager, "screenKeyboard");
                Assert.Equal("", Native.KeyboardRequestPlaceholder(keyboard), "a password field's placeholder is empty");
                Assert.Equal(1, Native.KeyboardRequestValues(keyboard)[3], "secure entry");
                manager.MoveFocus(null);
                Assert.True(Private(manager, "keyboardText") == null, "the password is not kept");
                Assert.Equal(0, ((System.Text.StringBuilder)Private(manager, "editBuffer")).Length, "nor in the edit buffer");
                field.password = false;

                // A field that ends its own focus in AcceptText still hears FinishTextEntry.
                field.dropsFocusOnLineBreak = true;
                manager.MoveFocus(field);
                RecordingControl.Log.Clear();
                Native.RunKeyboardCalls();
                Native.KeyboardModelType("\n");
                Native.FinishKeyboard();
                yield return null;
                ControlsScene.Expect("F AcceptText abcxyz\n 3, F FocusLost, F FinishTextEntry, F Hover", "the remembered object finishes");
            }
            finally
            {
                scene.Discard();
            }
        }

        // The editor's typed keys: a backspace at caret 0 and a Delete at the end remove nothing.
        [CorvaTest]
        public static IEnumerator EditorTypedKeys()
        {
            ControlsScene scene = new ControlsScene();
            try
            {
                UIManager manager = scene.Manager<EditorUIManager>(PointerInputMode.MouseOnly);
                GameObject holder = scene.stage.Made("F");
                holder.transform.position = new Vector3(0f, 4f, 0f);
                RecordingField field = holder.AddComponent(typeof(RecordingField)) as RecordingField;
                field.insertionIndex = 0;
                yield return null;
                manager.MoveFocus(field);
                Assert.True(Private(manager, "screenKeyboard") == null, "no on-screen keyboard in the editor");
                RecordingControl.Log.Clear();
                Native.SetInputStrings("\b", "");
                yield return null;
                ControlsScene.Expect("F AcceptText abc 0", "a backspace at caret 0 removes nothing");
                manager.CaretIndex = 3;
                Native.SetInputStrings("", "");
                Native.SetKeyState(UIManager.kDeleteKey, true);
                yield return null;
                Native.SetKeyState(UIManager.kDeleteKey, false);
                ControlsScene.Expect("F AcceptText abc 3", "a Delete at the end removes nothing");
                manager.CaretIndex = 1;
                Native.SetInputStrings("\bXY", "");
                yield return null;
                ControlsScene.Expect("F AcceptText XYbc 2", "a backspace, then two characters");
                Native.SetInputStrings("", "");
                Native.SetKeyState(UIManager.kDeleteKey, true);
                yield return null;
                Native.SetKeyState(UIManager.kDeleteKey, false);
                ControlsScene.Expect("F AcceptText XYc 2", "Delete removes the character after the caret");
                Native.SetInputStrings("", "");
                yield return null;
                ControlsScene.Expect("", "nothing typed, nothing called");
            }
            finally
            {
                Native.SetInputStrings("", "");
                scene.Discard();
            }
        }
    }
}
