// The text field on the controls' harness (one world unit a screen pixel, the test font of the
// sprite kit: 'A' 11 pixels wide, line height 20, base line 14, lines 1.1 apart): typed through
// SDL text and key events into the on-screen keyboard's model, which the UI manager hands to the
// focused field; the maximum length, line breaks, the validator, the caret, the scrolling of a
// single-line and a multi-line text, password entry, focus and the entry's finish.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using CorvaEngine;
using CorvaTests;
using SpriteKitTests;

namespace SpriteKitControlsTests
{
    public static class TextFieldTests
    {
        static readonly Vector2 kCentre = new Vector2(200f, 300f);
        const float kWidth = 60f, kHeight = 30f, kSpan = 22f;

        sealed class Counts
        {
            public int changes, finishes, focus;
        }

        static ButtonScene Scene()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            scene.scene.manager.fallbackFontDefinition = TextFixture.FontAsset(scene.stage);
            scene.scene.manager.fallbackFontMaterial = TextFixture.AtlasMaterial(scene.stage);
            return scene;
        }

        // A field of the normal cell centred at the pixel, its settings given before it starts.
        static UITextField Field(ButtonScene scene, string name, float width, float height, Action<UITextField> settings, Counts counts)
        {
            GameObject holder = scene.stage.Made(name);
            holder.transform.position = new Vector3(kCentre.x, kCentre.y, 0f);
            holder.SetActive(false);
            UITextField field = holder.AddComponent(typeof(UITextField)) as UITextField;
            Assert.True(field != null, "the field is added");
            field.stateAnims[0] = ButtonScene.Anim(UIControlNames.kFieldLook, scene.cells[3]);
            field.stateAnims[1] = ButtonScene.Anim(UIControlNames.kCaretLook, scene.cells[2]);
            field.anchor = SpriteRoot.QUAD_ANCHOR.MIDDLE_CENTER;
            field.renderCamera = scene.camera;
            field.showCaretOnMobile = true;
            field.caretSize = new Vector2(2f, 16f);
            if (settings != null)
                settings(field);
            if (counts != null)
            {
                field.AddChangeListener(o => ++counts.changes);
                field.AddFinishListener(f => ++counts.finishes);
                field.AddFocusListener(f => ++counts.focus);
            }
            holder.SetActive(true);
            field.Setup(width, height, scene.material);
            return field;
        }

        static object Private(UIManager manager, string name)
        {
            return typeof(UIManager).GetField(name, BindingFlags.Instance | BindingFlags.NonPublic).GetValue(manager);
        }

        // A click on the field gives it the focus, in three steps a frame apart (the mouse onto
        // it, down, up); the keyboard's queued calls then show its editor.
        const int kFocusSteps = 3;

        static void FocusStep(UITextField field, int step)
        {
            Vector2 at = new Vector2(field.transform.position.x, field.transform.position.y);
            ButtonScene.Mouse(step == 0 ? ButtonScene.kMouseMove : step == 1 ? ButtonScene.kMouseDown : ButtonScene.kMouseUp, at, step == 1);
        }

        static void Type(string text)
        {
            Native.PushSDLText(text);
            Native.RouteSDLEvents();
        }

        static void Key(string name)
        {
            Assert.True(Native.PushSDLKey(name, true, null), "SDL knows the key " + name);
            Native.PushSDLKey(name, false, null);
            Native.RouteSDLEvents();
        }

        [CorvaTest]
        public static void ThisPlayerIsThePhonePlayer()
        {
            Assert.Equal(8, Application.platform, "the platform code the caret's rule reads");
        }

        [CorvaTest]
        public static IEnumerator TypedTextReachesTheFieldThroughTheKeyboard()
        {
            ButtonScene scene = Scene();
            try
            {
                Counts counts = new Counts();
                AudioSource typing = null, full = null;
                UITextField field = Field(scene, "Name", kWidth, kHeight, f => f.maxLength = 5, counts);
                typing = ButtonScene.Sound(field.gameObject, "Typing");
                full = ButtonScene.Sound(field.gameObject, "Full");
                field.typingSound = typing;
                field.fullSound = full;
                GameObject targetHolder = scene.stage.Made("Target");
                ClickTarget target = targetHolder.AddComponent(typeof(ClickTarget)) as ClickTarget;
                field.invokeTarget = target;
                field.invokeMethod = "Clicked";
                for (int step = 0; step < kFocusSteps; ++step) { FocusStep(field, step); yield return null; }
                Native.RunKeyboardCalls();
                UIManager manager = scene.scene.manager;
                Assert.True(manager.KeyboardFocus == (IUIObject)field, "the click focuses the field");
                Assert.True(field.HasFocus, "which knows it");
                Assert.Equal(1, counts.focus, "the focus listener heard the Down once");
                Assert.True(field.caret != null && !field.caret.IsHidden(), "the caret shows");
                // The start's two writes that make the text child told the listeners; nothing else.
                Assert.Equal(2, counts.changes, "the start's placeholder and empty text");
                counts.changes = 0;

                Type("AaB");
                yield return null;
                Assert.Equal("AaB", field.Text, "typed through SDL into the field");
                Assert.Equal(3, field.insertionPoint, "the caret after the typing");
                Assert.Equal(1, counts.changes, "the listeners told once for the change");
                Assert.Equal(1, Native.AudioSourceOneShotCount(typing), "the typing sound once");
                Key("Backspace");
                yield return null;
                Assert.Equal("Aa", field.Text, "Backspace takes the last character");
                Assert.Equal(2, counts.changes, "told once more");
                Type("Bba");
                yield return null;
                Assert.Equal("AaBba", field.Text, "five characters fit");
                Assert.False(field.Overflowed, "not over");
                RunChangeCountedOnce(counts, 3);

                // The sixth is refused: the text stays, the caret stands at the end, the listeners
                // hear it once and the full sound plays.
                Type("A");
                yield return null;
                Assert.Equal("AaBba", field.Text, "the text stays at five");
                Assert.Equal(5, field.insertionPoint, "the caret at the end");
                Assert.True(field.Overflowed, "overflowed");
                Assert.Equal(1, Native.AudioSourceOneShotCount(full), "the full sound");
                RunChangeCountedOnce(counts, 4);

                // Return confirms the single-line keyboard: the entry ends once, the named method
                // is scheduled, the focus goes.
                Key("Return");
                yield return null;
                Assert.True(manager.KeyboardFocus == null, "Return ends the focus");
                Assert.False(field.HasFocus, "the field knows");
                Assert.True(field.caret.IsHidden(), "the caret is hidden");
                Assert.Equal(1, counts.finishes, "the entry finished once");
                Assert.Equal("AaBba", field.Text, "the text kept");
                yield return null;
                Assert.Equal(1, target.calls.Count, "the finish method ran once");
            }
            finally { scene.Discard(); }
        }

        static void RunChangeCountedOnce(Counts counts, int expected)
        {
            Assert.Equal(expected, counts.changes, "the listeners told once a change (" + expected + " so far)");
        }

        // A confirmed keyboard whose text holds a line break ends the single-line field's entry
        // from AcceptText; the manager's own finish after it changes nothing.
        [CorvaTest]
        public static IEnumerator ALineBreakEndsASingleLineEntryOnce()
        {
            ButtonScene scene = Scene();
            try
            {
                Counts counts = new Counts();
                UITextField field = Field(scene, "Line", kWidth, kHeight, null, counts);
                for (int step = 0; step < kFocusSteps; ++step) { FocusStep(field, step); yield return null; }
                Native.RunKeyboardCalls();
                Type("AB");
                yield return null;
                Assert.Equal("AB", field.Text, "typed");
                Native.KeyboardModelType("\nA");
                Native.FinishKeyboard();
                yield return null;
                Assert.Equal("AB", field.Text, "the text with the line break is dropped; the field keeps its own");
                Assert.True(scene.scene.manager.KeyboardFocus == null, "the focus is gone");
                Assert.Equal(1, counts.finishes, "FinishTextEntry ran once");

                // Handed straight in while focused: the focus goes and, with no other focus,
                // AcceptText finishes the entry itself.
                for (int step = 0; step < kFocusSteps; ++step) { FocusStep(field, step); yield return null; }
                Native.RunKeyboardCalls();
                counts.finishes = 0;
                string kept = field.AcceptText("ABA\n", ref field.insertionPoint);
                Assert.Equal("AB", kept, "the text kept");
                Assert.True(scene.scene.manager.KeyboardFocus == null, "the focus moved to none");
                Assert.Equal(1, counts.finishes, "AcceptText finished it once");
                field.FinishTextEntry();
                Assert.Equal(1, counts.finishes, "a finish after the end of the entry does nothing");

                // With finishOnFocusLost the loss of focus finishes it, once.
                field.finishOnFocusLost = true;
                for (int step = 0; step < kFocusSteps; ++step) { FocusStep(field, step); yield return null; }
                Native.RunKeyboardCalls();
                counts.finishes = 0;
                field.AcceptText("A\rB", ref field.insertionPoint);
                Assert.Equal(1, counts.finishes, "a carriage return ends it too, finished by the loss of focus");
                Assert.Equal("AB", field.Text, "with the text kept");
            }
            finally { scene.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator TheValidatorAndTheLengthLimits()
        {
            ButtonScene scene = Scene();
            try
            {
                Counts counts = new Counts();
                UITextField field = Field(scene, "Valid", kWidth, kHeight, null, counts);
                yield return null;
                // The start's two writes that make the text child told the listeners.
                counts.changes = 0;
                field.AddTextValidator((UITextField f, string t, ref int caret) => { caret = 1; return t.Replace('a', 'A'); });
                int at = 3;
                Assert.Equal("AAb", field.AcceptText("aab", ref at), "the validator rewrites the text");
                Assert.Equal(1, field.insertionPoint, "and moves the caret");
                Assert.Equal(1, counts.changes, "one change, one call");
                field.SetTextValidator((UITextField f, string t, ref int caret) => null);
                at = 2;
                Assert.Equal("", field.AcceptText("AB", ref at), "a validator answering none leaves the empty text");
                Assert.Equal(0, field.insertionPoint, "the caret inside it");

                // No limit for 0 or less; characters the font lacks are filtered as the text does.
                field.SetTextValidator(null);
                foreach (int limit in new[] { 0, -3 })
                {
                    field.maxLength = limit;
                    string longText = new string('A', 300);
                    at = 300;
                    Assert.Equal(longText, field.AcceptText(longText, ref at), "limit " + limit + ": any length");
                    Assert.False(field.Overflowed, "limit " + limit + ": not overflowed");
                }
                at = 3;
                Assert.Equal("AB", field.AcceptText("AxB", ref at), "the unknown x filtered");

                // The caret and a new text: at the end it stays at the end; inside it stays, and a
                // shorter text pulls it back to the new end.
                field.maxLength = 0;
                field.Text = "AAAA";
                Assert.Equal(4, field.insertionPoint, "at the end of the new text");
                field.Text = "AAAAAA";
                Assert.Equal(6, field.insertionPoint, "kept at the end");
                field.insertionPoint = 2;
                field.Text = "AAAAAAA";
                Assert.Equal(2, field.insertionPoint, "inside: unchanged");
                field.insertionPoint = 5;
                field.Text = "AB";
                Assert.Equal(2, field.insertionPoint, "a shorter text: never past its end");
            }
            finally { scene.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator FocusAsksTheField()
        {
            ButtonScene scene = Scene();
            try
            {
                UITextField field = Field(scene, "Focus", kWidth, kHeight, null, null);
                yield return null;
                Assert.True(field.WantsFocus && field.HasFocus, "an enabled field wants the focus and marks it");
                field.controlEnabled = false;
                Assert.False(field.WantsFocus, "a disabled one does not");
                Assert.False(field.HasFocus, "and clears the mark");
                field.controlEnabled = true;
                Assert.True(field.WantsFocus, "enabled again");
                field.customFocus = true;
                Assert.False(field.WantsFocus, "custom focus: never itself");
                Assert.True(field.HasFocus, "leaving the mark as it was");

                // A custom-focus field still tells its focus listener and is not focused by a click.
                Counts counts = new Counts();
                field.AddFocusListener(f => ++counts.focus);
                field.HideCaret();
                for (int step = 0; step < kFocusSteps; ++step) { FocusStep(field, step); yield return null; }
                Native.RunKeyboardCalls();
                Assert.Equal(1, counts.focus, "the listener heard the Down");
                Assert.True(scene.scene.manager.KeyboardFocus == null, "no focus taken");
            }
            finally { scene.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator ASingleLineTextScrollsItsInsertionPointToTheCentre()
        {
            ButtonScene scene = Scene();
            try
            {
                UITextField field = Field(scene, "Scroll", kWidth, kHeight, f => f.margins = new Vector2(4f, 0f), null);
                yield return null;
                Transform text = field.textSprite.transform;
                Vector3 home = new Vector3(-kWidth / 2f + 4f, kHeight / 2f, 0f);
                Assert.True((field.textHome - home).magnitude < 1e-3f, "the text starts inside the left margin: " + field.textHome);
                Assert.Near(-26.0, field.textTopLeft.x, 1e-4, "the text area's left edge");
                Assert.Near(26.0, field.textBottomRight.x, 1e-4, "its right edge");

                field.Text = "AAAA";
                Assert.Near(home.x, text.localPosition.x, 1e-3, "44 pixels fit: no scroll");
                // Eight A are 88 pixels: the end stands at -26 + 88 = 62, right of 26, so the text
                // moves left by 62 and the insertion point comes to the centre.
                field.Text = "AAAAAAAA";
                Assert.Near(0.0, field.caret.transform.localPosition.x, 1e-3, "scrolled left until the caret is at the centre");
                Assert.True(text.localPosition.x < home.x - 55f, "the text moved left by about 60: " + text.localPosition.x);
                Assert.Near(home.y, text.localPosition.y, 1e-3, "no vertical move");

                // The caret back to the start: the text moves right, but never right of its home.
                field.insertionPoint = 0;
                field.PositionCaret(true);
                Assert.Near(home.x, text.localPosition.x, 1e-3, "back at home, not at -88 + 88 = 0");
                Assert.Near(home.x, field.caret.transform.localPosition.x, 1e-3, "the caret at the text's start");

                // The caret from a world point: the nearest insertion point.
                Vector3 third = field.transform.TransformPoint(new Vector3(home.x + 2f * 11f + 1f, 0f, 0f));
                field.SetCaretFromPoint(third);
                Assert.Equal(2, field.insertionPoint, "the point just right of the second A");
                Assert.Equal(2, scene.scene.manager.CaretIndex, "told to the manager");
            }
            finally { scene.Discard(); }
        }

        // The editing view's hook: the clipping is brought up to where the field now is, then the
        // text area is outlined top-left, bottom-left, bottom-right, top-right and back.
        [CorvaTest]
        public static IEnumerator TheEditWatchHookOutlinesTheTextAreaWhereTheFieldIs()
        {
            ButtonScene scene = Scene();
            try
            {
                UITextField field = Field(scene, "Outlined", kWidth, kHeight, f => f.margins = new Vector2(4f, 0f), null);
                yield return null;
                // Moved without a frame: only the hook's own clipping update can follow it.
                field.transform.position = new Vector3(250f, 320f, 0f);
                Native.BeginGizmoCapture();
                field.OnDrawGizmos();
                float[] calls = Native.TakeGizmoCalls();
                Assert.Equal(5 * 7, calls.Length, "the colour and four lines");
                Assert.True(calls[0] == 0f && calls[1] == 1f && calls[2] == 0f && calls[3] == 0.5f && calls[4] == 1f, "in (1, 0, 0.5, 1)");
                // The text area is 26 either side of the centre inside the 4-pixel margins, 15 up and down.
                Vector3 tl = new Vector3(224f, 335f, 0f), bl = new Vector3(224f, 305f, 0f);
                Vector3 br = new Vector3(276f, 305f, 0f), tr = new Vector3(276f, 335f, 0f);
                Vector3[] path = { tl, bl, br, tr, tl };
                for (int line = 0; line < 4; ++line)
                {
                    int at = 7 * (line + 1);
                    Assert.Equal(1f, calls[at], "a line");
                    SpriteHarness.Near(path[line], new Vector3(calls[at + 1], calls[at + 2], calls[at + 3]), 1e-3, "line " + line + " from");
                    SpriteHarness.Near(path[line + 1], new Vector3(calls[at + 4], calls[at + 5], calls[at + 6]), 1e-3, "line " + line + " to");
                }
                SpriteHarness.Near(tl, field.textClippingRect.topLeft, 1e-3, "the text is clipped where the field now is");
            }
            finally { scene.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator AMultiLineTextScrollsOneLineAStep()
        {
            ButtonScene scene = Scene();
            try
            {
                UITextField field = Field(scene, "Lines", kWidth, 40f, f => f.multiline = true, null);
                yield return null;
                Transform text = field.textSprite.transform;
                float homeY = 20f;
                Assert.Near(homeY, field.textHome.y, 1e-3, "the text at the top");
                Assert.Near(60.0, field.textSprite.maxWidth, 1e-3, "a left-anchored text wraps at the area's width from its start");
                Assert.Near(kSpan, field.textSprite.LineSpan, 1e-3, "lines 22 pixels apart");
                // Caret feet at 20 - 14 = 6, then -16, then -38: the third is below -20.
                field.Text = "A\nA";
                Assert.Near(homeY, text.localPosition.y, 1e-3, "two lines fit");
                field.Text = "A\nA\nA";
                Assert.Near(homeY + kSpan, text.localPosition.y, 1e-3, "the third line scrolls the text up by one line");
                Assert.Near(-16.0, field.caret.transform.localPosition.y, 1e-3, "the caret on the bottom line");
                field.Text = "A\nA\nA\nA\nA";
                Assert.Near(homeY + 2f * kSpan, text.localPosition.y, 1e-3, "one line a step, however far below");
                // The caret at the start, above the top: one line down.
                field.insertionPoint = 0;
                field.PositionCaret(true);
                Assert.Near(homeY + kSpan, text.localPosition.y, 1e-3, "above the top: down by one line");

                // Up and down move the caret a line.
                field.Text = "AB\nAB";
                field.insertionPoint = 5;
                field.MoveCaretUp();
                Assert.Equal(2, field.insertionPoint, "up: the end of the first line");
                field.MoveCaretDown();
                Assert.Equal(5, field.insertionPoint, "down again");
            }
            finally { scene.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator NotANumberMovesNothing()
        {
            ButtonScene scene = Scene();
            try
            {
                UITextField field = Field(scene, "NaN", kWidth, kHeight, f => { f.margins = new Vector2(float.NaN, float.NaN); f.caretSize = new Vector2(float.NaN, float.NaN); }, null);
                yield return null;
                Transform text = field.textSprite.transform;
                Vector3 start = text.localPosition;
                Assert.True(!float.IsNaN(start.x) && !float.IsNaN(start.y), "the text is placed at a number: " + start);
                field.Text = new string('A', 40);
                field.insertionPoint = 0;
                field.PositionCaret(true);
                field.SetMargins(new Vector2(float.NaN, 2f));
                field.Text = new string('A', 41);
                Assert.True(text.localPosition == start, "no scroll: " + text.localPosition);
            }
            finally { scene.Discard(); }
        }

        // The phone player makes no caret unless asked: the caret operations do nothing, and the
        // text still scrolls.
        [CorvaTest]
        public static IEnumerator NoCaretWithoutShowCaretOnMobile()
        {
            ButtonScene scene = Scene();
            try
            {
                UITextField field = Field(scene, "Bare", kWidth, kHeight, f => f.showCaretOnMobile = false, null);
                yield return null;
                Assert.True(field.caret == null, "no caret");
                field.ShowCaret();
                field.HideCaret();
                field.FocusLost();
                Assert.True(field.transform.childCount == 1, "only the text child: " + field.transform.childCount);
                field.Text = "AAAAAAAAAA";
                Assert.True(field.textSprite.transform.localPosition.x < -kWidth / 2f - 1f, "scrolled left all the same");
            }
            finally { scene.Discard(); }
        }

        // A password field opens the keyboard secure with an empty placeholder and draws masking
        // characters: the test font's '*' (240, 240, 120) inside the field, none of 'A' (230, 40, 40).
        [CorvaTest]
        public static IEnumerator APasswordFieldMasksItsText()
        {
            ButtonScene scene = Scene();
            try
            {
                UITextField field = Field(scene, "Secret", 120f, kHeight, f => { f.password = true; f.margins = new Vector2(4f, 0f); }, null);
                for (int step = 0; step < kFocusSteps; ++step) { FocusStep(field, step); yield return null; }
                Native.RunKeyboardCalls();
                TouchScreenKeyboard keyboard = (TouchScreenKeyboard)Private(scene.scene.manager, "screenKeyboard");
                Assert.True(keyboard != null, "the keyboard is open");
                Assert.Equal(1, Native.KeyboardRequestValues(keyboard)[3], "secure");
                Assert.Equal("", Native.KeyboardRequestPlaceholder(keyboard), "with an empty placeholder");
                Type("AAA");
                yield return 2;
                Assert.Equal("AAA", field.Text, "the field holds the text");
                Assert.Equal("***", field.textSprite.DisplayString, "and shows masks");
                int masks = 0, letters = 0;
                for (int x = (int)kCentre.x - 56; x < (int)kCentre.x + 56; ++x)
                    for (int y = (int)kCentre.y - 15; y < (int)kCentre.y + 15; ++y)
                    {
                        byte[] p = ButtonScene.PixelAt(new Vector2(x, y));
                        if (Math.Abs(p[0] - 240) <= 2 && Math.Abs(p[1] - 240) <= 2 && Math.Abs(p[2] - 120) <= 2)
                            ++masks;
                        if (Math.Abs(p[0] - 230) <= 2 && Math.Abs(p[1] - 40) <= 2 && Math.Abs(p[2] - 40) <= 2)
                            ++letters;
                    }
                Assert.Equal(3 * 36, masks, "three 6 x 6 masks drawn");
                Assert.Equal(0, letters, "no letter drawn");
            }
            finally { scene.Discard(); }
        }
    }
}
