// The animation record's editing panel in real GUI passes: a behaviour's GUI method draws it through
// a recording field editor and the automatic layout, the field calls are noted on the layout
// event, and the controls the layout placed are read back from the style draws of the repaint.
// Expected sequences are built here from the panel's field tables; buttons are pressed with real
// touches at the rectangles they were drawn at.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Text;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;

namespace SpriteKitTests.DrawEditorTests
{
    enum Wide : long { One = 1 }

    sealed class RecordingEditor : IAnimationParamsEditor
    {
        public readonly StringBuilder log = new StringBuilder();
        public float floatAnswer = float.NaN;
        public string floatFor;
        public bool wideEnum;

        // Noted once a frame, on its layout event.
        void Note(string what)
        {
            if (Event.current == null || Event.current.type == EventType.Layout)
                log.Append(what).Append(';');
        }

        public Enum EnumField(string label, Enum value) { Note("Enum(" + label + ")"); return wideEnum ? (Enum)Wide.One : value; }
        public Color ColorField(string label, Color value) { Note("Color(" + label + ")"); return value; }
        public Vector3 Vector3Field(string label, Vector3 value) { Note("Vector3(" + label + ")"); return value; }
        public float FloatField(string label, float value)
        {
            Note("Float(" + label + ")");
            if (label == floatFor && !float.IsNaN(floatAnswer))
            {
                GUI.changed = true;
                return floatAnswer;
            }
            return value;
        }
        public string TextField(string label, string value) { Note("Text(" + label + ")"); return value; }
        public int IntField(string label, int value) { Note("Int(" + label + ")"); return value; }
    }

    // Runs the panel in its GUI method, in a horizontal group of the caller's for two columns, and
    // keeps what the method raised.
    public class PanelHost : MonoBehaviour
    {
        public Action body;
        public readonly List<string> failures = new List<string>();

        void OnGUI()
        {
            if (body == null)
                return;
            try
            {
                body();
            }
            catch (Exception e)
            {
                failures.Add(Event.current.type + ": " + e.GetType().Name + " " + e.Message);
                throw;
            }
        }
    }

    public static class DrawEditorTests
    {
        static bool Moded(int kind)
        {
            return (kind >= 1 && kind <= 4) || kind == 9 || kind == 11 || kind == 15 || kind == 16 || kind == 17 || kind == 18 || kind == 19 || kind == 20;
        }

        const string Row = "BeginHorizontal;Button(" + AnimationParams.kCopyButton + ");Button(" + AnimationParams.kWriteButton + ");EndHorizontal;";

        // The kind's fields, from the per-kind and per-mode tables.
        static string KindFields(int kind, int mode, bool single)
        {
            bool fromTo = mode == 2, by = mode == 0;
            switch (kind)
            {
                case 1: case 2: case 3: case 18: case 19:
                    return fromTo ? "Color(From);Color(To);" : "Color(Color);";
                case 11: case 20: case 9: case 4: case 17:
                    if (fromTo)
                        return "Vector3(From);" + Row + "Vector3(To);" + Row;
                    return by ? "Vector3(By);" : "Vector3(To);" + Row;
                case 15: case 16:
                    return fromTo ? "Float(From);Float(To);" : "Float(Amount);";
                case 5: case 10: case 12: case 6:
                    return "Vector3(Magnitude);";
                case 7: case 14:
                    return "Vector3(Magnitude);Vector3(Oscillations);";
                case 8: case 13:
                    return "Vector3(Magnitude);Float(Oscillations);";
                case 0:
                    return single ? "Text(Clip);Float(Weight);"
                                  : "Text(Clip);BeginHorizontal;Float(Weight);Space(15);HorizontalSlider(0,1,width 200);EndHorizontal;";
                default:
                    return "";
            }
        }

        static string Expected(int kind, int mode, bool endless, bool single)
        {
            bool moded = Moded(kind);
            StringBuilder e = new StringBuilder("Float(Delay);");
            if (!single) e.Append("Space(0);");
            e.Append("Float(Duration);");
            if (endless)
            {
                e.Append("Toggle(" + AnimationParams.kRepeatDelayToggle + ");");
                if (moded) e.Append("Toggle(" + AnimationParams.kPingPongToggle + ");");
            }
            if (!single) e.Append("EndHorizontal;BeginHorizontal;Space(0);");
            if (moded) e.Append("Enum(Easing);");
            if (!single) e.Append("Space(0);");
            if (moded) e.Append("Enum(Mode);");
            if (endless && moded) e.Append("Toggle(" + AnimationParams.kRestartToggle + ");");
            if (!single) e.Append("EndHorizontal;");
            e.Append(KindFields(kind, mode, single));
            return e.ToString();
        }

        static PanelHost Host(Stage stage)
        {
            GameObject holder = stage.Made("Panel");
            return holder.AddComponent(typeof(PanelHost)) as PanelHost;
        }

        static void Draw(AnimationParams p, QuibAnimation.ANIM_TYPE kind, GameObject subject, IAnimationParamsEditor editor, bool single)
        {
            if (!single)
                GUILayout.BeginHorizontal();
            p.DrawEditor(kind, subject, editor, single);
        }

        static bool IsField(string entry)
        {
            foreach (string field in new[] { "Float(", "Enum(", "Color(", "Vector3(", "Text(", "Int(" })
                if (entry.StartsWith(field))
                    return true;
            return false;
        }

        // What the expected sequence shows on a repaint: toggles and buttons by their text, the
        // slider by its fixed 200 wide track.
        static string Shown(string expected)
        {
            var shown = new List<string>();
            foreach (string entry in expected.Split(';'))
            {
                if (entry.StartsWith("Toggle(") || entry.StartsWith("Button("))
                    shown.Add(entry.Substring(entry.IndexOf('(') + 1, entry.Length - entry.IndexOf('(') - 2));
                else if (entry.StartsWith("HorizontalSlider("))
                    shown.Add("slider");
            }
            return string.Join("|", shown.ToArray());
        }

        static string Fields(string expected)
        {
            var fields = new StringBuilder();
            foreach (string entry in expected.Split(';'))
                if (IsField(entry))
                    fields.Append(entry).Append(';');
            return fields.ToString();
        }

        static readonly string[] s_Texts = { AnimationParams.kCopyButton, AnimationParams.kWriteButton, AnimationParams.kRepeatDelayToggle,
                                             AnimationParams.kPingPongToggle, AnimationParams.kRestartToggle };

        // The controls a repaint drew, as Shown lists them.
        static string Drawn(string draws)
        {
            var drawn = new List<string>();
            foreach (string line in draws.Split('\n'))
            {
                string[] parts = line.Split('|');
                if (parts.Length < 3)
                    continue;
                if (Array.IndexOf(s_Texts, parts[1]) >= 0)
                    drawn.Add(parts[1]);
                else if (parts[1].Length == 0 && parts[0].Split(',')[2] == "200")
                    drawn.Add("slider");
            }
            return string.Join("|", drawn.ToArray());
        }

        // The rectangle the repaint drew the index-th control of this text at.
        static Rect Where(string draws, string text, int index)
        {
            foreach (string line in draws.Split('\n'))
            {
                string[] parts = line.Split('|');
                if (parts.Length < 3 || parts[1] != text || index-- != 0)
                    continue;
                string[] n = parts[0].Split(',');
                return new Rect(float.Parse(n[0]), float.Parse(n[1]), float.Parse(n[2]), float.Parse(n[3]));
            }
            throw new InvalidOperationException("no draw of " + text + " in " + draws);
        }

        // A touch in the host's 320 x 480 touch view at GUI point (x, y), and the shell's close of
        // its frame.
        static void Touch(int finger, int phase, Vector2 at)
        {
            Native.TouchEvent(finger, phase, at.x * 320f / Screen.width, at.y * 480f / Screen.height, 1);
            Native.EndTouchFrame();
        }

        static Vector2 Centre(Rect area) { return new Vector2(area.x + area.width / 2, area.y + area.height / 2); }

        [CorvaTest]
        public static IEnumerator EveryKindModeAndLayoutDrawsItsTables()
        {
            Stage stage = new Stage();
            try
            {
                GameObject subject = stage.Made("Edited");
                subject.AddComponent(typeof(ScreenAnchor));
                PanelHost host = Host(stage);
                int[] kinds = new int[23];
                for (int k = 0; k < 21; ++k) kinds[k] = k;
                kinds[21] = 21;
                kinds[22] = -4;
                foreach (int kind in kinds)
                    for (int mode = 0; mode <= 2; ++mode)
                        foreach (bool endless in new bool[] { false, true })
                            foreach (bool single in new bool[] { false, true })
                            {
                                AnimationParams p = new AnimationParams(new QuibTransition("t"));
                                p.mode = (QuibAnimation.ANIM_MODE)mode;
                                p.duration = endless ? -0.5f : 0f;
                                p.easing = QuibAnimation.EASING_TYPE.BACK_IN_OUT;
                                RecordingEditor editor = new RecordingEditor();
                                host.body = () => Draw(p, (QuibAnimation.ANIM_TYPE)kind, subject, editor, single);
                                Native.BeginStyleDrawCapture();
                                yield return 1;
                                string draws = Native.TakeStyleDraws();
                                host.body = null;
                                string what = "kind " + kind + ", mode " + mode + (endless ? ", endless" : "") + (single ? ", one column" : ", two columns");
                                string expected = Expected(kind, mode, endless, single);
                                Assert.Equal("", string.Join("; ", host.failures.ToArray()), what + ": the layout calls balance and repeat");
                                Assert.Equal(Fields(expected), editor.log.ToString(), what);
                                Assert.Equal(Shown(expected), Drawn(draws), what + ": the controls the layout placed");
                                Assert.False(p.owner.modified, "drawing alone edits nothing");
                            }
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator TheWeightIsClampedAndChangesMarkTheOwner()
        {
            Stage stage = new Stage();
            try
            {
                PanelHost host = Host(stage);
                AnimationParams p = new AnimationParams(new QuibTransition("clip"));
                RecordingEditor editor = new RecordingEditor();
                editor.floatFor = AnimationParams.kWeightLabel;
                editor.floatAnswer = 1.7f;
                bool changedAfter = false;
                host.body = () =>
                {
                    GUI.changed = false;
                    Draw(p, QuibAnimation.ANIM_TYPE.CLIP_PLAYBACK, null, editor, true);
                    changedAfter = GUI.changed;
                };
                yield return 1;
                Assert.Equal(1f, p.amount, "1.7 is stored as 1");
                Assert.True(p.owner.modified, "an edited field marks the owner");
                Assert.True(changedAfter, "and the panel reports the change");
                editor.floatAnswer = -3f;
                host.body = () => Draw(p, QuibAnimation.ANIM_TYPE.CLIP_PLAYBACK, null, editor, false);
                yield return 1;
                Assert.Equal(0f, p.amount, "below 0 is stored as 0");

                AnimationParams untouched = new AnimationParams(new QuibTransition("same"));
                host.body = () =>
                {
                    GUI.changed = true;
                    Draw(untouched, QuibAnimation.ANIM_TYPE.LOCAL_SCALE, null, new RecordingEditor(), true);
                    changedAfter = GUI.changed;
                };
                yield return 1;
                Assert.True(changedAfter, "GUI.changed true on entry is true on return");
                Assert.False(untouched.owner.modified, "an earlier change is not this record's");
                Assert.Equal("", string.Join("; ", host.failures.ToArray()));
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator CopyButtonsMarkTheOwnerAndWriteButtonsDoNot()
        {
            Native.ClearTouches();
            Stage stage = new Stage();
            try
            {
                PanelHost host = Host(stage);
                GameObject subject = stage.Made("Buttons");
                subject.transform.localScale = new Vector3(2f, 3f, 4f);
                AnimationParams p = new AnimationParams(new QuibTransition("scale"));
                p.vector = new Vector3(2f, 3f, 4f);
                bool changed = false;
                host.body = () =>
                {
                    Draw(p, QuibAnimation.ANIM_TYPE.LOCAL_SCALE, subject, new RecordingEditor(), true);
                    changed |= GUI.changed;
                };
                Native.BeginStyleDrawCapture();
                yield return 1;
                string draws = Native.TakeStyleDraws();
                Vector2 at1 = Centre(Where(draws, AnimationParams.kCopyButton, 0));
                Touch(1, 0, at1);
                yield return 1;
                Touch(1, 3, at1);
                yield return 1;
                Assert.True(p.owner.modified, "a copy marks the owner even for an equal value: " + draws + " screen " + Screen.width + "x" + Screen.height);
                SpriteHarness.Near(new Vector3(2f, 3f, 4f), p.vector, "the subject's value");

                // From-to: a copy row under each value.
                subject.transform.localPosition = new Vector3(5f, 6f, 7f);
                AnimationParams position = new AnimationParams(new QuibTransition("move"));
                position.mode = QuibAnimation.ANIM_MODE.FROM_TO;
                host.body = () => Draw(position, QuibAnimation.ANIM_TYPE.LOCAL_POSITION, subject, new RecordingEditor(), false);
                Native.BeginStyleDrawCapture();
                yield return 1;
                draws = Native.TakeStyleDraws();
                Vector2 at2 = Centre(Where(draws, AnimationParams.kCopyButton, 0));
                Touch(2, 0, at2);
                yield return 1;
                Touch(2, 3, at2);
                yield return 1;
                SpriteHarness.Near(new Vector3(5f, 6f, 7f), position.vector, "copied into the first value");
                SpriteHarness.Near(Vector3.zero, position.vector2, "the second row's button was not pressed");
                Vector2 at3 = Centre(Where(draws, AnimationParams.kCopyButton, 1));
                Touch(3, 0, at3);
                yield return 1;
                Touch(3, 3, at3);
                yield return 1;
                SpriteHarness.Near(new Vector3(5f, 6f, 7f), position.vector2, "and into the second");

                AnimationParams rotation = new AnimationParams(new QuibTransition("turn"));
                rotation.vector = new Vector3(0f, 90f, 0f);
                changed = false;
                host.body = () =>
                {
                    GUI.changed = false;
                    Draw(rotation, QuibAnimation.ANIM_TYPE.LOCAL_EULER, subject, new RecordingEditor(), true);
                    changed |= GUI.changed;
                };
                Native.BeginStyleDrawCapture();
                yield return 1;
                draws = Native.TakeStyleDraws();
                Vector2 at4 = Centre(Where(draws, AnimationParams.kWriteButton, 0));
                Touch(4, 0, at4);
                yield return 1;
                Touch(4, 3, at4);
                yield return 1;
                Assert.False(rotation.owner.modified, "a write alone does not mark the owner");
                Assert.False(changed, "nor report a change");
                Assert.Near(90.0, subject.transform.localEulerAngles.y, 1e-3, "the subject takes the value");

                ScreenAnchor anchor = subject.AddComponent(typeof(ScreenAnchor)) as ScreenAnchor;
                AnimationParams screen = new AnimationParams(new QuibTransition("screen"));
                screen.vector = new Vector3(0.25f, 0.75f, 3f);
                host.body = () => Draw(screen, QuibAnimation.ANIM_TYPE.SCREEN_POSITION, subject, new RecordingEditor(), true);
                Native.BeginStyleDrawCapture();
                yield return 1;
                draws = Native.TakeStyleDraws();
                Vector2 at5 = Centre(Where(draws, AnimationParams.kWriteButton, 0));
                Touch(5, 0, at5);
                yield return 1;
                Touch(5, 3, at5);
                yield return 1;
                SpriteHarness.Near(new Vector3(0.25f, 0.75f, 3f), anchor.screenPosition, "the anchor takes the screen position");
                Assert.Equal("", string.Join("; ", host.failures.ToArray()));
            }
            finally
            {
                Native.ClearTouches();
                stage.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator AMissingAnchorAndAWrongEnumeration()
        {
            Stage stage = new Stage();
            try
            {
                PanelHost host = Host(stage);
                GameObject bare = stage.Made("No anchor");
                AnimationParams p = new AnimationParams(new QuibTransition("screen"));
                RecordingEditor editor = new RecordingEditor();
                host.body = () => Draw(p, QuibAnimation.ANIM_TYPE.SCREEN_POSITION, bare, editor, true);
                yield return 1;
                CapturedLog.Clear();
                editor.log.Length = 0;
                yield return 1;
                host.body = null;
                // The layout event and the repaint each draw the panel.
                Assert.Equal(2, CapturedLog.CountContaining("\"No anchor\""), "one error naming the subject a pass");
                Assert.False(editor.log.ToString().Contains("Vector3"), "and no kind fields");

                RecordingEditor wrong = new RecordingEditor();
                wrong.wideEnum = true;
                host.body = () => Draw(p, QuibAnimation.ANIM_TYPE.LOCAL_POSITION, bare, wrong, true);
                yield return 1;
                host.body = null;
                Assert.True(host.failures.Count > 0 && host.failures[0].Contains("InvalidCastException"),
                            "an enumeration that is not over 32-bit integers is a type error: " + string.Join("; ", host.failures.ToArray()));
            }
            finally { stage.Discard(); }
        }
    }
}
