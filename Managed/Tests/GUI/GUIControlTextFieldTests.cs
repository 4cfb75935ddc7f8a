// Text fields on the shell's scripted keyboard through real GUI passes: a press opens the keyboard
// with the field's text, what is typed reaches the field on the next repaint (cut to the maximum
// length), done drops the keyboard and sets GUI.changed, a second field's press drops the first
// one's keyboard; password fields draw masks, open a secure keyboard with the real password and
// leave it in no state object.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    public static class GUIControlTextFieldTests
    {
        static readonly Rect First = new Rect(40, 30, 120, 40), Second = new Rect(40, 100, 120, 40);

        static string Values(int[] v) { return v == null ? "none" : string.Join(" ", Array.ConvertAll(v, x => x.ToString())); }

        static TextEditor EditorOf(int id) { return (TextEditor)GUIUtility.FindStateObject(typeof(TextEditor), id); }

        static string Last(ControlProbe probe) { return probe.log.Count == 0 ? "nothing" : probe.log[probe.log.Count - 1]; }

        static IEnumerable<object> Settle()
        {
            Native.ClearTouches();
            GUIPassTests.Touch(1, GUIPassTests.kBegan, 300, 300);
            GUIPassTests.Touch(1, GUIPassTests.kEnded, 300, 300);
            yield return 2;
        }

        static IEnumerable<object> Click(Rect where)
        {
            float x = where.x + where.width / 2, y = where.y + where.height / 2;
            GUIPassTests.Touch(1, GUIPassTests.kBegan, x, y);
            yield return 1;
            GUIPassTests.Touch(1, GUIPassTests.kEnded, x, y);
            yield return 1;
        }

        static void Reset()
        {
            Native.ClearTouches();
            GUIUtility.keyboardControl = 0;
            GUIUtility.hotControl = 0;
        }

        // Between frames, outside any GUI pass: every text control raises the GUI's argument
        // exception, with a style given or the skin's.
        [CorvaTest]
        public static void TextControlsOutsideAGUIPassRaise()
        {
            GUIStyle plain = new GUIStyle();
            var calls = new KeyValuePair<string, Action>[]
            {
                new KeyValuePair<string, Action>("TextField", () => GUI.TextField(First, "x")),
                new KeyValuePair<string, Action>("TextField with a style", () => GUI.TextField(First, "x", 3, plain)),
                new KeyValuePair<string, Action>("TextArea with a style", () => GUI.TextArea(First, "x", plain)),
                new KeyValuePair<string, Action>("PasswordField", () => GUI.PasswordField(First, "x", '*')),
                new KeyValuePair<string, Action>("PasswordField with a style", () => GUI.PasswordField(First, "x", '*', plain)),
            };
            foreach (var call in calls)
                Assert.Throws<ArgumentException>(call.Value, call.Key);
        }

        [CorvaTest]
        public static IEnumerator TypedTextReachesTheFieldOnTheNextRepaintAndDoneEndsIt()
        {
            GameObject holder = GUIPassTests.Make<ControlProbe>("Field");
            ControlProbe probe = holder.GetComponent<ControlProbe>();
            string text = "hello";
            int id = 0;
            probe.control = () =>
            {
                text = GUI.TextField(First, text, 8);
                return text;
            };
            try
            {
                foreach (object frame in Settle()) yield return frame;
                foreach (object frame in Click(First)) yield return frame;
                Native.RunKeyboardCalls();
                id = GUIUtility.keyboardControl;
                Assert.True(id != 0, "the press gave the field the keyboard focus");
                TextEditor editor = EditorOf(id);
                Assert.True(editor != null && editor.onScreenKeyboard != null, "the press opened a keyboard");
                Assert.Equal("0 1 0 0 0", Values(Native.KeyboardRequestValues(editor.onScreenKeyboard)),
                             "the default keyboard, autocorrection on, single line, not secure, no alert");
                Assert.Equal("hello", Native.KeyboardModelText(), "it starts with the field's text");
                Assert.Equal(0, GUIUtility.hotControl, "the release gave the hot control back");

                Native.KeyboardModelType(" world");
                Assert.Equal("hello", text, "nothing reaches the field between passes");
                yield return 1;
                Assert.Equal("Repaint=hello wo", Last(probe), "on the repaint, cut to 8 characters");
                Assert.Equal("hello wo", text);
                Assert.True(editor.onScreenKeyboard != null, "still shown");

                Native.FinishKeyboard();
                yield return 1;
                Assert.Equal("Repaint=hello wo changed", Last(probe), "done sets GUI.changed");
                Assert.True(editor.onScreenKeyboard == null, "and drops the keyboard");
                Native.KeyboardModelType("!");
                yield return 1;
                Assert.Equal("hello wo", text, "a dropped keyboard reaches the field no more");
            }
            finally
            {
                GUIPassTests.DestroyNow(holder);
                Reset();
            }
        }

        [CorvaTest]
        public static IEnumerator KeyboardTextOfAnyLengthIsCutAndANullTextReadsAsEmpty()
        {
            GameObject holder = GUIPassTests.Make<ControlProbe>("Field");
            ControlProbe probe = holder.GetComponent<ControlProbe>();
            string text = "abcde";
            int maxLength = 3;
            var firstCalls = new List<string>();
            probe.control = () =>
            {
                string given = text;
                text = GUI.TextField(First, text, maxLength);
                if (firstCalls.Count == 0)
                    firstCalls.Add(given + ">" + text);
                return text;
            };
            try
            {
                yield return 1;
                Assert.Equal("abcde>abc", firstCalls[0], "five letters at most three: the first three on the first call");
                maxLength = 0;
                yield return 1;
                Assert.Equal("", text, "at most none: empty");

                maxLength = 50;
                text = "start";
                foreach (object frame in Settle()) yield return frame;
                foreach (object frame in Click(First)) yield return frame;
                Native.RunKeyboardCalls();
                TextEditor editor = EditorOf(GUIUtility.keyboardControl);
                Native.KeyboardModelType(new string('x', 100000));
                yield return 1;
                Assert.Equal("start" + new string('x', 45), text, "100,005 characters cut to 50");
                editor.onScreenKeyboard.text = null;
                yield return 1;
                Assert.Equal("", text, "a null keyboard text reads as empty");
            }
            finally
            {
                GUIPassTests.DestroyNow(holder);
                Native.FinishKeyboard();
                Reset();
            }
        }

        [CorvaTest]
        public static IEnumerator PressingASecondFieldDropsTheFirstFieldsKeyboard()
        {
            GameObject holder = GUIPassTests.Make<ControlProbe>("Fields");
            ControlProbe probe = holder.GetComponent<ControlProbe>();
            string one = "one", two = "two";
            probe.control = () =>
            {
                one = GUI.TextField(First, one);
                two = GUI.TextField(Second, two);
                return one + "," + two;
            };
            try
            {
                foreach (object frame in Settle()) yield return frame;
                foreach (object frame in Click(First)) yield return frame;
                int firstId = GUIUtility.keyboardControl;
                Assert.True(EditorOf(firstId).onScreenKeyboard != null, "the first field's keyboard");
                foreach (object frame in Click(Second)) yield return frame;
                Native.RunKeyboardCalls();
                int secondId = GUIUtility.keyboardControl;
                Assert.NotEqual(firstId, secondId, "the second field has the focus");
                Assert.True(EditorOf(firstId).onScreenKeyboard == null, "the first field's keyboard is dropped");
                Assert.True(EditorOf(secondId).onScreenKeyboard != null, "the second field's keyboard");
                Assert.Equal("two", Native.KeyboardModelText(), "the keyboard shows the second field's text");
                Native.KeyboardModelType("!");
                yield return 1;
                Assert.Equal("one,two!", one + "," + two, "only the second field takes the typing");
            }
            finally
            {
                GUIPassTests.DestroyNow(holder);
                Native.FinishKeyboard();
                Reset();
            }
        }

        // Every overload: fields single-line, areas multi-line (the editor's flag and the keyboard's).
        [CorvaTest]
        public static IEnumerator FieldsAreSingleLineAndAreasMultiLineInEveryOverload()
        {
            GUIStyle plain = new GUIStyle();
            var overloads = new KeyValuePair<string, Func<string, string>>[]
            {
                new KeyValuePair<string, Func<string, string>>("TextField(r, s)", s => GUI.TextField(First, s)),
                new KeyValuePair<string, Func<string, string>>("TextField(r, s, n)", s => GUI.TextField(First, s, 9)),
                new KeyValuePair<string, Func<string, string>>("TextField(r, s, style)", s => GUI.TextField(First, s, plain)),
                new KeyValuePair<string, Func<string, string>>("TextField(r, s, n, style)", s => GUI.TextField(First, s, 9, plain)),
                new KeyValuePair<string, Func<string, string>>("TextArea(r, s)", s => GUI.TextArea(First, s)),
                new KeyValuePair<string, Func<string, string>>("TextArea(r, s, n)", s => GUI.TextArea(First, s, 9)),
                new KeyValuePair<string, Func<string, string>>("TextArea(r, s, style)", s => GUI.TextArea(First, s, plain)),
                new KeyValuePair<string, Func<string, string>>("TextArea(r, s, n, style)", s => GUI.TextArea(First, s, 9, plain)),
                // The content form the automatic layout reaches.
                new KeyValuePair<string, Func<string, string>>("TextArea(r, content, n, style)", s => (string)GuiInternals.CallStatic(typeof(GUI),
                    "TextArea", new[] { typeof(Rect), typeof(GUIContent), typeof(int), typeof(GUIStyle) }, First, new GUIContent(s), 9, plain)),
            };
            GameObject holder = GUIPassTests.Make<ControlProbe>("Overloads");
            ControlProbe probe = holder.GetComponent<ControlProbe>();
            var got = new List<string>();
            try
            {
                foreach (var overload in overloads)
                {
                    string text = "x";
                    probe.control = () => (text = overload.Value(text));
                    GUIUtility.keyboardControl = 0;
                    foreach (object frame in Settle()) yield return frame;
                    foreach (object frame in Click(First)) yield return frame;
                    TextEditor editor = EditorOf(GUIUtility.keyboardControl);
                    int[] request = editor == null || editor.onScreenKeyboard == null ? null : Native.KeyboardRequestValues(editor.onScreenKeyboard);
                    got.Add(overload.Key + ": " + (editor == null ? "no editor" : (editor.multiline ? "multi" : "single") +
                            " keyboard " + (request == null ? "none" : request[2] == 1 ? "multi" : "single")));
                    Native.FinishKeyboard();
                }
                Assert.Equal("TextField(r, s): single keyboard single|TextField(r, s, n): single keyboard single|" +
                             "TextField(r, s, style): single keyboard single|TextField(r, s, n, style): single keyboard single|" +
                             "TextArea(r, s): multi keyboard multi|TextArea(r, s, n): multi keyboard multi|" +
                             "TextArea(r, s, style): multi keyboard multi|TextArea(r, s, n, style): multi keyboard multi|" +
                             "TextArea(r, content, n, style): multi keyboard multi",
                             string.Join("|", got.ToArray()));
            }
            finally
            {
                GUIPassTests.DestroyNow(holder);
                Reset();
            }
        }

        // In the pass of a real press (so the pointer is in the clip, which mouse events need to be
        // seen as themselves), on events made current one at a time.
        [CorvaTest]
        public static IEnumerator APasswordIsShownMaskedOnRepaintAndMouseDownOnly()
        {
            var shown = new List<string>();
            EventType[] types = { EventType.MouseDown, EventType.Repaint, EventType.MouseUp, EventType.MouseDrag, EventType.KeyDown, EventType.Layout };
            GameObject holder = GUIPassTests.Make<ControlProbe>("Shown");
            holder.GetComponent<ControlProbe>().control = () =>
            {
                Event pass = Event.current;
                if (shown.Count > 0 || pass.type != EventType.MouseDown)
                    return "";
                foreach (EventType type in types)
                {
                    Event e = new Event();
                    e.type = type;
                    e.mousePosition = pass.mousePosition;
                    Event.current = e;
                    shown.Add(type + ":" + GuiInternals.CallStatic(typeof(GUI), "PasswordFieldGetStrToShow", new[] { typeof(string), typeof(char) },
                                                                   "pass\u00e9", '*'));
                }
                Event.current = pass;
                return "";
            };
            try
            {
                foreach (object frame in Settle()) yield return frame;
                foreach (object frame in Click(First)) yield return frame;
            }
            finally
            {
                GUIPassTests.DestroyNow(holder);
                Reset();
            }
            Assert.Equal("MouseDown:***** Repaint:***** MouseUp:pass\u00e9 MouseDrag:pass\u00e9 KeyDown:pass\u00e9 Layout:pass\u00e9",
                         string.Join(" ", shown.ToArray()));
        }

        // Every text a state object of the cache holds: editors' content, backup and their
        // content's tooltip, and any string a state object keeps.
        static List<string> TextsInStateObjects()
        {
            Type cache = GuiInternals.EngineType("GUIControlStateCache");
            var map = (Dictionary<int, object>)cache.GetField("s_StateCache", BindingFlags.Static | BindingFlags.NonPublic).GetValue(null);
            var texts = new List<string>();
            foreach (object state in map.Values)
            {
                foreach (FieldInfo field in state.GetType().GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic))
                {
                    object value = field.GetValue(state);
                    if (value is string)
                        texts.Add((string)value);
                    else if (value is GUIContent)
                        texts.Add(((GUIContent)value).text);
                }
            }
            return texts;
        }

        static string Holding(string secret)
        {
            foreach (string text in TextsInStateObjects())
                if (text != null && text.Contains(secret))
                    return text;
            GUIContent temporary = (GUIContent)GuiInternals.Field(typeof(GUIContent), "s_Text");
            if (temporary.text != null && temporary.text.Contains(secret))
                return "the text temporary: " + temporary.text;
            return null;
        }

        [CorvaTest]
        public static IEnumerator APasswordFieldsKeyboardIsSecureAndNoStateObjectKeepsThePassword()
        {
            GameObject holder = GUIPassTests.Make<ControlProbe>("Password");
            ControlProbe probe = holder.GetComponent<ControlProbe>();
            string password = "s3cret";
            GUIStyle plain = new GUIStyle();
            bool closeOnRelease = false, closed = false;
            // A login form that goes away on a release: the field's last pass is the release's,
            // which passes the real password through it.
            probe.control = () =>
            {
                if (closed)
                    return "closed";
                password = GUI.PasswordField(First, password, '*', plain);
                if (closeOnRelease && Event.current.rawType == EventType.MouseUp)
                    closed = true;
                return password;
            };
            ControlProbe.StartDraws();
            try
            {
                foreach (object frame in Settle()) yield return frame;
                Assert.Equal("Repaint=s3cret [40 30 120 40 '******' ....]", Last(probe), "drawn as six masks; the caller keeps the password");
                Assert.Equal(null, Holding("s3cret"), "no state object holds the password after a layout and a repaint");
                GUIPassTests.Touch(1, GUIPassTests.kBegan, 100, 50);
                yield return 1;
                TextEditor editor = EditorOf(GUIUtility.keyboardControl);
                Assert.True(editor != null && editor.onScreenKeyboard != null, "the press opened a keyboard");
                Assert.Equal("0 1 0 1 0", Values(Native.KeyboardRequestValues(editor.onScreenKeyboard)), "secure, single line");
                Assert.Equal("s3cret", Native.KeyboardModelText(), "it starts with the real password");
                GUIPassTests.Touch(1, GUIPassTests.kEnded, 100, 50);
                yield return 1;
                Native.RunKeyboardCalls();
                Native.KeyboardModelType("!");
                yield return 1;
                Assert.Equal("Repaint=s3cret [40 30 120 40 '*******' ...F]", Last(probe), "seven masks while typing; not changed until done");
                Native.FinishKeyboard();
                yield return 1;
                Assert.Equal("Repaint=s3cret! changed [40 30 120 40 '*******' ...F]", Last(probe), "done hands the typed password back");
                Assert.Equal("s3cret!", password);
                closeOnRelease = true;
                foreach (object frame in Click(Second)) yield return frame;
                Assert.True(closed, "the form went away on the release");
                yield return 1;
                Assert.Equal(null, Holding("s3cret"), "no state object holds the password once the form is gone");
                Assert.Equal("*******", editor.content.text, "the editor holds masks only");
                Assert.Equal("*******", editor.undoText, "and so does its backup");
            }
            finally
            {
                ControlProbe.StopDraws();
                GUIPassTests.DestroyNow(holder);
                Reset();
            }
        }
    }
}
