// The animation record's editing panel, drawn through a recording field editor; the interim
// automatic-layout controls record what the panel asked of them, and the two logs are merged in
// call order. Expected sequences are built here from the panel's field tables.
using System;
using System.Collections.Generic;
using System.Reflection;
using System.Text;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;

namespace SpriteKitTests.DrawEditorTests
{
    enum Wide : long { One = 1 }

    sealed class RecordingEditor : IAnimationParamsEditor
    {
        static readonly FieldInfo s_Calls = typeof(GUILayout).GetField("calls", BindingFlags.NonPublic | BindingFlags.Static);
        public readonly StringBuilder log = new StringBuilder();
        int seen;
        public float floatAnswer = float.NaN;
        public string floatFor;
        public bool wideEnum;

        public RecordingEditor()
        {
            s_Calls.SetValue(null, "");
        }

        public void Flush()
        {
            string calls = (string)s_Calls.GetValue(null);
            log.Append(calls.Substring(seen));
            seen = calls.Length;
        }

        void Note(string what) { Flush(); log.Append(what).Append(';'); }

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

    public static class DrawEditorTests
    {
        static readonly FieldInfo s_Pressed = typeof(GUILayout).GetField("pressedButton", BindingFlags.NonPublic | BindingFlags.Static);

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

        [CorvaTest]
        public static void EveryKindModeAndLayoutDrawsItsTables()
        {
            Stage stage = new Stage();
            try
            {
                GameObject subject = stage.Made("Edited");
                subject.AddComponent(typeof(ScreenAnchor));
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
                                p.DrawEditor((QuibAnimation.ANIM_TYPE)kind, subject, editor, single);
                                editor.Flush();
                                Assert.Equal(Expected(kind, mode, endless, single), editor.log.ToString(),
                                             "kind " + kind + ", mode " + mode + (endless ? ", endless" : "") + (single ? ", one column" : ", two columns"));
                                Assert.False(p.owner.modified, "drawing alone edits nothing");
                            }
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void TheWeightIsClampedAndChangesMarkTheOwner()
        {
            AnimationParams p = new AnimationParams(new QuibTransition("clip"));
            RecordingEditor editor = new RecordingEditor();
            editor.floatFor = AnimationParams.kWeightLabel;
            editor.floatAnswer = 1.7f;
            GUI.changed = false;
            p.DrawEditor(QuibAnimation.ANIM_TYPE.CLIP_PLAYBACK, null, editor, true);
            Assert.Equal(1f, p.amount, "1.7 is stored as 1");
            Assert.True(p.owner.modified, "an edited field marks the owner");
            Assert.True(GUI.changed, "and the panel reports the change");
            editor.floatAnswer = -3f;
            p.DrawEditor(QuibAnimation.ANIM_TYPE.CLIP_PLAYBACK, null, editor, false);
            Assert.Equal(0f, p.amount, "below 0 is stored as 0");

            AnimationParams untouched = new AnimationParams(new QuibTransition("same"));
            GUI.changed = true;
            untouched.DrawEditor(QuibAnimation.ANIM_TYPE.LOCAL_SCALE, null, new RecordingEditor(), true);
            Assert.True(GUI.changed, "GUI.changed true on entry is true on return");
            Assert.False(untouched.owner.modified, "an earlier change is not this record's");
            GUI.changed = false;
        }

        [CorvaTest]
        public static void CopyButtonsMarkTheOwnerAndWriteButtonsDoNot()
        {
            Stage stage = new Stage();
            try
            {
                GameObject subject = stage.Made("Buttons");
                subject.transform.localScale = new Vector3(2f, 3f, 4f);
                AnimationParams p = new AnimationParams(new QuibTransition("scale"));
                p.vector = new Vector3(2f, 3f, 4f);
                try
                {
                    s_Pressed.SetValue(null, AnimationParams.kCopyButton);
                    GUI.changed = false;
                    p.DrawEditor(QuibAnimation.ANIM_TYPE.LOCAL_SCALE, subject, new RecordingEditor(), true);
                    Assert.True(p.owner.modified, "a copy marks the owner even for an equal value");
                    SpriteHarness.Near(new Vector3(2f, 3f, 4f), p.vector, "the subject's value");

                    subject.transform.localPosition = new Vector3(5f, 6f, 7f);
                    AnimationParams position = new AnimationParams(new QuibTransition("move"));
                    position.mode = QuibAnimation.ANIM_MODE.FROM_TO;
                    position.DrawEditor(QuibAnimation.ANIM_TYPE.LOCAL_POSITION, subject, new RecordingEditor(), false);
                    SpriteHarness.Near(new Vector3(5f, 6f, 7f), position.vector, "copied into the first value");
                    SpriteHarness.Near(new Vector3(5f, 6f, 7f), position.vector2, "and into the second");

                    s_Pressed.SetValue(null, AnimationParams.kWriteButton);
                    AnimationParams rotation = new AnimationParams(new QuibTransition("turn"));
                    rotation.vector = new Vector3(0f, 90f, 0f);
                    GUI.changed = false;
                    rotation.DrawEditor(QuibAnimation.ANIM_TYPE.LOCAL_EULER, subject, new RecordingEditor(), true);
                    Assert.False(rotation.owner.modified, "a write alone does not mark the owner");
                    Assert.False(GUI.changed, "nor report a change");
                    Assert.Near(90.0, subject.transform.localEulerAngles.y, 1e-3, "the subject takes the value");

                    ScreenAnchor anchor = subject.AddComponent(typeof(ScreenAnchor)) as ScreenAnchor;
                    AnimationParams screen = new AnimationParams(new QuibTransition("screen"));
                    screen.vector = new Vector3(0.25f, 0.75f, 3f);
                    screen.DrawEditor(QuibAnimation.ANIM_TYPE.SCREEN_POSITION, subject, new RecordingEditor(), true);
                    SpriteHarness.Near(new Vector3(0.25f, 0.75f, 3f), anchor.screenPosition, "the anchor takes the screen position");
                    p.DrawEditor(QuibAnimation.ANIM_TYPE.LOCAL_POSITION, null, new RecordingEditor(), true);
                }
                finally { s_Pressed.SetValue(null, null); GUI.changed = false; }
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void AMissingAnchorAndAWrongEnumeration()
        {
            Stage stage = new Stage();
            try
            {
                GameObject bare = stage.Made("No anchor");
                AnimationParams p = new AnimationParams(new QuibTransition("screen"));
                RecordingEditor editor = new RecordingEditor();
                CapturedLog.Clear();
                p.DrawEditor(QuibAnimation.ANIM_TYPE.SCREEN_POSITION, bare, editor, true);
                editor.Flush();
                Assert.Equal(1, CapturedLog.CountContaining("\"No anchor\""), "one error naming the subject");
                Assert.False(editor.log.ToString().Contains("Vector3"), "and no kind fields");

                RecordingEditor wrong = new RecordingEditor();
                wrong.wideEnum = true;
                bool threw = false;
                try { p.DrawEditor(QuibAnimation.ANIM_TYPE.LOCAL_POSITION, bare, wrong, true); }
                catch (InvalidCastException) { threw = true; }
                Assert.True(threw, "an enumeration that is not over 32-bit integers is a type error");
            }
            finally { stage.Discard(); GUI.changed = false; }
        }
    }
}
