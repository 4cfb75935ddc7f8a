// The text editor's editing model, key map, pointer operations and drawing, on a monospace double
// of the style's two queries (10 pixels a character, 20 a line, only U+000A breaking lines), so a
// fault of the editor is told apart from one of text measuring; values worked by hand.
using System;
using System.Collections.Generic;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    public static class TextEditorTests
    {
        const BindingFlags Instances = BindingFlags.Instance | BindingFlags.NonPublic;

        static int LineStart(string text, int index) { return index <= 0 ? 0 : text.LastIndexOf('\n', index - 1) + 1; }

        static Vector2 MonoPixel(Rect rect, GUIContent content, int index)
        {
            string text = content.text ?? "";
            index = Math.Max(0, Math.Min(index, text.Length));
            int line = 0;
            for (int i = 0; i < index; ++i)
                if (text[i] == '\n')
                    ++line;
            return new Vector2(rect.x + 10f * (index - LineStart(text, index)), rect.y + 20f * line);
        }

        static int MonoIndex(Rect rect, GUIContent content, Vector2 point)
        {
            string text = content.text ?? "";
            string[] lines = text.Split('\n');
            int line = (int)Math.Floor((point.y - rect.y) / 20f);
            line = Math.Max(0, Math.Min(line, lines.Length - 1));
            int start = 0;
            for (int i = 0; i < line; ++i)
                start += lines[i].Length + 1;
            int column = (int)Math.Round((point.x - rect.x) / 10f);
            column = Math.Max(0, Math.Min(column, lines[line].Length));
            return start + column;
        }

        static Vector2 MonoSize(GUIContent content, float width)
        {
            string[] lines = (content.text ?? "").Split('\n');
            int widest = 0;
            foreach (string l in lines)
                widest = Math.Max(widest, l.Length);
            return new Vector2(10f * widest, 20f * lines.Length);
        }

        static void Set(TextEditor editor, string field, object value) { typeof(TextEditor).GetField(field, Instances).SetValue(editor, value); }

        // An editor on the double, with a plain style of no padding and a wide field.
        public static TextEditor Mono(string text, int cursor, int select)
        {
            TextEditor editor = new TextEditor();
            Set(editor, "pixelQuery", (Func<Rect, GUIContent, int, Vector2>)MonoPixel);
            Set(editor, "indexQuery", (Func<Rect, GUIContent, Vector2, int>)MonoIndex);
            Set(editor, "lineHeightQuery", (Func<float>)(() => 20f));
            Set(editor, "sizeQuery", (Func<GUIContent, float, Vector2>)MonoSize);
            editor.style = new GUIStyle();
            editor.position = new Rect(0, 0, 1000, 1000);
            // No keyboard control has this ID, so syncs leave focus alone.
            editor.controlId = 987654;
            editor.content.text = text;
            editor.cursorIndex = cursor;
            editor.selectIndex = select;
            return editor;
        }

        public static TextEditor Mono(string text) { return Mono(text, 0, 0); }
        public static TextEditor Mono(string text, int cursor) { return Mono(text, cursor, cursor); }

        static Vector2 At(int index) { return new Vector2(10f * index, 0f); }

        [CorvaTest]
        public static void TheConstructorAndCharacterClassesAreAsGiven()
        {
            TextEditor e = new TextEditor();
            Assert.Equal("", e.content.text);
            Assert.True(ReferenceEquals(GUIStyle.none, e.style), "style none");
            Assert.Equal(-1, e.dropIndex);
            Assert.Equal(Vector2.zero, e.scrollOffset);
            Assert.Equal(0, e.cursorIndex + e.selectIndex + e.controlId);
            Assert.False(e.multiline || e.hasFocus || e.isPasswordField || e.textChanged || e.dragByUnits);
            var classes = new[] {
                new object[] { 'a', TextEditor.CharClass.WordChar }, new object[] { '7', TextEditor.CharClass.WordChar },
                new object[] { '\'', TextEditor.CharClass.WordChar }, new object[] { '\u00e9', TextEditor.CharClass.WordChar },
                new object[] { '.', TextEditor.CharClass.Symbol }, new object[] { '\0', TextEditor.CharClass.Symbol },
                new object[] { ' ', TextEditor.CharClass.WhiteSpace }, new object[] { '\t', TextEditor.CharClass.WhiteSpace },
                new object[] { '\n', TextEditor.CharClass.WhiteSpace }, new object[] { '\u2028', TextEditor.CharClass.WhiteSpace },
            };
            foreach (object[] c in classes)
                Assert.Equal((TextEditor.CharClass)c[1], TextEditor.ClassifyCharacter((char)c[0]), "class of U+" + ((int)(char)c[0]).ToString("X4"));
            Assert.Equal(3, (int)TextEditor.CharClass.WhiteSpace);
        }

        [CorvaTest]
        public static void WordSearchesFindTheGivenIndices()
        {
            // text, search, from, expected
            var cases = new[] {
                new object[] { "foo  bar", "NextWordEnd", 0, 5 }, new object[] { "foo  bar", "NextWordEnd", 3, 5 },
                new object[] { "a\tb", "NextWordEnd", 1, 2 }, new object[] { "foo\nbar", "NextWordEnd", 0, 3 },
                new object[] { "foo\nbar", "NextWordEnd", 3, 4 }, new object[] { "foo  bar", "NextWordEnd", 8, 8 },
                new object[] { "a..b", "NextWordEnd", 1, 3 }, new object[] { "a \n b", "NextWordEnd", 0, 4 },
                new object[] { "foo  bar", "PreviousWordStart", 8, 5 }, new object[] { "foo  bar", "PreviousWordStart", 5, 0 },
                new object[] { "a.b", "PreviousWordStart", 3, 2 }, new object[] { "abc", "PreviousWordStart", 0, 0 },
                new object[] { "a\n\nb", "PreviousWordStart", 3, 2 },
                new object[] { "don't go", "NextWordEndPlain", 0, 5 }, new object[] { "..ab..", "NextWordEndPlain", 0, 4 },
                new object[] { "ab", "NextWordEndPlain", 2, 2 },
                new object[] { ".a", "PreviousWordStartPlain", 1, 1 }, new object[] { "ab..cd", "PreviousWordStartPlain", 4, 0 },
                new object[] { "ab cd", "PreviousWordStartPlain", 5, 3 },
                new object[] { "foo.bar", "RunEnd+", 1, 3 }, new object[] { "foo.bar", "RunEnd-", 1, 0 },
                new object[] { "foo.bar", "RunEnd+", 4, 7 }, new object[] { "foo.bar", "RunEnd-", 5, 4 },
                new object[] { "foo", "RunEnd-", -1, -1 }, new object[] { "foo", "RunEnd+", 3, 3 },
            };
            foreach (object[] c in cases)
            {
                TextEditor e = Mono((string)c[0]);
                int from = (int)c[2];
                int got;
                switch ((string)c[1])
                {
                    case "NextWordEnd": got = e.NextWordEnd(from); break;
                    case "PreviousWordStart": got = e.PreviousWordStart(from); break;
                    case "NextWordEndPlain": got = e.NextWordEndPlain(from); break;
                    case "PreviousWordStartPlain": got = e.PreviousWordStartPlain(from); break;
                    case "RunEnd+": got = e.RunEnd(from, 1); break;
                    default: got = e.RunEnd(from, -1); break;
                }
                Assert.Equal((int)c[3], got, c[1] + " in \"" + c[0] + "\" from " + from);
            }
        }

        // text, cursor, select, operation, cursor after, select after
        static readonly object[][] s_Operations = {
            new object[] { "", 0, 0, TextEditOp.CaretLeft, 0, 0 }, new object[] { "", 0, 0, TextEditOp.CaretRight, 0, 0 },
            new object[] { "", 0, 0, TextEditOp.CaretLineStart, 0, 0 }, new object[] { "", 0, 0, TextEditOp.CaretLineEnd, 0, 0 },
            new object[] { "", 0, 0, TextEditOp.CaretTextStart, 0, 0 }, new object[] { "", 0, 0, TextEditOp.CaretTextEnd, 0, 0 },
            new object[] { "", 0, 0, TextEditOp.SelectAll, 0, 0 },
            new object[] { "abcdef", 4, 2, TextEditOp.CaretLeft, 2, 2 }, new object[] { "abcdef", 2, 4, TextEditOp.CaretRight, 4, 4 },
            new object[] { "abcdef", 0, 0, TextEditOp.CaretLeft, 0, 0 }, new object[] { "abcdef", 6, 6, TextEditOp.CaretRight, 6, 6 },
            new object[] { "abcdef", 3, 3, TextEditOp.CaretRight, 4, 4 },
            new object[] { "ab\ncd\nef", 5, 5, TextEditOp.CaretParagraphBackward, 3, 3 },
            new object[] { "ab\ncd\nef", 1, 1, TextEditOp.CaretParagraphBackward, 0, 0 },
            new object[] { "ab\ncd\nef", 1, 1, TextEditOp.ExtendParagraphBackward, 0, 0 },
            new object[] { "ab\ncd\nef", 0, 0, TextEditOp.CaretParagraphForward, 2, 2 },
            new object[] { "ab\ncd\nef", 8, 6, TextEditOp.CaretParagraphForward, 8, 6 },
            new object[] { "ab\ncd\nef", 1, 4, TextEditOp.ExtendParagraphForward, 2, 4 },
            new object[] { "ab\ncd\nef", 3, 4, TextEditOp.ExtendParagraphForward, 4, 4 },
            new object[] { "ab\ncd\nef", 7, 3, TextEditOp.ExtendParagraphBackward, 6, 3 },
            new object[] { "ab\ncd\nef", 8, 7, TextEditOp.ExtendParagraphBackward, 7, 7 },
            new object[] { "ab\ncd\nef", 4, 4, TextEditOp.CaretLineStart, 3, 3 }, new object[] { "ab\ncd\nef", 1, 1, TextEditOp.CaretLineStart, 0, 0 },
            new object[] { "ab\ncd\nef", 4, 4, TextEditOp.CaretLineEnd, 5, 5 }, new object[] { "ab\ncd\nef", 7, 7, TextEditOp.CaretLineEnd, 8, 8 },
            // Up collapses to the later end, down to the earlier one, before probing by pixels.
            new object[] { "ab\ncd\nef", 7, 1, TextEditOp.CaretUp, 4, 4 }, new object[] { "ab\ncd\nef", 7, 1, TextEditOp.CaretDown, 4, 4 },
            new object[] { "ab\ncd\nef", 4, 4, TextEditOp.ExtendUp, 1, 4 }, new object[] { "ab\ncd\nef", 4, 4, TextEditOp.ExtendDown, 7, 4 },
            new object[] { "ab\ncd\nef", 4, 4, TextEditOp.CaretVisualLineStart, 3, 3 }, new object[] { "ab\ncd\nef", 4, 4, TextEditOp.CaretVisualLineEnd, 5, 5 },
            new object[] { "ab\ncd\nef", 4, 1, TextEditOp.ExtendAroundVisualLineStart, 0, 4 },
            new object[] { "ab\ncd\nef", 4, 7, TextEditOp.ExtendAroundVisualLineEnd, 8, 4 },
            new object[] { "ab\ncd\nef", 4, 1, TextEditOp.ExtendVisualLineEnd, 5, 1 },
            new object[] { "foo bar baz", 5, 5, TextEditOp.CaretWordLeft, 4, 4 }, new object[] { "foo bar baz", 5, 5, TextEditOp.CaretWordRight, 7, 7 },
            new object[] { "foo bar baz", 5, 9, TextEditOp.ExtendWordRight, 7, 9 }, new object[] { "foo bar baz", 5, 1, TextEditOp.ExtendWordLeft, 4, 1 },
            new object[] { "foo bar baz", 5, 1, TextEditOp.ExtendWordRight, 7, 1 },
            new object[] { "foo bar", 0, 0, TextEditOp.CaretNextWordEnd, 4, 4 }, new object[] { "foo bar", 7, 7, TextEditOp.CaretPreviousWordStart, 4, 4 },
            new object[] { "foo bar", 0, 0, TextEditOp.ExtendNextWordEnd, 4, 0 }, new object[] { "foo bar", 7, 7, TextEditOp.ExtendPreviousWordStart, 4, 7 },
            new object[] { "abc", 1, 1, TextEditOp.ExtendTextEnd, 3, 1 }, new object[] { "abc", 1, 2, TextEditOp.ExtendTextStart, 0, 2 },
            new object[] { "abc", 1, 1, TextEditOp.SelectAll, 0, 3 }, new object[] { "abc", 1, 3, TextEditOp.SelectNone, 1, 1 },
            new object[] { "abc", 0, 0, TextEditOp.ExtendLeft, 0, 0 }, new object[] { "abc", 3, 3, TextEditOp.ExtendRight, 3, 3 },
        };

        // The style's default font made DejaVu Sans Mono for the body, then put back.
        static void WithMonospaceFont(Action body)
        {
            Font font = Native.MakeMonospaceFont(12f);
            GuiInternals.CallStatic(typeof(GUIStyle), "SetDefaultFont", new[] { typeof(Font) }, font);
            try
            {
                body();
            }
            finally
            {
                GuiInternals.CallStatic(typeof(GUIStyle), "SetDefaultFont", new[] { typeof(Font) }, new object[] { null });
            }
        }

        // An editor on a real style, measured by the native text code.
        static TextEditor Real(string text, int cursor, int select)
        {
            TextEditor editor = new TextEditor();
            editor.style = new GUIStyle();
            editor.position = new Rect(0, 0, 1000, 1000);
            editor.controlId = 987654;
            editor.content.text = text;
            editor.cursorIndex = cursor;
            editor.selectIndex = select;
            return editor;
        }

        [CorvaTest]
        public static void CaretAndExtendingOperationsMoveTheIndicesAsGiven()
        {
            RunOperations(Mono);
        }

        [CorvaTest]
        public static void TheSameOperationsHoldOnARealStyleWithAMonospaceFont()
        {
            WithMonospaceFont(() =>
            {
                GUIStyle style = new GUIStyle();
                float advance = style.CalcSize(new GUIContent("mmmmmmmmmm")).x / 10f;
                Assert.True(advance > 3f && advance < 20f, "one character's advance: " + advance);
                Assert.Near(2f * advance, style.CalcSize(new GUIContent("i.")).x, 0.01, "every character advances alike");
                Rect r = new Rect(0, 0, 1000, 1000);
                GUIContent c = new GUIContent("ab\ncd");
                float line = style.lineHeight;
                Assert.Near(2f * advance, style.GetCursorPixelPosition(r, c, 2).x, 0.51, "before index 2");
                Assert.Near(advance, style.GetCursorPixelPosition(r, c, 4).x, 0.51, "before index 4, on the second line");
                Assert.Near(line, style.GetCursorPixelPosition(r, c, 4).y - style.GetCursorPixelPosition(r, c, 0).y, 0.51, "one line down");
                Assert.Equal(4, style.GetCursorStringIndex(r, c, new Vector2(advance * 1.2f, line * 1.5f)), "the index under a point");
                RunOperations((text, cursor, select) => Real(text, cursor, select));
            });
        }

        [CorvaTest]
        public static void ScrollToCaretOnARealStyleFollowsTheSevenSteps()
        {
            WithMonospaceFont(() =>
            {
                GUIStyle style = new GUIStyle();
                style.padding.left = 2;
                style.padding.right = 2;
                style.padding.top = 3;
                style.padding.bottom = 1;
                float advance = new GUIStyle().CalcSize(new GUIContent("mmmmmmmmmm")).x / 10f;
                float line = style.lineHeight;
                // Narrower than its text: inner width 50 - 4 = 46; the caret at 10 is at 2 + 10 advances.
                TextEditor wide = Real("abcdefghij", 10, 10);
                wide.style = style;
                wide.position = new Rect(5, 7, 50, line + 4);
                wide.ScrollToCaret();
                float caretX = 2f + 10f * advance;
                Assert.Near(caretX, wide.caretPixel.x, 0.51, "caret pixel");
                Assert.Near(wide.caretPixel.x - 46f, wide.scrollOffset.x, 0.001, "step 4: caret x - inner width");
                Assert.Equal(0f, wide.scrollOffset.y, "one line fits: step 5 and 7 give 0");
                wide.cursorIndex = 0;
                wide.ScrollToCaret();
                Assert.Near(wide.caretPixel.x - 2f, wide.scrollOffset.x, 0.001, "back at 0: caret x - padding.left");
                // Shorter than its text: four lines in a field two lines high.
                TextEditor tall = Real("a\nb\nc\nd", 6, 6);
                tall.style = style;
                tall.position = new Rect(0, 0, 50, 2f * line + 4f);
                tall.ScrollToCaret();
                float caretY = tall.caretPixel.y;
                Assert.Near(3f + 3f * line, caretY, 0.51, "the fourth line's caret");
                float innerHeight = 2f * line;
                Assert.Near(caretY - innerHeight - 3f + line, tall.scrollOffset.y, 0.001, "step 5 on the last line");
                tall.cursorIndex = 0;
                tall.ScrollToCaret();
                Assert.Equal(0f, tall.scrollOffset.y, "first line: step 7");
            });
        }

        static void RunOperations(Func<string, int, int, TextEditor> make)
        {
            foreach (object[] c in s_Operations)
            {
                TextEditor e = make((string)c[0], (int)c[1], (int)c[2]);
                e.dropIndex = 1;
                e.Perform((TextEditOp)c[3]);
                string what = c[3] + " in \"" + ((string)c[0]).Replace("\n", "|") + "\" from " + c[1] + ".." + c[2];
                Assert.Equal((int)c[4], e.cursorIndex, what + ": caret");
                Assert.Equal((int)c[5], e.selectIndex, what + ": anchor");
                Assert.Equal((string)c[0], e.content.text, what + ": text");
            }
        }

        [CorvaTest]
        public static void DeletionsAndTheClipboardChangeTheTextAsGiven()
        {
            // text, cursor, select, operation, result, text after, caret after
            var cases = new[] {
                new object[] { "", 0, 0, TextEditOp.DeleteBackward, false, "", 0 }, new object[] { "", 0, 0, TextEditOp.DeleteForward, false, "", 0 },
                new object[] { "abc", 0, 0, TextEditOp.DeleteBackward, false, "abc", 0 }, new object[] { "abc", 3, 3, TextEditOp.DeleteForward, false, "abc", 3 },
                new object[] { "abc", 2, 2, TextEditOp.DeleteBackward, true, "ac", 1 }, new object[] { "abc", 1, 1, TextEditOp.DeleteForward, true, "ac", 1 },
                new object[] { "abcd", 3, 1, TextEditOp.DeleteForward, true, "ad", 1 }, new object[] { "abcd", 1, 3, TextEditOp.DeleteBackward, true, "ad", 1 },
                new object[] { "foo  bar", 8, 8, TextEditOp.DeleteWordBackward, true, "foo  ", 5 },
                new object[] { "foo  bar", 0, 0, TextEditOp.DeleteWordForward, true, "bar", 0 },
                new object[] { "foo", 3, 3, TextEditOp.DeleteWordForward, false, "foo", 3 },
                new object[] { "ab\ncd", 5, 5, TextEditOp.DeleteToLineStart, true, "ab\n", 3 },
                new object[] { "ab\ncd", 3, 3, TextEditOp.DeleteToLineStart, false, "ab\ncd", 3 },
                new object[] { "hello", 1, 4, TextEditOp.Cut, true, "ho", 1 },
                new object[] { "hello", 1, 4, TextEditOp.Copy, false, "hello", 1 },
                new object[] { "hello", 5, 5, TextEditOp.Paste, true, "helloXY", 7 },
                new object[] { "hello", 0, 5, TextEditOp.Paste, true, "XY", 2 },
            };
            string saved = GUIUtility.systemCopyBuffer;
            try
            {
                foreach (object[] c in cases)
                {
                    GUIUtility.systemCopyBuffer = "XY";
                    TextEditor e = Mono((string)c[0], (int)c[1], (int)c[2]);
                    string what = c[3] + " in \"" + c[0] + "\"";
                    Assert.Equal((bool)c[4], e.Perform((TextEditOp)c[3]), what + ": result");
                    Assert.Equal((string)c[5], e.content.text, what + ": text");
                    Assert.Equal((int)c[6], e.cursorIndex, what + ": caret");
                    TextEditOp op = (TextEditOp)c[3];
                    if (op == TextEditOp.Cut || op == TextEditOp.Copy)
                        Assert.Equal("ell", GUIUtility.systemCopyBuffer, what + ": copied");
                    Assert.Equal(op == TextEditOp.Paste, e.textChanged, what + ": only a replace marks the text changed");
                }
                // A password field never writes the buffer, and Cut says no.
                GUIUtility.systemCopyBuffer = "kept";
                TextEditor secret = Mono("hunter2", 0, 7);
                secret.isPasswordField = true;
                Assert.False(secret.Cut(), "cut of a password");
                secret.Copy();
                Assert.Equal("kept", GUIUtility.systemCopyBuffer);
                Assert.Equal("hunter2", secret.content.text);
                // An empty buffer pastes nothing.
                GUIUtility.systemCopyBuffer = "";
                Assert.False(Mono("abc", 1).Paste(), "empty paste");
                // Megabytes pasted.
                GUIUtility.systemCopyBuffer = new string('q', 2 << 20);
                TextEditor big = Mono("ab", 1);
                Assert.True(big.Paste());
                Assert.Equal((2 << 20) + 2, big.content.text.Length);
                Assert.Equal((2 << 20) + 1, big.cursorIndex);
            }
            finally
            {
                GUIUtility.systemCopyBuffer = saved;
            }
        }

        [CorvaTest]
        public static void SelectionClampsAndUndoRestoreTheLastSnapshot()
        {
            TextEditor e = Mono("abc", 9, 1);
            Assert.Equal("bc", e.SelectedText, "a caret past the end is clamped");
            Assert.Equal(3, e.cursorIndex);
            e.selectIndex = -4;
            Assert.Equal("abc", e.SelectedText, "an anchor below 0 is clamped to 0");
            Assert.Equal(0, e.selectIndex);
            e.selectIndex = -2;
            Assert.True(e.DeleteSelectedText());
            Assert.Equal("", e.content.text);

            e = Mono("one", 1, 2);
            e.SaveUndoState();
            e.ReplaceSelectedText("XX");
            e.Perform(TextEditOp.SelectAll);
            e.ReplaceSelectedText("zz");
            e.RestoreUndoState();
            Assert.Equal("one", e.content.text);
            Assert.Equal(1, e.cursorIndex);
            Assert.Equal(2, e.selectIndex);
            e.textChanged = true;
            e.ScrollToCaretIfChanged();
            Assert.False(e.textChanged, "consumed");
        }

        [CorvaTest]
        public static void FocusFollowsTheKeyboardControlLazily()
        {
            int savedKeyboard = GUIUtility.keyboardControl;
            try
            {
                TextEditor single = Mono("hello", 2);
                single.controlId = 4321;
                single.scrollOffset = new Vector2(5, 5);
                GUIUtility.keyboardControl = 4321;
                single.SyncFocusAndClamp();
                Assert.True(single.hasFocus);
                Assert.Equal(0, single.cursorIndex, "a single-line field selects all");
                Assert.Equal(5, single.selectIndex);
                TextEditor multi = Mono("hello", 2);
                multi.controlId = 4321;
                multi.multiline = true;
                multi.SyncFocusAndClamp();
                Assert.Equal(0, multi.selectIndex, "a multi-line field puts both at 0");
                GUIUtility.keyboardControl = 1;
                single.cursorIndex = 40;
                single.selectIndex = -3;
                single.dropIndex = 30;
                single.SyncFocusAndClamp();
                Assert.False(single.hasFocus);
                Assert.Equal(Vector2.zero, single.scrollOffset);
                Assert.Equal(5, single.cursorIndex);
                Assert.Equal(0, single.selectIndex);
                Assert.Equal(5, single.dropIndex);
                single.dropIndex = -1;
                single.SyncFocusAndClamp();
                Assert.Equal(-1, single.dropIndex, "no drop caret stays none");
            }
            finally
            {
                GUIUtility.keyboardControl = savedKeyboard;
            }
        }

        [CorvaTest]
        public static void ScrollToCaretFollowsTheSevenSteps()
        {
            GUIStyle style = new GUIStyle();
            style.padding.left = 2;
            style.padding.right = 2;
            style.padding.top = 3;
            style.padding.bottom = 1;

            // Narrower than its text: inner (7, 10, 46, 20); the caret at 10 is at x 100.
            TextEditor wide = Mono("abcdefghij", 10);
            wide.style = style;
            wide.position = new Rect(5, 7, 50, 24);
            wide.ScrollToCaret();
            Assert.Equal(new Vector2(54, 0), wide.scrollOffset, "caret at the end");
            Assert.Equal(new Vector2(100, 0), wide.caretPixel, "caret pixel in the local rectangle");
            wide.cursorIndex = wide.selectIndex = 0;
            wide.ScrollToCaret();
            Assert.Equal(new Vector2(-2, 0), wide.scrollOffset, "back at 0: x less the left padding, not limited below");
            // Shorter than its text: four lines, 80 high, inner height 40.
            TextEditor tall = Mono("a\nb\nc\nd", 6);
            tall.style = style;
            tall.position = new Rect(0, 0, 50, 44);
            tall.ScrollToCaret();
            Assert.Equal(new Vector2(0, 37), tall.scrollOffset, "last line: 60 - 40 - 3 + 20");
            tall.scrollOffset = new Vector2(0, 50);
            tall.ScrollToCaret();
            Assert.Equal(new Vector2(0, 36), tall.scrollOffset, "scrolled past the end: 80 - 40 - 3 - 1");
            tall.cursorIndex = 0;
            tall.ScrollToCaret();
            Assert.Equal(new Vector2(0, 0), tall.scrollOffset, "first line: -3 raised to 0");
            // Padding is read afresh.
            style.padding.left = 9;
            wide.cursorIndex = 0;
            wide.ScrollToCaret();
            Assert.Equal(new Vector2(-9, 0), wide.scrollOffset);
        }

        // The 37 bindings in the map's order, each with the description the map builds it from.
        static readonly object[][] s_Bindings = {
            new object[] { "left", TextEditOp.CaretLeft }, new object[] { "right", TextEditOp.CaretRight },
            new object[] { "up", TextEditOp.CaretUp }, new object[] { "down", TextEditOp.CaretDown },
            new object[] { "#left", TextEditOp.ExtendLeft }, new object[] { "#right", TextEditOp.ExtendRight },
            new object[] { "#up", TextEditOp.ExtendUp }, new object[] { "#down", TextEditOp.ExtendDown },
            new object[] { "delete", TextEditOp.DeleteForward }, new object[] { "backspace", TextEditOp.DeleteBackward },
            new object[] { "#backspace", TextEditOp.DeleteBackward }, new object[] { "home", TextEditOp.CaretVisualLineStart },
            new object[] { "end", TextEditOp.CaretVisualLineEnd }, new object[] { "^left", TextEditOp.CaretWordLeft },
            new object[] { "^right", TextEditOp.CaretWordRight }, new object[] { "^up", TextEditOp.CaretParagraphBackward },
            new object[] { "^down", TextEditOp.CaretParagraphForward }, new object[] { "&left", TextEditOp.CaretPreviousWordStart },
            new object[] { "&right", TextEditOp.CaretNextWordEnd }, new object[] { "&up", TextEditOp.CaretParagraphBackward },
            new object[] { "&down", TextEditOp.CaretParagraphForward }, new object[] { "#^left", TextEditOp.ExtendPreviousWordStart },
            new object[] { "#^right", TextEditOp.ExtendNextWordEnd }, new object[] { "#^up", TextEditOp.ExtendParagraphBackward },
            new object[] { "#^down", TextEditOp.ExtendParagraphForward }, new object[] { "#home", TextEditOp.ExtendVisualLineStart },
            new object[] { "#end", TextEditOp.ExtendVisualLineEnd }, new object[] { "^delete", TextEditOp.DeleteWordForward },
            new object[] { "^backspace", TextEditOp.DeleteWordBackward }, new object[] { "#^backspace", TextEditOp.DeleteToLineStart },
            new object[] { "^a", TextEditOp.SelectAll }, new object[] { "^x", TextEditOp.Cut },
            new object[] { "^c", TextEditOp.Copy }, new object[] { "^v", TextEditOp.Paste },
            new object[] { "#delete", TextEditOp.Cut }, new object[] { "^insert", TextEditOp.Copy },
            new object[] { "#insert", TextEditOp.Paste },
        };

        static string State(TextEditor e) { return e.content.text.Replace("\n", "|") + " " + e.cursorIndex + ".." + e.selectIndex + " [" + GUIUtility.systemCopyBuffer + "]"; }

        // A state in which the operations of the map tell each other apart as far as they can.
        static TextEditor Probe() { return Mono("ab cd.ef\ngh ij\nkl mn", 11, 6); }

        [CorvaTest]
        public static void EveryBindingReachesItsOperationAndNoTwoAreEqual()
        {
            Assert.Equal(37, s_Bindings.Length);
            string saved = GUIUtility.systemCopyBuffer;
            try
            {
                var events = new List<Event>();
                foreach (object[] b in s_Bindings)
                {
                    string description = (string)b[0];
                    foreach (bool capsLock in new[] { false, true })
                    {
                        GUIUtility.systemCopyBuffer = "PASTE";
                        TextEditor expected = Probe();
                        expected.Perform((TextEditOp)b[1]);
                        expected.ScrollToCaret();
                        string want = State(expected);
                        GUIUtility.systemCopyBuffer = "PASTE";
                        TextEditor got = Probe();
                        Event e = Event.KeyboardEvent(description);
                        if (capsLock)
                            e.modifiers |= EventModifiers.CapsLock;
                        EventModifiers before = e.modifiers;
                        Assert.True(got.HandleKey(e), description + " is bound");
                        Assert.Equal(want, State(got), description + (capsLock ? " with caps lock" : "") + " runs " + b[1]);
                        Assert.Equal(before, e.modifiers, "the event's modifiers are put back");
                        if (!capsLock)
                            events.Add(e);
                    }
                }
                for (int i = 0; i < events.Count; ++i)
                {
                    Assert.Equal(EventModifiers.None, events[i].modifiers & EventModifiers.CapsLock);
                    for (int j = i + 1; j < events.Count; ++j)
                        Assert.False(events[i].Equals(events[j]), s_Bindings[i][0] + " and " + s_Bindings[j][0] + " give equal events");
                }
            }
            finally
            {
                GUIUtility.systemCopyBuffer = saved;
            }
        }

        [CorvaTest]
        public static void UnboundKeysLeaveEditorAndEventAsTheyWere()
        {
            // Left with only shift: not the plain left binding (which has the function-key bit).
            Event shiftOnly = Event.KeyboardEvent("left");
            shiftOnly.modifiers = EventModifiers.Shift;
            TextEditor e = Mono("abcdef", 3, 1);
            Assert.False(e.HandleKey(shiftOnly), "276 with bit 1 alone");
            Assert.Equal(EventModifiers.Shift, shiftOnly.modifiers);
            Assert.Equal("abcdef 3..1", e.content.text + " " + e.cursorIndex + ".." + e.selectIndex);
            // With shift and the function-key bit it is the extending binding, not the caret one.
            Event shifted = Event.KeyboardEvent("left");
            shifted.modifiers |= EventModifiers.Shift;
            Assert.True(e.HandleKey(shifted));
            Assert.Equal(2, e.cursorIndex, "extended left");
            Assert.Equal(1, e.selectIndex, "the anchor stays");
            foreach (string unbound in new[] { "^q", "a", "escape", "&^left", "f5", "#a" })
            {
                Event u = Event.KeyboardEvent(unbound);
                EventModifiers m = u.modifiers;
                TextEditor f = Mono("abc", 1, 2);
                Assert.False(f.HandleKey(u), unbound + " is unbound");
                Assert.Equal("abc 1..2", f.content.text + " " + f.cursorIndex + ".." + f.selectIndex, unbound);
                Assert.Equal(m, u.modifiers, unbound + " modifiers");
            }
            // Backspace at 0 is consumed although nothing goes.
            TextEditor g = Mono("abc", 0);
            Assert.True(g.HandleKey(Event.KeyboardEvent("backspace")));
            Assert.Equal("abc", g.content.text);
        }

        [CorvaTest]
        public static void ReservedAndOutOfRangeOperationsLogOnceAndDoNothing()
        {
            foreach (int value in new[] { 8, 9, 24, 25, 46, -1, 1000 })
            {
                TextEditor e = Mono("abc", 1, 2);
                Native.ClearCapturedLog();
                Assert.False(e.Perform((TextEditOp)value), "value " + value);
                Assert.Equal(1, Native.CapturedLogCount(), "one line for " + value);
                string line = Native.CapturedLogMessage(0);
                string name = ((TextEditOp)value).ToString();
                Assert.True(line.Contains(name), "the line names " + name + ": " + line);
                Assert.Equal("abc 1..2", e.content.text + " " + e.cursorIndex + ".." + e.selectIndex);
            }
            Native.ClearCapturedLog();
            Assert.False(Mono("abc", 0, 3).Perform(TextEditOp.Copy), "copy gives false even when it copied");
            Assert.Equal(0, Native.CapturedLogCount());
        }

        [CorvaTest]
        public static void PointerSelectionWordsLinesAndDrags()
        {
            TextEditor e = Mono("foo.bar", 1);
            e.SelectWordAtCaret();
            Assert.Equal("3..0", e.cursorIndex + ".." + e.selectIndex, "word at 1");
            Assert.True(e.wordJustSelected);
            e = Mono("a foo", 3);
            e.SelectWordAtCaret();
            Assert.Equal("5..2", e.cursorIndex + ".." + e.selectIndex, "word at 3");
            e.ExtendLeft();
            Assert.Equal("1..5", e.cursorIndex + ".." + e.selectIndex, "extending left moves the word's start");
            Assert.False(e.wordJustSelected);
            e = Mono("foo.bar", 3);
            e.SelectWordAtCaret();
            Assert.Equal("4..3", e.cursorIndex + ".." + e.selectIndex, "the symbol at 3");
            e = Mono("foo.bar", 7);
            e.SelectWordAtCaret();
            Assert.Equal("7..4", e.cursorIndex + ".." + e.selectIndex, "the last run at the end");
            e = Mono("", 0);
            e.SelectWordAtCaret();
            Assert.Equal("0..0", e.cursorIndex + ".." + e.selectIndex, "empty text");

            e = Mono("ab\ncd\nef", 4);
            e.SelectLineAtCaret();
            Assert.Equal("6..3", e.cursorIndex + ".." + e.selectIndex, "the line at 4 through its break");

            // Word drags from origin 1 in foo.bar.
            e = Mono("foo.bar", 1);
            e.SetDragByUnits(true);
            e.SetDragUnit(TextEditor.DragUnit.Words);
            Assert.Equal(1, e.dragOriginIndex);
            e.DragSelectTo(At(0));
            Assert.Equal("0..3", e.cursorIndex + ".." + e.selectIndex, "to 0");
            e.DragSelectTo(At(5));
            Assert.Equal("7..0", e.cursorIndex + ".." + e.selectIndex, "to 5");
            // From origin 0 rightwards the anchor is 0, and copy and delete work.
            e = Mono("foo bar", 0);
            e.SetDragByUnits(true);
            e.DragSelectTo(At(5));
            Assert.Equal("7..0", e.cursorIndex + ".." + e.selectIndex, "from 0 to 5");
            Assert.Equal("foo bar", e.SelectedText);
            Assert.True(e.DeleteSelectedText());
            // Line drags.
            e = Mono("ab\ncd\nef", 4);
            e.SetDragByUnits(true);
            e.SetDragUnit(TextEditor.DragUnit.Lines);
            e.DragSelectTo(new Vector2(0, 40));
            Assert.Equal("8..3", e.cursorIndex + ".." + e.selectIndex, "line drag down");
            e.DragSelectTo(new Vector2(0, 0));
            Assert.Equal("0..2", e.cursorIndex + ".." + e.selectIndex, "line drag up: anchor at the break before the origin");
            // Plain drag moves the caret only.
            e = Mono("abcdef", 2);
            e.DragSelectTo(At(5));
            Assert.Equal("5..2", e.cursorIndex + ".." + e.selectIndex);

            // Placement, drop caret and moving a selection.
            e = Mono("abcdef", 0);
            e.scrollOffset = new Vector2(20, 0);
            e.PlaceCaretAt(At(1));
            Assert.Equal("3..3", e.cursorIndex + ".." + e.selectIndex, "the scroll offset is added");
            e = Mono("abcdef", 1, 4);
            Assert.False(e.PointIsOverSelection(At(1)), "at the start");
            Assert.False(e.PointIsOverSelection(At(4)), "at the end");
            Assert.True(e.PointIsOverSelection(At(2)));
            e.MoveSelectionToDropIndex();
            Assert.Equal("abcdef 1..4", e.content.text + " " + e.cursorIndex + ".." + e.selectIndex, "no drop caret: nothing");
            e.PlaceDropCaretAt(At(6));
            Assert.Equal(6, e.dropIndex);
            e.MoveSelectionToDropIndex();
            Assert.Equal("aefbcd", e.content.text);
            Assert.Equal(-1, e.dropIndex);
        }

        [CorvaTest]
        public static void DrawTextShowsTheCompositionAndPutsEverythingBack()
        {
            TextEditor e = Mono("hello", 2, 4);
            e.position = new Rect(5, 6, 100, 30);
            e.scrollOffset = new Vector2(3, 0);
            e.controlId = 77;
            e.style.contentOffset = new Vector2(1, 2);
            var draws = new List<string>();
            Set(e, "selectionDrawQuery", (Action<Rect, GUIContent, int, int, int, bool>)((r, c, id, first, last, composition) =>
                draws.Add(r + " " + c.text + " " + id + " " + first + " " + last + " " + composition + " " + e.style.contentOffset)));
            Native.SetInputStrings("", "XY");
            try
            {
                e.DrawText("hello");
                Assert.Equal(1, draws.Count);
                Assert.Equal(new Rect(5, 6, 100, 30) + " heXYo 77 2 4 True " + new Vector2(-2, 2), draws[0]);
                float x, y;
                Native.GetCompositionCursor(out x, out y);
                // caret pixel of index 4 in the local rectangle (40, 0) + (5, 6 + 20) - (3, 0).
                Assert.Equal(42f, x, "composition cursor x");
                Assert.Equal(26f, y, "composition cursor y");
                Assert.Equal("hello", e.content.text, "content text put back");
                Assert.Equal(new Vector2(1, 2), e.style.contentOffset, "content offset put back");
                Native.SetInputStrings("", "");
                e.content.text = "kept";
                e.DrawText("other");
                Assert.Equal(new Rect(5, 6, 100, 30) + " other 77 2 4 False " + new Vector2(-2, 2), draws[1]);
                Assert.Equal("kept", e.content.text);
                // A caret between the halves of a surrogate pair draws without raising.
                e.DrawText("a\ud83d\ude00b");
            }
            finally
            {
                Native.SetInputStrings("", "");
            }
        }

        // Random steps as scripts and the text field drive an editor, the text shortened between
        // steps; after each, a sync leaves both indices inside the text.
        [CorvaTest]
        public static void TenThousandRandomStepsNeverRaise()
        {
            string saved = GUIUtility.systemCopyBuffer;
            System.Random random = new System.Random(103);
            string[] texts = { "", "a", "foo bar", "ab\ncd\nef", "x\0y \t z", "\ud83d\ude00\ud83d\ude00 hi", "don't.go\n\nnow  ", "\n\n\n" };
            TextEditor e = Mono("foo bar baz");
            try
            {
                for (int step = 0; step < 10000; ++step)
                {
                    int kind = random.Next(9);
                    switch (kind)
                    {
                        case 0:
                        case 1:
                            e.Perform((TextEditOp)random.Next(46));
                            break;
                        case 2:
                            e.HandleKey(Event.KeyboardEvent((string)s_Bindings[random.Next(s_Bindings.Length)][0]));
                            break;
                        case 3:
                        {
                            Event k = new Event();
                            k.type = EventType.KeyDown;
                            k.keyCode = (KeyCode)random.Next(400);
                            k.modifiers = (EventModifiers)random.Next(128);
                            e.HandleKey(k);
                            break;
                        }
                        case 4:
                            e.PlaceCaretAt(new Vector2(random.Next(-50, 200), random.Next(-30, 100)));
                            break;
                        case 5:
                        {
                            e.cursorIndex = random.Next(-2, e.content.text.Length + 3);
                            e.SetDragByUnits(random.Next(3) != 0);
                            e.SetDragUnit(random.Next(2) == 0 ? TextEditor.DragUnit.Words : TextEditor.DragUnit.Lines);
                            e.DragSelectTo(new Vector2(random.Next(-50, 200), random.Next(-30, 100)));
                            // As a copy right after the drag would.
                            string unused = e.SelectedText;
                            break;
                        }
                        case 6:
                            e.PlaceDropCaretAt(new Vector2(random.Next(-50, 200), random.Next(-30, 100)));
                            e.MoveSelectionToDropIndex();
                            break;
                        case 7:
                            if (random.Next(2) == 0)
                                e.SelectWordAtCaret();
                            else
                                e.SelectLineAtCaret();
                            break;
                        default:
                        {
                            // The field hands over a new, often shorter, text.
                            string t = texts[random.Next(texts.Length)];
                            string current = e.content.text;
                            e.content.text = random.Next(2) == 0 ? t : current.Substring(0, random.Next(current.Length + 1));
                            break;
                        }
                    }
                    e.SyncFocusAndClamp();
                    int n = e.content.text.Length;
                    if (e.cursorIndex < 0 || e.cursorIndex > n || e.selectIndex < 0 || e.selectIndex > n)
                        Assert.Fail("step " + step + ": indices " + e.cursorIndex + ".." + e.selectIndex + " outside 0.." + n);
                    if (e.content.text.Length > 4000)
                        e.content.text = e.content.text.Substring(0, 100);
                }
            }
            finally
            {
                GUIUtility.systemCopyBuffer = saved;
            }
        }

        // A key's second scroll pass reuses what its operation's pass measured. In lockstep with an
        // editor that measures every pass, on fields with padding (one whose inner width less its
        // left padding is below a pixel, where the second pass is not idempotent), with caps lock
        // held on some keys and the field's padding, rectangle, text and caret changed between keys:
        // the text, indices, scroll offset, caret pixel and the event's modifiers agree after every
        // step.
        [CorvaTest]
        public static void KeysGiveTheSameStateWhenTheSecondPassReusesTheFirstsMeasures()
        {
            string saved = GUIUtility.systemCopyBuffer;
            Rect[] fields = { new Rect(3, 4, 47, 31), new Rect(0, 0, 5.5f, 22), new Rect(1, 2, 1000, 1000), new Rect(0, 0, 33.25f, 45.5f) };
            string[] texts = { "ab cd.ef\ngh ij\nkl mn", "a much longer single line of words", "x\n\ny\nzz zz\n", "" };
            System.Random random = new System.Random(211);
            try
            {
                for (int f = 0; f < fields.Length; ++f)
                {
                    TextEditor fast = Mono(texts[f], 3, 1), plain = Mono(texts[f], 3, 1);
                    Set(plain, "measureEveryPass", true);
                    GUIStyle fastStyle = new GUIStyle(), plainStyle = new GUIStyle();
                    foreach (GUIStyle st in new[] { fastStyle, plainStyle })
                    {
                        st.padding.left = 3;
                        st.padding.right = 2;
                        st.padding.top = 4;
                        st.padding.bottom = 1;
                    }
                    fast.style = fastStyle;
                    plain.style = plainStyle;
                    fast.position = plain.position = fields[f];
                    fast.multiline = plain.multiline = true;
                    for (int step = 0; step < 600; ++step)
                    {
                        int kind = random.Next(12);
                        string description;
                        if (kind < 8)
                        {
                            string key = (string)s_Bindings[random.Next(s_Bindings.Length)][0];
                            bool caps = random.Next(3) == 0;
                            Event a = Event.KeyboardEvent(key), b = Event.KeyboardEvent(key);
                            if (caps)
                            {
                                a.modifiers |= EventModifiers.CapsLock;
                                b.modifiers |= EventModifiers.CapsLock;
                            }
                            description = (caps ? "caps " : "") + key;
                            bool handledFast = fast.HandleKey(a), handledPlain = plain.HandleKey(b);
                            Assert.Equal(handledPlain, handledFast, description + " handled");
                            Assert.Equal(b.modifiers, a.modifiers, description + ": the event's modifiers afterwards");
                        }
                        else if (kind == 8)
                        {
                            int left = random.Next(0, 12);
                            fastStyle.padding.left = plainStyle.padding.left = left;
                            description = "padding left " + left;
                        }
                        else if (kind == 9)
                        {
                            Rect r = fields[random.Next(fields.Length)];
                            fast.position = plain.position = r;
                            description = "field " + r;
                        }
                        else if (kind == 10)
                        {
                            string t = texts[random.Next(texts.Length)];
                            fast.content.text = plain.content.text = t.Substring(0, random.Next(t.Length + 1));
                            description = "text \"" + fast.content.text + "\"";
                        }
                        else
                        {
                            Vector2 at = new Vector2(random.Next(-20, 120), random.Next(-10, 60));
                            fast.PlaceCaretAt(at);
                            plain.PlaceCaretAt(at);
                            description = "caret placed at " + at;
                        }
                        fast.ScrollToCaretIfChanged();
                        plain.ScrollToCaretIfChanged();
                        string where = "field " + f + ", step " + step + " (" + description + ")";
                        Assert.Equal(State(plain), State(fast), where + ": text and indices");
                        Assert.Equal(plain.scrollOffset, fast.scrollOffset, where + ": scroll offset");
                        Assert.Equal(plain.caretPixel, fast.caretPixel, where + ": caret pixel");
                    }
                }
            }
            finally
            {
                GUIUtility.systemCopyBuffer = saved;
            }
        }
    }
}
