// The plain controls: the plain push button through the shell's mouse (its own box, no sprite),
// its enabled writes and re-enabling without transitions, its held press with the ended-press
// fault mended; the plain base's default box and its union with the text, fitted twice; and the
// plain cycling toggle's cycle, its disabled look and its refused states.
using System;
using System.Collections;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;
using SpriteKitTests;

namespace SpriteKitControlsTests
{
    // A plain button whose current transition a test can see.
    public class ProbePlainButton : UIPlainPushButton
    {
        public QuibTransition Current { get { return currentTransition; } }
        public bool Pending { get { return endNotifyPending; } }
    }

    public static class PlainControlTests
    {
        static readonly Vector2 kCentre = new Vector2(200f, 150f);

        static ButtonScene WithFont(PointerInputMode mode)
        {
            ButtonScene scene = new ButtonScene(mode);
            scene.scene.manager.fallbackFontDefinition = TextFixture.FontAsset(scene.stage);
            scene.scene.manager.fallbackFontMaterial = TextFixture.AtlasMaterial(scene.stage);
            return scene;
        }

        // A plain control on an object with its own 40 x 40 box, so that the pointer hits it.
        static T Boxed<T>(ButtonScene scene, string name) where T : PlainControlBase
        {
            GameObject holder = scene.stage.Made(name);
            holder.transform.position = new Vector3(kCentre.x, kCentre.y, 0f);
            BoxCollider box = holder.AddComponent(typeof(BoxCollider)) as BoxCollider;
            box.size = new Vector3(40f, 40f, 1f);
            return holder.AddComponent(typeof(T)) as T;
        }

        static void Move(QuibTransition t, Vector3 to, float duration)
        {
            AnimationParams move = t.AddElement(QuibAnimation.ANIM_TYPE.LOCAL_POSITION);
            move.vector = to;
            move.duration = duration;
            move.easing = QuibAnimation.EASING_TYPE.LINEAR;
        }

        [CorvaTest]
        public static IEnumerator APlainButtonGoesOverForAMouseAndNormalForAFinger()
        {
            foreach (PointerInputMode mode in new[] { PointerInputMode.MouseOnly, PointerInputMode.TouchWithEditorSlot })
            {
                ButtonScene scene = new ButtonScene(mode);
                try
                {
                    UIPlainPushButton button = Boxed<UIPlainPushButton>(scene, "Plain " + mode);
                    ClickTarget target = scene.stage.Made("Target").AddComponent(typeof(ClickTarget)) as ClickTarget;
                    button.invokeTarget = target;
                    button.invokeMethod = "Clicked";
                    int changes = 0;
                    button.AddChangeListener(c => ++changes);
                    yield return null;
                    ButtonScene.Mouse(ButtonScene.kMouseDown, kCentre, true);
                    yield return null;
                    Assert.Equal(PlainButtonState.ACTIVE, (PlainButtonState)button.ControlState, mode + ": pressed");
                    Assert.Equal(0, changes, mode + ": a press alone is no click");
                    ButtonScene.Mouse(ButtonScene.kMouseUp, kCentre, false);
                    yield return null;
                    PlainButtonState after = mode == PointerInputMode.MouseOnly ? PlainButtonState.OVER : PlainButtonState.NORMAL;
                    Assert.Equal(after, (PlainButtonState)button.ControlState, mode + ": released on it");
                    Assert.Equal(1, changes, mode + ": one change call");
                    yield return null;
                    Assert.Equal(1, target.calls.Count, mode + ": one call of the method");
                    ButtonScene.Mouse(ButtonScene.kMouseMove, new Vector2(2f, 2f), false);
                    yield return null;
                }
                finally
                {
                    scene.Discard();
                }
            }
        }

        [CorvaTest]
        public static IEnumerator EveryEnabledWriteSetsTheStateAndReEnablingPlaysNoTransition()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                ProbePlainButton button = Boxed<ProbePlainButton>(scene, "Written");
                foreach (StateTransitionSet set in button.transitionSets)
                    foreach (QuibTransition t in set.transitions)
                        Move(t, new Vector3(kCentre.x, kCentre.y + 10f, 0f), 0.2f);
                yield return null;
                button.SetControlState((int)PlainButtonState.OVER);
                button.ControlEnabled = true;
                Assert.Equal(PlainButtonState.NORMAL, (PlainButtonState)button.ControlState, "an enabled write on an enabled button: normal");
                button.ControlEnabled = false;
                Assert.Equal(PlainButtonState.DISABLED, (PlainButtonState)button.ControlState, "disabled");
                button.ControlEnabled = false;
                Assert.Equal(PlainButtonState.DISABLED, (PlainButtonState)button.ControlState, "still disabled");
                button.ControlEnabled = true;
                yield return null;
                yield return null;
                Vector3 before = button.transform.position;
                button.enabled = false;
                Assert.True(button.Current == null, "disabled: no current transition");
                button.enabled = true;
                Assert.Equal(PlainButtonState.NORMAL, (PlainButtonState)button.ControlState, "re-enabled: normal");
                Assert.True(button.Current == null, "with no transition started");
                yield return null;
                SpriteHarness.Near(before, button.transform.position, 1e-3, "nothing moved it");
                Assert.Throws<IndexOutOfRangeException>(() => button.GetStateLabel(4), "GetStateLabel 4");
                Assert.Throws<IndexOutOfRangeException>(() => button.SetStateLabel(-1, "x"), "SetStateLabel -1");
                StateInfo info = button.GetStateInfo(1);
                Assert.True(info.stateAnim == null && info.transitions == button.transitionSets[1], "a plain state has no animation");
                Assert.Equal("Normal,Over,Active,Disabled", string.Join(",", button.GetStateNames()), "the state names");
            }
            finally
            {
                scene.Discard();
            }
        }

        // The press transition has ended before the release: the release is entered at once, not
        // queued on a transition that will never end again.
        [CorvaTest]
        public static IEnumerator AHeldPressWaitsOnlyWhileItsTransitionRuns()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.TouchWithEditorSlot);
            try
            {
                ProbePlainButton button = Boxed<ProbePlainButton>(scene, "Held");
                button.holdActiveUntilTransitionEnds = true;
                Move(button.transitionSets[2].transitions[0], new Vector3(kCentre.x, kCentre.y - 5f, 0f), 0.1f);
                yield return null;
                ButtonScene.Mouse(ButtonScene.kMouseDown, kCentre, true);
                yield return null;
                Assert.True(button.Current.IsRunning(), "the press transition runs");
                ButtonScene.Mouse(ButtonScene.kMouseUp, kCentre, false);
                yield return null;
                Assert.Equal(PlainButtonState.ACTIVE, (PlainButtonState)button.ControlState, "the release waits");
                Assert.True(button.Pending, "on the press transition");
                for (int i = 0; i < 10 && button.ControlState == (int)PlainButtonState.ACTIVE; ++i)
                    yield return null;
                Assert.Equal(PlainButtonState.NORMAL, (PlainButtonState)button.ControlState, "entered at the press transition's end");
                ButtonScene.Mouse(ButtonScene.kMouseDown, kCentre - new Vector2(0f, 5f), true);
                yield return null;
                for (int i = 0; i < 12; ++i)
                    yield return null;
                Assert.False(button.Current.IsRunning(), "the second press transition has ended");
                ButtonScene.Mouse(ButtonScene.kMouseUp, kCentre - new Vector2(0f, 5f), false);
                yield return null;
                Assert.Equal(PlainButtonState.NORMAL, (PlainButtonState)button.ControlState, "a release after the press transition is entered at once");
                Assert.False(button.Pending, "and nothing waits");
                ButtonScene.Mouse(ButtonScene.kMouseDown, kCentre, true);
                yield return null;
                button.SetControlState((int)PlainButtonState.OVER, true);
                Assert.Equal(PlainButtonState.OVER, (PlainButtonState)button.ControlState, "a change without transitions during the press is entered at once");
                Assert.False(button.Current.IsRunning(), "the press transition ended");
                ButtonScene.Mouse(ButtonScene.kMouseUp, kCentre, false);
                yield return null;
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator ThePlainBoxIsTheEnginesDefaultAndItsUnionWithTheText()
        {
            ButtonScene scene = WithFont(PointerInputMode.MouseOnly);
            try
            {
                BoxCollider engineDefault = scene.stage.Made("Default box").AddComponent(typeof(BoxCollider)) as BoxCollider;
                GameObject holder = scene.stage.Made("Plain text");
                holder.transform.position = new Vector3(kCentre.x, kCentre.y, 0f);
                UIPlainPushButton button = holder.AddComponent(typeof(UIPlainPushButton)) as UIPlainPushButton;
                yield return null;
                BoxCollider box = button.collider as BoxCollider;
                Assert.True(box != null && box.isTrigger, "Start added a trigger box");
                SpriteHarness.Near(engineDefault.size, box.size, 1e-6, "of the engine's default size");
                SpriteHarness.Near(engineDefault.center, box.center, 1e-6, "and centre");
                button.Text = "WWWWW";
                SpriteText text = button.textSprite;
                Assert.True(text != null && text.transform.parent == button.transform, "the text child");
                Vector3 tl = text.TopLeft, br = text.BottomRight;
                Vector3 min = Vector3.Min(engineDefault.center - engineDefault.size * 0.5f, Vector3.Min(tl, br));
                Vector3 max = Vector3.Max(engineDefault.center + engineDefault.size * 0.5f, Vector3.Max(tl, br));
                SpriteHarness.Near((min + max) * 0.5f, box.center, 1e-3, "the union's centre");
                SpriteHarness.Near(max - min, box.size, 1e-3, "the union's size");
                Vector3 size = box.size, centre = box.center;
                button.FitColliderToSprite();
                button.FitColliderToSprite();
                SpriteHarness.Near(size, box.size, 1e-4, "fitting again keeps the size");
                SpriteHarness.Near(centre, box.center, 1e-4, "and the centre");
            }
            finally
            {
                scene.Discard();
            }
        }

        static UIPlainCyclingToggle Toggle(ButtonScene scene, string name, string[] names)
        {
            GameObject holder = scene.stage.Made(name);
            holder.SetActive(false);
            UIPlainCyclingToggle toggle = holder.AddComponent(typeof(UIPlainCyclingToggle)) as UIPlainCyclingToggle;
            toggle.stateNames = names;
            toggle.transitionSets = new StateTransitionSet[names.Length];
            for (int s = 0; s < names.Length; ++s)
                toggle.transitionSets[s] = new StateTransitionSet(new QuibTransition[] { new QuibTransition("To " + names[s]) });
            holder.SetActive(true);
            return toggle;
        }

        static void Click(PlainControlBase control)
        {
            POINTER_INFO p = default(POINTER_INFO);
            p.pointerEvent = PointerEvent.Click;
            control.ReceivePointer(p);
        }

        [CorvaTest]
        public static IEnumerator TheToggleCyclesOverAllButItsDisabledState()
        {
            ButtonScene scene = WithFont(PointerInputMode.MouseOnly);
            try
            {
                UIPlainCyclingToggle three = Toggle(scene, "Three", new[] { "One", "Two", "Off" });
                three.stateLabels = new[] { "A", "B", "W", UIControlNames.kKeepLabel };
                UIPlainCyclingToggle two = Toggle(scene, "Two", new[] { "On", "Off" });
                int changes = 0;
                three.AddChangeListener(c => ++changes);
                yield return null;
                int[] cycle = new int[4];
                for (int i = 0; i < 4; ++i)
                {
                    Click(three);
                    cycle[i] = three.ToggleState;
                }
                Assert.Equal("1,0,1,0", string.Join(",", Array.ConvertAll(cycle, x => x.ToString())), "three names cycle over two states");
                Assert.Equal(4, changes, "each click tells the listeners");
                Assert.Equal("A", three.Text, "state 0's label");
                Assert.Equal("One", three.StateName, "and name");
                three.ControlEnabled = false;
                Assert.Equal("W", three.Text, "disabled: the last state's label shows");
                Assert.Equal(0, three.ToggleState, "without changing the state");
                Click(three);
                Assert.Equal(0, three.ToggleState, "a disabled toggle does not cycle");
                three.ControlEnabled = true;
                Assert.Equal("A", three.Text, "enabled again: the state it had");
                three.SetStateLabel(0, "BA");
                Assert.Equal("BA", three.Text, "a label of the current state shows at once");
                three.SetStateLabel(0, UIControlNames.kKeepLabel);
                three.SetToggleState(0);
                Assert.Equal("BA", three.Text, "the keep marker leaves the text");
                three.SetToggleState("Two");
                Assert.Equal(1, three.ToggleState, "a state by its name");
                three.SetToggleState("Nowhere");
                Assert.Equal(1, three.ToggleState, "an unknown name changes nothing");
                for (int i = 0; i < 3; ++i)
                {
                    Click(two);
                    Assert.Equal(0, two.ToggleState, "two names: every click leaves state 0");
                }
                CapturedLog.Clear();
                three.SetToggleState(-1);
                Assert.Equal(1, three.ToggleState, "a negative state is refused");
                Assert.Equal(1, CapturedLog.CountContaining(UIControlNames.BadToggleState("Three", -1, 3)), "with an error naming the toggle");
                UIPlainCyclingToggle one = Toggle(scene, "One", new[] { "Only" });
                yield return null;
                CapturedLog.Clear();
                one.SetToggleState(0);
                Click(one);
                Assert.Equal(0, one.ToggleState, "one name: no state to cycle to");
                Assert.Equal(2, CapturedLog.CountContaining("\"One\" cannot enter state"), "each refused with an error");
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
