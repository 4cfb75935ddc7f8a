// The panel navigator as sequences of steps: for each, the transitions started on which panel,
// the history afterwards and the answer. Panels A, B, C have indexes 0, 1, 2 unless a test says
// otherwise; without moves their transitions end inside their start.
using System.Collections;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;

namespace SpriteKitPanelsTests
{
    public static class NavigatorTests
    {
        sealed class Menu
        {
            public PanelScene scene;
            public ProbeNavigator nav;
            public ProbePanel a, b, c;

            public Menu(bool moving)
            {
                scene = new PanelScene(PointerInputMode.MouseOnly);
                nav = scene.Navigator("Navigator");
                a = scene.Panel("A", 0, nav.transform, moving);
                b = scene.Panel("B", 1, nav.transform, moving);
                c = scene.Panel("C", 2, nav.transform, moving);
            }

            // One step: what it played, the history after it, and its answer.
            public void Step(bool answer, bool expected, string played, string history, string what)
            {
                Assert.Equal(expected, answer, what + ": the answer");
                Assert.Equal(played, PanelScene.TakePlayed(), what + ": the transitions played");
                Assert.Equal(history, nav.HistoryText(), what + ": the history");
            }

            public void Step(string played, string history, string what)
            {
                Assert.Equal(played, PanelScene.TakePlayed(), what + ": the transitions played");
                Assert.Equal(history, nav.HistoryText(), what + ": the history");
            }
        }

        [CorvaTest]
        public static IEnumerator MovingForwardStopsAtTheLastPanel()
        {
            Menu m = new Menu(false);
            try
            {
                m.nav.initialPanel = m.a;
                m.Step(m.nav.MoveForward(), true, "A Exit Forward, B Enter Forward", "A,B", "first MoveForward");
                m.Step(m.nav.MoveForward(), false, "B Exit Forward, C Enter Forward", "A,B,C", "second");
                m.Step(m.nav.MoveForward(), false, "", "A,B,C", "third");
                Assert.True(m.nav.CurrentPanel == m.c, "C stays current");
                yield return null;
            }
            finally { m.scene.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator ACircularMenuWrapsBothWays()
        {
            Menu m = new Menu(false);
            try
            {
                m.nav.initialPanel = m.a;
                m.nav.circular = true;
                m.nav.MoveForward();
                m.nav.MoveForward();
                PanelScene.TakePlayed();
                m.Step(m.nav.MoveForward(), true, "C Exit Forward, A Enter Forward", "A,B,C,A", "third MoveForward wraps");
                Assert.True(m.nav.BackByListOrder, "circular walks back by the list");
                m.Step(m.nav.MoveBack(), true, "A Exit Back, C Enter Back", "A,B,C,A", "MoveBack at the first panel wraps to the last");
                yield return null;
            }
            finally { m.scene.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator WithoutAPanelAllowedSteppingPastTheEndLeavesAGap()
        {
            Menu m = new Menu(false);
            try
            {
                m.nav.initialPanel = m.c;
                m.nav.allowNoPanel = true;
                m.Step(m.nav.MoveForward(), false, "C Exit Forward", "C,-", "MoveForward at the last");
                Assert.True(m.nav.CurrentPanel == null, "no panel current");
                m.Step(m.nav.MoveForward(), true, "A Enter Forward", "C,-,A", "the next brings the first in");
                yield return null;
            }
            finally { m.scene.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator MovingBackFollowsTheHistory()
        {
            Menu m = new Menu(false);
            try
            {
                m.nav.BringIn(m.a);
                m.nav.BringIn(m.c);
                m.nav.BringIn(m.b);
                m.Step("A Enter Forward, A Exit Forward, C Enter Forward, C Exit Back, B Enter Back", "A,C,B", "BringIn of A, C, B");
                m.Step(m.nav.MoveBack(), true, "B Exit Back, C Enter Back", "A,C", "first MoveBack");
                m.Step(m.nav.MoveBack(), false, "C Exit Back, A Enter Back", "A", "second");
                m.Step(m.nav.MoveBack(), false, "", "A", "third changes nothing");
                yield return null;
            }
            finally { m.scene.Discard(); }
        }

        // MoveBack does not initialise: on a fresh navigator it answers no, with allowNoPanel
        // leaving one gap; the navigator's own start initialises it later all the same.
        [CorvaTest]
        public static IEnumerator MovingBackFirstFindsAFreshNavigator()
        {
            Menu m = new Menu(false);
            try
            {
                m.nav.initialPanel = m.a;
                m.nav.allowNoPanel = true;
                m.Step(m.nav.MoveBack(), false, "", "-", "MoveBack before anything");
                Assert.False(m.nav.Initialized, "not initialised by it");
                yield return null;
                Assert.True(m.nav.Initialized, "initialised at its start");
                Assert.Equal("A,B,C", m.nav.PanelsText(), "the panels collected in index order");
            }
            finally { m.scene.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator TheAutomaticDirectionComparesIndexes()
        {
            Menu m = new Menu(false);
            try
            {
                m.a.index = 5;
                m.b.index = 3;
                m.c.index = 3;
                m.nav.BringIn(m.a);
                PanelScene.TakePlayed();
                m.nav.BringIn(m.b);
                m.Step("A Exit Back, B Enter Back", "A,B", "from 5 to 3: back");
                m.nav.BringIn(m.c);
                m.Step("B Exit Forward, C Enter Forward", "A,B,C", "from 3 to another 3: forward");
                m.nav.BringIn(m.c);
                m.Step("", "A,B,C", "the current panel again changes nothing");
                m.nav.Dismiss();
                m.Step("C Exit Back", "A,B,C,-", "Dismiss () plays the back exit and leaves a gap");
                m.nav.Dismiss();
                m.Step("", "A,B,C,-", "a second Dismiss adds no gap");
                yield return null;
            }
            finally { m.scene.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator PanelsAreFoundByNameAndByIndex()
        {
            Menu m = new Menu(false);
            try
            {
                m.nav.BringIn("b");
                m.Step("B Enter Forward", "B", "by name, ignoring case");
                m.nav.BringIn("Nowhere", PanelNavDirection.Back);
                m.Step("", "B", "an unknown name does nothing");
                CapturedLog.Clear();
                m.nav.BringIn(0, PanelNavDirection.Back);
                m.Step("B Exit Back, A Enter Back", "B,A", "by index, backward");
                m.nav.BringIn(42);
                m.Step("", "B,A", "an unknown index changes nothing");
                Assert.Equal(1, CapturedLog.CountContaining(UIControlNames.kNoPanelWithIndex + "42"), "and logs the warning with the index");
                m.nav.BringIn((UIPanelBase)null);
                m.Step("", "B,A", "none changes nothing");
                Assert.Equal(1, CapturedLog.CountContaining(UIControlNames.kNoPanelToBringIn), "and logs a warning");
                CapturedLog.Clear();
                m.nav.BringInImmediate(77);
                Assert.Equal(1, CapturedLog.CountContaining(UIControlNames.kNoPanelWithIndex + "77"), "the immediate form logs it too");
                m.nav.Dismiss(PanelNavDirection.Forward);
                m.Step("A Exit Forward", "B,A,-", "Dismiss forward");
                yield return null;
            }
            finally { m.scene.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator AnEmptyMenuAnswersNoAndChangesNothing()
        {
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeNavigator nav = scene.Navigator("Empty");
                nav.circular = true;
                nav.allowNoPanel = true;
                Assert.False(nav.MoveForward(), "MoveForward");
                Assert.False(nav.MoveBack(), "MoveBack by the list, circular");
                nav.circular = false;
                Assert.False(nav.MoveForward(), "MoveForward without circular");
                nav.Dismiss();
                nav.DismissImmediate();
                nav.BringIn("A");
                nav.BringInImmediate("A", PanelNavDirection.Back);
                Assert.Equal("", nav.HistoryText(), "the history stays empty");
                Assert.Equal(0, nav.PanelCount, "no panels");
                yield return null;
            }
            finally { scene.Discard(); }
        }

        // The immediate forms end the transitions they start; a panel that lacks one is skipped.
        [CorvaTest]
        public static IEnumerator ImmediateFormsEndTheirTransitions()
        {
            Menu m = new Menu(true);
            try
            {
                yield return null;
                m.nav.BringIn(m.a);
                m.nav.BringInImmediate("C");
                Assert.False(m.a.TransitionRunning || m.c.TransitionRunning, "both transitions ended");
                Assert.Equal(0, m.nav.RunningTransitions, "and counted off");
                Assert.True(m.c.transform.localPosition == m.scene.centre, "C is at home");
                Assert.True(m.a.transform.localPosition == m.scene.centre - new Vector3(PanelScene.kMove, 0f, 0f), "A is out to the left");
                m.nav.DismissImmediate(PanelNavDirection.Forward);
                Assert.False(m.c.TransitionRunning, "the dismissal ended");
                Assert.Equal("A,C,-", m.nav.HistoryText(), "history");
                m.nav.BringIn(m.b);
                m.nav.BringInImmediate(m.b);
                Assert.False(m.b.TransitionRunning, "BringInImmediate of the current panel ends its entry");
                ShortPanel odd = m.scene.Panel<ShortPanel>("Odd", 9, m.nav.transform, false);
                m.nav.AddChild(odd.gameObject);
                m.nav.BringInImmediate(odd);
                m.nav.BringInImmediate(m.a);
                Assert.True(m.nav.CurrentPanel == m.a, "a panel without the standard transitions is passed over without failing");
            }
            finally { m.scene.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator RunningTransitionsCountThoseStillMoving()
        {
            Menu m = new Menu(true);
            try
            {
                yield return null;
                m.nav.BringIn(m.a);
                Assert.Equal(1, m.nav.RunningTransitions, "A entering");
                m.nav.BringIn(m.b);
                Assert.Equal(2, m.nav.RunningTransitions, "A's enter stopped (0 from it), A leaving and B entering");
                yield return 31;
                Assert.Equal(0, m.nav.RunningTransitions, "all ended");
                ProbePanel still = m.scene.Panel("Still", 7, m.nav.transform, false);
                m.nav.AddChild(still.gameObject);
                m.nav.BringIn(still);
                Assert.Equal(1, m.nav.RunningTransitions, "only B's exit: the still panel's entry ended inside its start");
            }
            finally { m.scene.Discard(); }
        }

        // With managed activation the panels but the initial one are off from the second frame
        // and are activated before they come in.
        [CorvaTest]
        public static IEnumerator ManagedActivationKeepsOnlyTheShownPanelActive()
        {
            Menu m = new Menu(false);
            try
            {
                m.nav.initialPanel = m.a;
                m.nav.manageActivation = true;
                yield return null;
                Assert.True(m.a.gameObject.activeSelf && m.b.gameObject.activeSelf, "all active in the first frame");
                yield return null;
                Assert.True(m.a.gameObject.activeSelf, "the initial panel stays");
                Assert.False(m.b.gameObject.activeSelf || m.c.gameObject.activeSelf, "the others are off one frame after initialisation");
                m.nav.BringIn("C");
                Assert.True(m.c.gameObject.activeSelf, "activated to come in");
                Assert.Equal("A Exit Forward, C Enter Forward", PanelScene.TakePlayed(), "and entered");
                m.nav.DeactivateOtherPanels();
                Assert.False(m.a.gameObject.activeSelf, "DeactivateOtherPanels turns off all but the current");
                Assert.True(m.c.gameObject.activeSelf, "which stays");
            }
            finally { m.scene.Discard(); }
        }

        // The registration: the first navigator awake; destroying another keeps it.
        [CorvaTest]
        public static IEnumerator OnlyTheRegisteredNavigatorLeavesTheRegistration()
        {
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeNavigator first = scene.Navigator("First");
                ProbeNavigator second = scene.Navigator("Second");
                Assert.True(UIPanelNavigator.Instance == first, "the first is registered");
                Object.DestroyImmediate(second.gameObject);
                Assert.True(UIPanelNavigator.Instance == first, "destroying the second leaves the first registered");
                ProbePanel p = scene.Panel("P", 0, first.transform, false);
                first.AddChild(p.gameObject);
                IControlContainer before = p.StoredContainer;
                first.AddChild(p.gameObject);
                Assert.Equal(1, first.PanelCount, "a panel already listed is not added again");
                Assert.True(ReferenceEquals(before, first), "and took the navigator as its container");
                first.RemoveChild(p.gameObject);
                Assert.True(p.StoredContainer == null && first.PanelCount == 0, "RemoveChild lets it go");
                Object.DestroyImmediate(first.gameObject);
                Assert.True(UIPanelNavigator.Instance == null, "destroying the registered one clears it");
                yield return null;
            }
            finally { scene.Discard(); }
        }

        // Every combination of the four settings, over no panels and over panels with moves, a
        // short set and a panel of extreme index: the whole range of navigation calls, then the
        // ends of what they started, raise nothing.
        [CorvaTest]
        public static IEnumerator AnySettingsAndPanelsRaiseNothing()
        {
            for (int mask = 0; mask < 32; ++mask)
            {
                bool withPanels = (mask & 16) != 0;
                PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
                try
                {
                    ProbeNavigator nav = scene.Navigator("Navigator");
                    nav.manageActivation = (mask & 1) != 0;
                    nav.backByListOrder = (mask & 2) != 0;
                    nav.circular = (mask & 4) != 0;
                    nav.allowNoPanel = (mask & 8) != 0;
                    if (withPanels)
                    {
                        scene.Panel("A", int.MinValue, nav.transform, true).lockInputDuring = new bool[] { true };
                        scene.Panel("B", int.MaxValue, nav.transform, false);
                        ShortPanel odd = scene.Panel<ShortPanel>("Odd", 3, nav.transform, false);
                        PanelScene.Move(odd.set.transitions[0], scene.centre, scene.centre + Vector3.one);
                        odd.deactivateWhenExited = true;
                    }
                    yield return null;
                    CapturedLog.Clear();
                    for (int round = 0; round < 3; ++round)
                    {
                        nav.MoveForward();
                        nav.MoveBack();
                        nav.BringIn("odd");
                        nav.BringIn(3, PanelNavDirection.Back);
                        nav.BringIn(-7);
                        nav.BringInImmediate("A", PanelNavDirection.Auto);
                        nav.BringInImmediate(int.MaxValue);
                        nav.MoveForward();
                        nav.Dismiss((PanelNavDirection)17);
                        nav.DismissImmediate();
                        nav.MoveBack();
                        nav.BringIn("B", (PanelNavDirection)(-3));
                        nav.DeactivateOtherPanels();
                    }
                    yield return 35;
                    Assert.Equal(0, CapturedLog.CountContaining("Exception"), "settings " + mask + ": nothing raised");
                    Assert.Equal(withPanels ? 3 : 0, nav.PanelCount, "settings " + mask + ": the panels");
                    Assert.Equal(0, nav.RunningTransitions, "settings " + mask + ": every counted transition ended");
                }
                finally { scene.Discard(); }
            }
        }
    }
}
