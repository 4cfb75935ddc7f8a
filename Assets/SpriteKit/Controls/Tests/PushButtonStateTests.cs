// The push button's state tables without pictures: labels kept, set and cleared; the transition
// entered chosen by the state left; enabling and disabling; the tables' index errors; and bad
// scene data: short arrays reported once and acting as empty, an empty layer entry, a delay that
// is NaN or negative, a method the target lacks.
using System;
using System.Collections;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;
using SpriteKitControlsTests.Drawn;
using SpriteKitTests;

namespace SpriteKitControlsTests
{
    public static class PushButtonStateTests
    {
        static readonly Vector2 kCentre = new Vector2(200f, 150f);
        // The script log's error and warning modes.
        const int kErrorModes = 0x100 | 0x200;

        static ButtonScene WithFont()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            scene.scene.manager.fallbackFontDefinition = TextFixture.FontAsset(scene.stage);
            scene.scene.manager.fallbackFontMaterial = TextFixture.AtlasMaterial(scene.stage);
            return scene;
        }

        [CorvaTest]
        public static IEnumerator LabelsKeepSetOrClearTheText()
        {
            ButtonScene scene = WithFont();
            try
            {
                UIPushButton fresh = scene.Button("Fresh", kCentre, 60f, 30f);
                UIPushButton bare = scene.Button("Bare", kCentre + new Vector2(0f, 80f), 60f, 30f);
                yield return null;
                Assert.Equal(PushButtonState.NORMAL, (PushButtonState)fresh.ControlState, "a new button is normal");
                for (int s = 0; s < 4; ++s)
                    Assert.Equal(UIControlNames.kKeepLabel, fresh.GetStateLabel(s), "label " + s + " keeps the text");
                fresh.Text = "AB";
                for (int s = 1; s < 4; ++s)
                {
                    fresh.SetControlState(s);
                    Assert.Equal("AB", fresh.Text, "entering state " + s + " keeps the text");
                }
                fresh.SetControlState(0);
                fresh.SetStateLabel(1, "BA");
                Assert.Equal("AB", fresh.Text, "a label of another state waits for its state");
                fresh.SetControlState(1);
                Assert.Equal("BA", fresh.Text, "entering the state takes its label");
                fresh.SetStateLabel(1, "aa");
                Assert.Equal("aa", fresh.Text, "a label of the current state is applied at once");
                fresh.SetStateLabel(2, "");
                fresh.SetControlState(2);
                Assert.Equal("", fresh.Text, "an empty label clears the text");
                fresh.SetStateLabel(3, null);
                fresh.SetControlState(3);
                Assert.Equal("", fresh.Text, "a label of none keeps the text");
                bare.SetStateLabel(2, "");
                bare.SetControlState(2);
                Assert.True(bare.textSprite == null, "an empty label makes no text where there is none");
            }
            finally
            {
                scene.Discard();
            }
        }

        // Every transition of the probe gets one short move to where it stands, so that each one
        // entered becomes the current one; one entry is left without animations.
        static void GiveAnimations(ProbeButton button)
        {
            for (int s = 0; s < 4; ++s)
                foreach (QuibTransition t in button.transitionSets[s].transitions)
                {
                    AnimationParams stay = t.AddElement(QuibAnimation.ANIM_TYPE.LOCAL_POSITION);
                    stay.vector = button.transform.localPosition;
                    stay.duration = 0.05f;
                }
            button.transitionSets[1].transitions[1] = new QuibTransition(UIControlNames.kFromActive);
        }

        [CorvaTest]
        public static IEnumerator TheTransitionEnteredIsChosenByTheStateLeft()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeButton button = scene.Button<ProbeButton>("Probe", kCentre, 60f, 30f);
                GiveAnimations(button);
                yield return null;
                StateTransitionSet[] sets = button.transitionSets;
                // (from, to, entry of the entered state's set), in the order they are stepped.
                int[,] steps = { { 0, 1, 0 }, { 1, 2, 1 }, { 2, 0, 1 }, { 0, 3, 0 }, { 3, 0, 2 }, { 0, 2, 0 }, { 2, 3, 2 }, { 3, 1, 0 }, { 1, 0, 0 }, { 0, 3, 0 }, { 3, 2, 0 } };
                for (int i = 0; i < steps.GetLength(0); ++i)
                {
                    Assert.Equal(steps[i, 0], button.ControlState, "step " + i + " starts from its state");
                    button.SetControlState(steps[i, 1]);
                    Assert.True(ReferenceEquals(sets[steps[i, 1]].transitions[steps[i, 2]], button.Current),
                                "from " + steps[i, 0] + " into " + steps[i, 1] + ": entry " + steps[i, 2]);
                }
                button.SetControlState(1);
                button.SetControlState(2);
                button.SetControlState(1);
                Assert.True(button.Current == null, "an entry without animations leaves no current transition");
                // Enabled again, the state is set anew as if from no state: entry 0, ended at once.
                button.SetControlState(0);
                button.enabled = false;
                button.enabled = true;
                Assert.True(ReferenceEquals(sets[0].transitions[0], button.Current), "from no state: entry 0");
                Assert.False(button.Current.IsRunning(), "without playing it");
                button.SetControlState(0);
                Assert.True(ReferenceEquals(sets[0].transitions[0], button.Current), "the same state again changes nothing");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator EnablingComesBackNormalAndDisablingIsDisabled()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                UIPushButton button = scene.Button("Switched", kCentre, 60f, 30f);
                yield return null;
                button.SetControlState((int)PushButtonState.OVER);
                button.ControlEnabled = true;
                Assert.Equal(PushButtonState.OVER, (PushButtonState)button.ControlState, "enabling an enabled button changes nothing");
                button.ControlEnabled = false;
                Assert.Equal(PushButtonState.DISABLED, (PushButtonState)button.ControlState, "disabled");
                Assert.False(button.ControlEnabled, "and not enabled");
                button.ControlEnabled = true;
                Assert.Equal(PushButtonState.NORMAL, (PushButtonState)button.ControlState, "enabled: normal, not the state it had");
                button.SetControlState((int)PushButtonState.DISABLED);
                Assert.False(button.ControlEnabled, "entering the disabled state disables the button");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator TheStateTablesRaiseTheirIndexErrors()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                UIPushButton button = scene.Button("Indexed", kCentre, 60f, 30f);
                yield return null;
                Assert.Equal("Normal,Over,Active,Disabled", string.Join(",", button.GetStateNames()), "the state names in order");
                StateInfo active = button.GetStateInfo(2);
                Assert.True(active.stateAnim == button.stateAnims[2] && active.transitions == button.transitionSets[2], "state 2's animation and set");
                Assert.Equal(UIControlNames.kKeepLabel, active.label, "and its label");
                Assert.True(active.editorData == null, "the leading field is left empty");
                foreach (int bad in new[] { -1, 4, 99 })
                {
                    Assert.Throws<IndexOutOfRangeException>(() => button.GetStateLabel(bad), "GetStateLabel " + bad);
                    Assert.Throws<IndexOutOfRangeException>(() => button.SetStateLabel(bad, "x"), "SetStateLabel " + bad);
                    Assert.Throws<IndexOutOfRangeException>(() => button.GetStateInfo(bad), "GetStateInfo " + bad);
                }
                Assert.Equal(4, button.stateLabels.Length, "nothing stored");
                foreach (string label in button.stateLabels)
                    Assert.Equal(UIControlNames.kKeepLabel, label, "no label changed");
                Assert.True(button.GetTransitions(4) == null, "no transitions beyond the states");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator ShortArraysAreReportedOnceAndActAsEmpty()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                CapturedLog.Clear();
                UIPushButton button = scene.Button("Short", kCentre, 60f, 30f);
                GameObject holder = button.gameObject;
                // Scene data as it may come: arrays cut short before the button wakes.
                holder.SetActive(false);
                UIPushButton cut = holder.AddComponent(typeof(UIPushButton)) as UIPushButton;
                cut.stateAnims = new StateSpriteAnim[] { ButtonScene.Anim(UIControlNames.kNormal, scene.cells[0]) };
                cut.transitionSets = new StateTransitionSet[] { null, new StateTransitionSet() };
                cut.stateLabels = new string[] { UIControlNames.kKeepLabel, null };
                PlainStateSprite layer = scene.Layer("Layer", kCentre + new Vector2(0f, 60f), 10f, new[] { UIControlNames.kActive }, new[] { 4 });
                cut.layers = new SpriteRoot[] { null, layer };
                cut.invokeOn = 42;
                CorvaEngine.Object.DestroyImmediate(button);
                holder.SetActive(true);
                cut.Setup(60f, 30f, scene.material);
                yield return null;
                yield return null;
                Assert.Equal(1, CapturedLog.CountContaining("\"Short\" has too few entries in its state animations (1 of 4), transition sets (2 of 4), state labels (2 of 4)"),
                             "one error naming the button and its short arrays");
                Assert.Equal(1, CapturedLog.CountContaining(UIControlNames.EmptyLayer("Short", 0)), "the empty layer entry named once");
                for (int s = 3; s >= 0; --s)
                    cut.SetControlState(s);
                Assert.Equal(PushButtonState.NORMAL, (PushButtonState)cut.ControlState, "every state entered without an error");
                cut.SetControlState(2);
                Assert.False(layer.IsHidden(), "the layer follows the states it has");
                cut.SetControlState(1);
                Assert.True(layer.IsHidden(), "and is hidden in the others");
                Assert.Equal(UIControlNames.kKeepLabel, cut.GetStateLabel(3), "a missing label keeps the text");
                POINTER_INFO p = default(POINTER_INFO);
                p.pointerEvent = PointerEvent.Click;
                int changes = 0;
                cut.AddChangeListener(c => ++changes);
                cut.ReceivePointer(p);
                Assert.Equal(0, changes, "an invoking event outside the events never counts");
                Assert.Equal(1, CapturedLog.CountContaining("too few entries"), "reported only once");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator ADelayThatIsNotAPositiveNumberCallsAtTheNextUpdate()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                ClickTarget target = scene.stage.Made("Target").AddComponent(typeof(ClickTarget)) as ClickTarget;
                UIPushButton nan = scene.Button("NaN", kCentre, 20f, 20f);
                UIPushButton negative = scene.Button("Negative", kCentre + new Vector2(40f, 0f), 20f, 20f);
                UIPushButton missing = scene.Button("Missing", kCentre + new Vector2(80f, 0f), 20f, 20f);
                nan.invokeDelay = float.NaN;
                negative.invokeDelay = -5f;
                foreach (UIPushButton b in new[] { nan, negative, missing })
                {
                    b.invokeTarget = target;
                    b.invokeMethod = "Clicked";
                }
                missing.invokeMethod = "NoSuchMethod";
                yield return null;
                POINTER_INFO p = default(POINTER_INFO);
                p.pointerEvent = PointerEvent.Click;
                CapturedLog.Clear();
                nan.ReceivePointer(p);
                negative.ReceivePointer(p);
                missing.ReceivePointer(p);
                Assert.Equal(0, target.calls.Count, "scheduled, not called");
                yield return null;
                Assert.Equal(2, target.calls.Count, "both called at the next update");
                // This engine calls a missing method by name silently; the button adds nothing.
                Assert.Equal(0, CapturedLog.EntriesWithMode(kErrorModes).Count, "no error: " + string.Join(" | ", CapturedLog.Entries().ToArray()));
                yield return null;
                Assert.Equal(2, target.calls.Count, "and nothing else happens");
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
