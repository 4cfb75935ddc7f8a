// A button that holds its pressed state until the press transition (a real 0.3 s move on the
// animation pump, on the fake clock) has ended: a release during it keeps the button pressed, in
// its pressed colour, until the end, then the normal state comes through its from-active
// transition; a change without transitions ends the press at once; disabling the button during
// a queued change lets the change go.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitControlsTests.Drawn
{
    // A button whose current transition a test can see.
    public class ProbeButton : UIPushButton
    {
        public QuibTransition Current { get { return currentTransition; } }
        public bool Pending { get { return endNotifyPending; } }
    }

    public static class HoldActiveTests
    {
        static readonly Vector2 kCentre = new Vector2(200f, 150f);
        static readonly Vector3 kPressed = new Vector3(200f, 140f, 0f), kHome = new Vector3(200f, 150f, 0f);
        const float kMove = 0.3f;

        static void Move(QuibTransition t, Vector3 to)
        {
            AnimationParams move = t.AddElement(QuibAnimation.ANIM_TYPE.LOCAL_POSITION);
            move.vector = to;
            move.duration = kMove;
            move.easing = QuibAnimation.EASING_TYPE.LINEAR;
        }

        static void FreshPump()
        {
            if (QuibAnimationPump.Exists)
                CorvaEngine.Object.DestroyImmediate(QuibAnimationPump.Instance.gameObject);
            QuibAnimationPump.timeScale = 1f;
        }

        // Pressing moves the button down over 0.3 s (both ways into the pressed state); coming
        // back to normal from pressed moves it home over 0.3 s.
        static ProbeButton Make(ButtonScene scene)
        {
            ProbeButton button = scene.Button<ProbeButton>("Held", kCentre, 60f, 30f);
            button.holdActiveUntilTransitionEnds = true;
            Move(button.transitionSets[2].transitions[0], kPressed);
            Move(button.transitionSets[2].transitions[1], kPressed);
            Move(button.transitionSets[0].transitions[1], kHome);
            return button;
        }

        static int DrawnCell(ProbeButton button)
        {
            Vector3 p = button.transform.position;
            return ButtonScene.ColourAt(new Vector2(p.x, p.y));
        }

        [CorvaTest]
        public static IEnumerator AReleaseDuringThePressWaitsForItsEnd()
        {
            FreshPump();
            ButtonScene scene = new ButtonScene(PointerInputMode.TouchWithEditorSlot);
            try
            {
                ProbeButton button = Make(scene);
                yield return null;
                ButtonScene.Mouse(ButtonScene.kMouseDown, kCentre, true);
                yield return null;
                double pressedAt = Native.DelayedCallClock();
                QuibTransition press = button.Current;
                Assert.True(press == button.transitionSets[2].transitions[0] && press.IsRunning(), "the press transition from normal runs");
                ButtonScene.Mouse(ButtonScene.kMouseUp, kCentre, false);
                int frames = 0;
                for (; frames < 40; ++frames)
                {
                    yield return null;
                    if (button.ControlState != (int)PushButtonState.ACTIVE)
                        break;
                    Assert.True(press.IsRunning(), "pressed only while the press transition runs (frame " + frames + ")");
                    Assert.Equal((int)PushButtonState.ACTIVE, DrawnCell(button), "drawn pressed while held (frame " + frames + ")");
                    Assert.True(button.Pending, "the change waits on the press transition");
                }
                double elapsed = Native.DelayedCallClock() - pressedAt;
                Assert.Equal((int)PushButtonState.NORMAL, button.ControlState, "the released touch's state comes at the end");
                Assert.True(elapsed >= kMove - 1e-4 && elapsed < kMove + 2.5 / 60, "at the press transition's end: " + elapsed + " s");
                Assert.Near(kPressed.y, button.transform.position.y, 0.6, "the press went to its end");
                Assert.True(button.Current == button.transitionSets[0].transitions[1], "through the normal state's transition from pressed");
                Assert.Equal(UIControlNames.kFromActive, button.Current.name, "named by the state it leaves");
                Assert.False(button.Pending, "nothing waits any more");
                yield return null;
                Assert.Equal((int)PushButtonState.NORMAL, DrawnCell(button), "drawn normal");
                for (int i = 0; i < 24; ++i)
                    yield return null;
                Assert.Near(kHome.y, button.transform.position.y, 1e-3, "home again");
            }
            finally
            {
                scene.Discard();
                FreshPump();
            }
        }

        [CorvaTest]
        public static IEnumerator AChangeWithoutTransitionsEndsThePressAtOnce()
        {
            FreshPump();
            ButtonScene scene = new ButtonScene(PointerInputMode.TouchWithEditorSlot);
            try
            {
                ProbeButton button = Make(scene);
                yield return null;
                ButtonScene.Mouse(ButtonScene.kMouseDown, kCentre, true);
                yield return null;
                yield return null;
                QuibTransition press = button.Current;
                Assert.True(press.IsRunning(), "the press transition runs");
                button.SetControlState((int)PushButtonState.NORMAL, true);
                Assert.Equal((int)PushButtonState.NORMAL, button.ControlState, "the state is entered at once");
                Assert.False(press.IsRunning(), "the press transition has ended");
                Assert.False(button.Current != null && button.Current.IsRunning(), "and the new one with it");
                Assert.Near(kHome.y, button.transform.position.y, 1e-3, "the from-pressed move is at its end");
                Assert.False(button.Pending, "nothing is queued");
                yield return null;
                Assert.Equal((int)PushButtonState.NORMAL, DrawnCell(button), "drawn normal");
            }
            finally
            {
                ButtonScene.Mouse(ButtonScene.kMouseUp, kCentre, false);
                scene.Discard();
                FreshPump();
            }
        }

        [CorvaTest]
        public static IEnumerator DisablingDuringAQueuedChangeLetsItGo()
        {
            FreshPump();
            ButtonScene scene = new ButtonScene(PointerInputMode.TouchWithEditorSlot);
            try
            {
                ProbeButton button = Make(scene);
                yield return null;
                ButtonScene.Mouse(ButtonScene.kMouseDown, kCentre, true);
                yield return null;
                QuibTransition press = button.Current;
                ButtonScene.Mouse(ButtonScene.kMouseUp, kCentre, false);
                yield return null;
                Assert.True(button.Pending && press.IsRunning(), "the release waits on the press");
                button.enabled = false;
                Assert.False(button.Pending, "the end handler is detached");
                Assert.False(press.IsRunning(), "the press transition no longer runs");
                Assert.True(button.Current == null, "no current transition");
                for (int i = 0; i < 30; ++i)
                    yield return null;
                Assert.Equal((int)PushButtonState.ACTIVE, button.ControlState, "the queued change never came");
                button.enabled = true;
                Assert.Equal((int)PushButtonState.NORMAL, button.ControlState, "enabled again: normal");
                Assert.False(button.Current != null && button.Current.IsRunning(), "without a running transition");
                yield return null;
                Assert.Equal((int)PushButtonState.NORMAL, DrawnCell(button), "drawn normal");
            }
            finally
            {
                scene.Discard();
                FreshPump();
            }
        }
    }
}
