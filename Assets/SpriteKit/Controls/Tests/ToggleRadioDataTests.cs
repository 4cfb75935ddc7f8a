// Scene data and copies of the toggles and radio buttons: arrays shorter than the states, empty
// layer entries and default states outside the states, each logged and handled; copies that take
// the other's state but never its running transition, the toggle's sets copied whole; and the
// plain radio button clicked through SDL.
using System.Collections;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;
using SpriteKitTests;

namespace SpriteKitControlsTests
{
    public static class ToggleRadioDataTests
    {
        static readonly Vector2 kCentre = new Vector2(200f, 150f);

        static ProbeToggle InactiveToggle(ButtonScene scene, string name, Vector2 at)
        {
            GameObject holder = scene.stage.Made(name);
            holder.transform.position = new Vector3(at.x, at.y, 0f);
            holder.SetActive(false);
            ProbeToggle toggle = holder.AddComponent(typeof(ProbeToggle)) as ProbeToggle;
            toggle.InsertState();
            toggle.InsertState();
            toggle.renderCamera = scene.camera;
            return toggle;
        }

        [CorvaTest]
        public static IEnumerator ShortArraysAndDefaultStatesOutsideTheStatesAreLoggedAndHandled()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                CapturedLog.Clear();
                ProbeToggle beyond = InactiveToggle(scene, "Beyond", new Vector2(100f, 100f));
                beyond.defaultState = 5;
                beyond.stateLabels = new string[] { "one" };
                beyond.transitionSets = new StateTransitionSet[] { beyond.transitionSets[0] };
                beyond.layers = new SpriteRoot[] { null };
                beyond.gameObject.SetActive(true);
                ProbeToggle below = InactiveToggle(scene, "Below", new Vector2(300f, 100f));
                below.defaultState = -2;
                below.gameObject.SetActive(true);
                GameObject holder = scene.stage.Made("Short radio");
                holder.SetActive(false);
                ProbeRadio radio = holder.AddComponent(typeof(ProbeRadio)) as ProbeRadio;
                radio.stateAnims = new StateSpriteAnim[] { new StateSpriteAnim(UIControlNames.kSelected) };
                radio.stateLabels = null;
                radio.layers = new SpriteRoot[] { null };
                radio.renderCamera = scene.camera;
                holder.SetActive(true);
                yield return null;
                Assert.Equal(2, beyond.ToggleState, "a default state of 5 over 3 ordinary states wraps to 2");
                Assert.Equal(0, below.ToggleState, "a default state below 0 counts as 0");
                Assert.Equal(1, CapturedLog.CountContaining(UIControlNames.BadDefaultState("Beyond", 5, 4)), "logged, naming the toggle");
                Assert.Equal(1, CapturedLog.CountContaining(UIControlNames.BadDefaultState("Below", -2, 4)), "logged, naming the toggle");
                Assert.Equal(1, CapturedLog.CountContaining("\"Beyond\" has too few entries in its transition sets (1 of 4), state labels (1 of 4)"), "the short arrays reported once at start");
                Assert.Equal(1, CapturedLog.CountContaining(UIControlNames.EmptyLayer("Beyond", 0)), "the empty layer entry logged");
                Assert.Equal(UIControlNames.kKeepLabel, beyond.GetStateLabel(3), "a missing label keeps the text");
                beyond.SetToggleState(3);
                beyond.SetToggleState(1);
                Assert.Equal(1, beyond.ToggleState, "states without a transition set are entered");
                Assert.Equal(1, CapturedLog.CountContaining("\"Short radio\" has too few entries in its state animations (1 of 3), state labels (0 of 3)"), "the radio's short arrays reported");
                Assert.Equal(1, CapturedLog.CountContaining(UIControlNames.EmptyLayer("Short radio", 0)), "and its empty layer entry");
                radio.Value = true;
                radio.ControlEnabled = false;
                radio.ControlEnabled = true;
                Assert.True(radio.Value && radio.RadioState == (int)RadioButtonState.SELECTED, "the padded radio works");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator CopiesTakeTheStateButNotTheRunningTransition()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeToggle source = InactiveToggle(scene, "Source", new Vector2(100f, 100f));
                ProbeToggle copy = InactiveToggle(scene, "Copy", new Vector2(300f, 100f));
                copy.InsertState();
                foreach (StateTransitionSet set in source.transitionSets)
                    RadioScene.Move(set.transitions[0], new Vector3(100f, 130f, 0f), 0.5f);
                source.toggleSound = ButtonScene.Sound(source.gameObject, "Toggle sound");
                ClickTarget target = scene.stage.Made("Target").AddComponent(typeof(ClickTarget)) as ClickTarget;
                source.invokeTarget = target;
                source.invokeMethod = "Clicked";
                source.defaultState = 2;
                source.gameObject.SetActive(true);
                copy.gameObject.SetActive(true);
                yield return null;
                source.SetToggleState(1);
                Assert.True(source.Current != null && source.Current.IsRunning(), "the source's transition runs");
                copy.CopyFrom(source, ControlCopyParts.Status);
                Assert.Equal(1, copy.ToggleState, "Status takes the state");
                Assert.True(!ReferenceEquals(copy.Current, source.Current), "but not the source's transition");
                copy.SetToggleState(2);
                Assert.True(source.Current.IsRunning(), "the copy's change leaves the source's transition running");
                copy.CopyFrom(source, ControlCopyParts.ReleaseFlag | ControlCopyParts.Listeners | UICyclingToggle.kSoundPart);
                Assert.True(copy.defaultState == 2 && copy.invokeTarget == target && copy.invokeMethod == "Clicked" && copy.toggleSound == source.toggleSound,
                            "the default state, the method and the sound");
                Assert.Equal(5, copy.transitionSets.Length, "the copy had five sets");
                copy.CopyFrom(source, ControlCopyParts.TransitionSets);
                Assert.Equal(4, copy.transitionSets.Length, "a toggle's sets are copied whole");
                Assert.True(!ReferenceEquals(copy.transitionSets[1].transitions[0], source.transitionSets[1].transitions[0]) &&
                            copy.transitionSets[1].transitions[0].animParams.Length == 1, "as new transitions with the same animations");

                Transform parent = scene.stage.Made("Radios").transform;
                ProbeRadio a = RadioScene.Radio(scene, "A", parent, new Vector2(100f, 250f), 40f, 30f);
                ProbeRadio b = RadioScene.Radio(scene, "B", scene.stage.Made("Elsewhere").transform, new Vector2(200f, 250f), 40f, 30f);
                foreach (StateTransitionSet set in a.transitionSets)
                    foreach (QuibTransition t in set.transitions)
                        RadioScene.Move(t, new Vector3(100f, 260f, 0f), 0.5f);
                yield return null;
                a.Value = true;
                Assert.True(a.Current != null && a.Current.IsRunning(), "the radio's transition runs");
                b.CopyFrom(a, ControlCopyParts.Status);
                Assert.True(b.Value && !ReferenceEquals(b.Current, a.Current), "the copy takes the value, not the transition");
                b.Value = false;
                Assert.True(a.Current.IsRunning() && a.Value, "and its change leaves the source alone");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator APlainRadioButtonClickedWhenSelectedStaysSelected()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                Transform parent = scene.stage.Made("Plain group").transform;
                ProbePlainRadio a = RadioScene.Plain(scene, "A", parent, kCentre, true);
                ProbePlainRadio b = RadioScene.Plain(scene, "B", parent, new Vector2(300f, 150f));
                a.clickSound = ButtonScene.Sound(a.gameObject, "Click");
                ClickTarget target = scene.stage.Made("Target").AddComponent(typeof(ClickTarget)) as ClickTarget;
                a.invokeTarget = target;
                a.invokeMethod = "Clicked";
                int changes = 0;
                a.AddChangeListener(c => ++changes);
                b.AddChangeListener(c => ++changes);
                yield return null;
                Assert.True(a.Value && !b.Value, "A starts selected");
                ButtonScene.Mouse(ButtonScene.kMouseDown, kCentre, true);
                yield return null;
                ButtonScene.Mouse(ButtonScene.kMouseUp, kCentre, false);
                yield return null;
                yield return null;
                Assert.True(a.Value && !b.Value && changes == 0, "clicking the selected one keeps it and tells no listener");
                Assert.Equal(1, Native.AudioSourceOneShotCount(a.clickSound), "its sound plays");
                Assert.Equal(1, target.calls.Count, "its method runs");
                ButtonScene.Mouse(ButtonScene.kMouseDown, new Vector2(300f, 150f), true);
                yield return null;
                ButtonScene.Mouse(ButtonScene.kMouseUp, new Vector2(300f, 150f), false);
                yield return null;
                Assert.True(!a.Value && b.Value && changes == 2, "clicking the other moves the selection, both told");
                ButtonScene.Mouse(ButtonScene.kMouseMove, new Vector2(2f, 2f), false);
                yield return null;
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
