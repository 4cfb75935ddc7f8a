// A panel's lock on input while it moves, seen through scripted SDL presses on a box outside it:
// during a locked transition a press reaches nothing; once the lock is over, whether the
// transition ended after being replaced by the next, or the panel was disabled, deactivated or
// destroyed during it, the press reaches the box again. A transition without a lock entry does
// not lock. And the panel's timed hides, with showing again cancelling them.
using System.Collections;
using CorvaEngine;
using CorvaTests;
using SpriteKitControlsTests;

namespace SpriteKitPanelsTests
{
    public static class PanelBlockTests
    {
        static readonly Vector2 kBox = new Vector2(40f, 40f);

        static RecordingControl Box(PanelScene scene)
        {
            return scene.buttons.scene.Box("Box", new Vector3(kBox.x, kBox.y, 0f), 30f);
        }

        // A press and release on the box; whether the box heard the press.
        static IEnumerator Press(bool[] heard)
        {
            RecordingControl.Log.Clear();
            ButtonScene.Mouse(ButtonScene.kMouseDown, kBox, true);
            yield return null;
            ButtonScene.Mouse(ButtonScene.kMouseUp, kBox, false);
            yield return null;
            heard[0] = RecordingControl.Log.Contains("Box Down");
            RecordingControl.Log.Clear();
        }

        enum Interruption { Replaced, Disabled, Deactivated, Destroyed }

        static IEnumerator LockThen(Interruption how)
        {
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                Box(scene);
                ProbePanel panel = scene.Panel("Locked", 0, null, true);
                yield return null;
                bool[] heard = new bool[1];
                yield return Press(heard);
                Assert.True(heard[0], how + ": the box hears a press at first");
                panel.EnterPanel();
                yield return Press(heard);
                Assert.False(heard[0], how + ": a press during the locked transition reaches nothing");
                switch (how)
                {
                    case Interruption.Replaced:
                        panel.ExitPanel();
                        yield return Press(heard);
                        Assert.False(heard[0], "the replacing transition locks too");
                        for (int i = 0; i < 40 && panel.TransitionRunning; ++i)
                            yield return null;
                        break;
                    case Interruption.Disabled:
                        panel.enabled = false;
                        break;
                    case Interruption.Deactivated:
                        panel.gameObject.SetActive(false);
                        break;
                    case Interruption.Destroyed:
                        Object.Destroy(panel.gameObject);
                        yield return null;
                        break;
                }
                yield return Press(heard);
                Assert.True(heard[0], how + ": the press reaches the box again");
            }
            finally
            {
                ButtonScene.Mouse(ButtonScene.kMouseMove, new Vector2(2f, 2f), false);
                scene.Discard();
            }
        }

        [CorvaTest] public static IEnumerator TheLockEndsWithAReplacedTransition() { return LockThen(Interruption.Replaced); }
        [CorvaTest] public static IEnumerator TheLockEndsWhenThePanelIsDisabled() { return LockThen(Interruption.Disabled); }
        [CorvaTest] public static IEnumerator TheLockEndsWhenThePanelIsDeactivated() { return LockThen(Interruption.Deactivated); }
        [CorvaTest] public static IEnumerator TheLockEndsWhenThePanelIsDestroyed() { return LockThen(Interruption.Destroyed); }

        // Entries missing from a short lock array count as unlocked; a false entry does not lock.
        [CorvaTest]
        public static IEnumerator ATransitionWithoutALockEntryDoesNotLock() { return WithoutLockEntry(); }

        static IEnumerator WithoutLockEntry()
        {
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                Box(scene);
                ProbePanel panel = scene.Panel("Open", 0, null, true);
                panel.lockInputDuring = new bool[] { false };
                yield return null;
                bool[] heard = new bool[1];
                panel.EnterPanel();
                yield return Press(heard);
                Assert.True(panel.TransitionRunning && heard[0], "an unlocked entry lets the press through");
                panel.ExitPanel();
                yield return Press(heard);
                Assert.True(panel.TransitionRunning && heard[0], "an index beyond the array lets it through");
            }
            finally
            {
                ButtonScene.Mouse(ButtonScene.kMouseMove, new Vector2(2f, 2f), false);
                scene.Discard();
            }
        }

        // Runs an action in its next Update, inside a frame as a script would.
        public class InUpdate : MonoBehaviour
        {
            public System.Action action;
            void Update()
            {
                System.Action run = action;
                action = null;
                if (run != null)
                    run();
            }
        }

        // A hide asked for inside a frame takes effect at that frame's end; a delayed hide of 0 at
        // the end of the next one; showing again before then cancels either.
        [CorvaTest]
        public static IEnumerator TimedHidesTakeEffectAtTheirFrameEnds()
        {
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                ProbePanel panel = scene.Panel("Hidden", 0, null, false);
                InUpdate caller = scene.stage.Made("Caller").AddComponent(typeof(InUpdate)) as InUpdate;
                yield return null;
                caller.action = panel.HidePanel;
                yield return null;
                Assert.False(panel.gameObject.activeSelf, "a hide at the end of the frame of the call");
                panel.ShowPanel();
                caller.action = () => { panel.HidePanel(); panel.ShowPanel(); };
                yield return 2;
                Assert.True(panel.gameObject.activeSelf, "showing in the same frame cancels the hide");

                caller.action = () => panel.HidePanelDelayed(0f);
                yield return null;
                Assert.True(panel.hidePending && panel.gameObject.activeSelf, "a delay of 0 is pending through the frame of the call");
                yield return null;
                Assert.False(panel.gameObject.activeSelf, "and hides at the end of the next");
                panel.ShowPanel();
                caller.action = () => panel.HidePanelDelayed(0f);
                yield return null;
                panel.ShowPanel();
                yield return 3;
                Assert.True(panel.gameObject.activeSelf, "showing again before then leaves it visible");

                // 0.25 s of game time is 15 frames of the host.
                panel.HidePanelDelayed(0.25f);
                yield return 12;
                Assert.True(panel.gameObject.activeSelf, "still visible before the delay has passed");
                yield return 8;
                Assert.False(panel.gameObject.activeSelf, "hidden once it has");
                panel.ShowPanel();
                panel.hideDelay = float.NaN;
                panel.HidePanelDelayed();
                yield return 2;
                Assert.False(panel.gameObject.activeSelf, "a delay that is no number waits as 0 does");
                panel.ShowPanel();
                panel.hideDelay = 0f;
                PanelScene.TakePlayed();
                panel.ExitAndHide();
                Assert.Equal("Hidden Exit Forward", PanelScene.TakePlayed(), "ExitAndHide sends the panel out");
                Assert.True(panel.hidePending, "and asks for the delayed hide");
                yield return 2;
                Assert.False(panel.gameObject.activeSelf, "which follows");
            }
            finally { scene.Discard(); }
        }
    }
}
