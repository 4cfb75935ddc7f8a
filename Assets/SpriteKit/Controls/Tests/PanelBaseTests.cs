// The panel base and the basic panel: the standard transitions and their lookups, the sort order,
// transitions that end inside their start, refused indexes, short settings and sets, the subjects
// a panel gathers and hands up once, and the deactivation of an exited panel.
using System.Collections;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;
using SpriteKitControlsTests;
using SpriteKitTests;

namespace SpriteKitPanelsTests
{
    // A panel of two moving transitions only.
    public class ShortPanel : UIPanelBase
    {
        public StateTransitionSet set = new StateTransitionSet(new QuibTransition[] { new QuibTransition("One"), new QuibTransition("Two") });
        public override StateTransitionSet PanelTransitions { get { return set; } }
    }

    public static class PanelBaseTests
    {
        [CorvaTest]
        public static IEnumerator ABasicPanelHasTheFourStandardTransitions()
        {
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                ProbePanel panel = scene.Panel("Menu", 0, null, false);
                Assert.Equal("Enter Forward,Enter Back,Exit Forward,Exit Back", string.Join(",", panel.ListTransitionNames()), "names in index order");
                QuibTransition[] set = panel.PanelTransitions.transitions;
                Assert.True(panel.FindTransition("exit BACK") == set[3], "found by name ignoring case");
                Assert.True(panel.FindTransition("Exit Sideways") == null, "no transition of another name");
                Assert.True(panel.FindTransition(-1) == null && panel.FindTransition(4) == null, "no transition outside the set");
                Assert.True(panel.FindTransition(PanelTransitionIndex.EnterBack) == set[1], "by the standard index");
                Assert.True(panel.FindTransition(0) == set[0], "by number");
                yield return null;
            }
            finally { scene.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator PanelsCompareByIndexWithoutOverflow()
        {
            int[,] cases = { { 3, 1, 1 }, { 1, 2, -1 }, { 2, 2, 0 }, { int.MaxValue, int.MinValue, 1 }, { int.MinValue, int.MaxValue, -1 }, { -5, int.MaxValue, -1 } };
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeNavigator nav = scene.Navigator("Navigator");
                ProbePanel a = scene.Panel("A", 0, nav.transform, false), b = scene.Panel("B", 0, nav.transform, false);
                for (int i = 0; i < cases.GetLength(0); ++i)
                {
                    a.index = cases[i, 0];
                    b.index = cases[i, 1];
                    int sign = System.Math.Sign(UIPanelBase.CompareByIndex(a, b));
                    Assert.Equal(cases[i, 2], sign, a.index + " against " + b.index);
                }
                ProbePanel c = scene.Panel("C", 0, nav.transform, false);
                a.index = 3; b.index = 1; c.index = 2;
                nav.CollectPanels();
                Assert.Equal("B,C,A", nav.PanelsText(), "3, 1, 2 sorted as 1, 2, 3");
                a.index = int.MinValue; b.index = int.MaxValue; c.index = 0;
                nav.CollectPanels();
                Assert.Equal("A,C,B", nav.PanelsText(), "the extreme indexes sorted");
                yield return null;
            }
            finally { scene.Discard(); }
        }

        // With no animations the transition ends within its start: the listeners run at once, the
        // one-shot ones once only, and no transition is left running.
        [CorvaTest]
        public static IEnumerator ATransitionWithoutAnimationsEndsInsideItsStart()
        {
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                ProbePanel panel = scene.Panel("Still", 0, null, false);
                int once = 0, changes = 0;
                panel.AddChangeListener(o => ++changes);
                panel.AddEndListenerOnce((p, t) => ++once);
                panel.PlayTransition(0);
                Assert.False(panel.TransitionRunning, "nothing runs after PlayTransition returns");
                Assert.Equal(1, once, "the one-shot listener ran");
                Assert.Equal(1, changes, "the change listener ran");
                panel.EnterPanel();
                Assert.Equal(1, once, "the one-shot listener was cleared");
                Assert.Equal(2, changes, "the change listener stays");
                Assert.Equal("Still Enter Forward, Still Enter Forward", PanelScene.TakePlayed(), "both starts");
                yield return null;
            }
            finally { scene.Discard(); }
        }

        // PlayTransition before the engine started the panel collects its children first.
        [CorvaTest]
        public static IEnumerator PlayingBeforeTheStartCollectsTheChildrenFirst()
        {
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                ProbePanel panel = scene.Panel("Early", 0, null, true);
                UIPushButton child = scene.Button(panel, "Child", Vector2.zero, 0);
                panel.PlayTransition("enter forward");
                Assert.Equal(1, panel.ControlCount, "the child was collected");
                Assert.True(ReferenceEquals(child.Container, panel), "and took the panel as its container");
                Assert.True(panel.HasSubject(child.gameObject), "it is a subject");
                Assert.True(panel.TransitionRunning, "the move runs");
                panel.PlayTransition("No Such Transition");
                Assert.True(panel.TransitionRunning, "an unknown name stops nothing");
                Assert.Equal("Early Enter Forward", PanelScene.TakePlayed(), "only the named transition started");
                yield return null;
            }
            finally { scene.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator AnIndexOutsideTheSetIsRefusedBeforeAnythingStops()
        {
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                ProbePanel panel = scene.Panel("Strict", 0, null, true);
                yield return null;
                panel.PlayTransition(0);
                int ended = 0;
                panel.AddEndListenerOnce((p, t) => ++ended);
                CapturedLog.Clear();
                panel.PlayTransition(7);
                panel.PlayTransition(-1);
                Assert.Equal(1, CapturedLog.CountContaining(UIControlNames.NoSuchPanelTransition("Strict", 7, 4)), "an error names the panel and the index");
                Assert.Equal(1, CapturedLog.CountContaining(UIControlNames.NoSuchPanelTransition("Strict", -1, 4)), "and the negative one");
                Assert.True(panel.TransitionRunning && ended == 0, "the running transition was not stopped");
                for (int i = 0; i < 40 && panel.TransitionRunning; ++i)
                    yield return null;
                Assert.Equal(1, ended, "it ends as it would have");
            }
            finally { scene.Discard(); }
        }

        // A set of two: end listeners on both, an exit index it lacks refused, with the panel
        // deactivating on exits; an enter still ends normally.
        [CorvaTest]
        public static IEnumerator ASetOfFewerThanFourTransitionsWorksWithWhatItHas()
        {
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                ShortPanel panel = scene.Panel<ShortPanel>("Short", 0, null, false);
                PanelScene.Move(panel.set.transitions[1], scene.centre + new Vector3(50f, 0f, 0f), scene.centre);
                panel.deactivateWhenExited = true;
                yield return null;
                int ended = 0;
                panel.AddChangeListener(o => ++ended);
                panel.PlayTransition(1);
                Assert.True(panel.TransitionRunning, "the second one moves");
                for (int i = 0; i < 40 && panel.TransitionRunning; ++i)
                    yield return null;
                Assert.False(panel.TransitionRunning, "and its end was heard");
                Assert.Equal(1, ended, "once");
                CapturedLog.Clear();
                panel.PlayTransition((int)PanelTransitionIndex.ExitForward);
                Assert.Equal(1, CapturedLog.CountContaining(UIControlNames.NoSuchPanelTransition("Short", 2, 2)), "the missing exit is refused");
                Assert.True(panel.gameObject.activeSelf, "the panel stays");
            }
            finally { scene.Discard(); }
        }

        // Controls, sprites, texts and meshes below a panel are its subjects, each once, in every
        // transition; they reach the enclosing panel once, and a second setting of the same
        // container re-adds without removing.
        [CorvaTest]
        public static IEnumerator SubjectsAreGatheredOnceAndHandedUpOnce()
        {
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                ProbePanel outer = scene.Panel("Outer", 0, null, false);
                ProbePanel inner = scene.Panel("Inner", 0, outer.transform, false);
                UIPushButton control = scene.Button(inner, "Control", Vector2.zero, 0);
                PixelRegionSprite sprite = scene.stage.Sprite("Sprite", scene.centre);
                sprite.transform.parent = inner.transform;
                SpriteText text = TextFixture.Text(scene.stage, "Text", scene.buttons.camera, TextFixture.AtlasMaterial(scene.stage), TextFixture.FontAsset(scene.stage), null);
                text.transform.parent = inner.transform;
                GameObject mesh = scene.stage.Made("Mesh");
                mesh.AddComponent(typeof(MeshFilter));
                mesh.AddComponent(typeof(MeshRenderer));
                mesh.transform.parent = inner.transform;
                inner.Start();
                outer.Start();
                GameObject[] below = { control.gameObject, sprite.gameObject, text.gameObject, mesh };
                foreach (GameObject g in below)
                {
                    Assert.True(inner.HasSubject(g), g.name + " is a subject");
                    foreach (QuibTransition t in inner.PanelTransitions.transitions)
                    {
                        int n = 0;
                        for (QuibListNode<GameObject> s = t.ExtraSubjects.Head; s != null; s = s.Next)
                            if (s.val == g)
                                ++n;
                        Assert.Equal(1, n, g.name + " is in " + t.name + " once");
                    }
                }
                Assert.Equal(4, inner.SubjectCount, "four subjects, the text's renderer counted with the text");
                Assert.Equal(1, outer.ChildPanelCount, "the inner panel is the outer's child panel");
                // Every UI object below is listed, the nested one too, but it keeps its nearer container.
                Assert.Equal(1, outer.ControlCount, "the nested control is listed by the outer panel too");
                Assert.True(ReferenceEquals(control.Container, inner), "and keeps the inner panel as its container");
                inner.Container = outer;
                int atOuter = outer.SubjectCount;
                inner.Container = outer;
                Assert.Equal(atOuter, outer.SubjectCount, "setting the same container again adds nothing");
                foreach (GameObject g in below)
                {
                    Assert.True(outer.HasSubject(g), g.name + " reached the enclosing panel");
                    foreach (QuibTransition t in outer.PanelTransitions.transitions)
                    {
                        int n = 0;
                        for (QuibListNode<GameObject> s = t.ExtraSubjects.Head; s != null; s = s.Next)
                            if (s.val == g)
                                ++n;
                        Assert.Equal(1, n, g.name + " is in the enclosing panel's " + t.name + " once");
                    }
                }
                inner.AddSubject(control.gameObject);
                Assert.Equal(4, inner.SubjectCount, "a known subject is not added again");
                GameObject stray = scene.stage.Made("Stray");
                inner.RemoveSubject(stray);
                Assert.Equal(4, inner.SubjectCount, "removing an unknown one does nothing");
                inner.RemoveSubject(mesh);
                Assert.False(outer.HasSubject(mesh) || inner.HasSubject(mesh), "a removed subject leaves both");
                yield return null;
            }
            finally { scene.Discard(); }
        }

        // With deactivateWhenExited an ended exit deactivates the panel, and an enter activates it
        // again at its start.
        [CorvaTest]
        public static IEnumerator AnExitedPanelIsInactiveUntilItEntersAgain()
        {
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                ProbePanel panel = scene.Panel("Leaving", 0, null, true);
                panel.deactivateWhenExited = true;
                yield return null;
                panel.ExitPanel();
                Assert.True(panel.gameObject.activeSelf, "active while it leaves");
                for (int i = 0; i < 40 && panel.TransitionRunning; ++i)
                    yield return null;
                Assert.False(panel.gameObject.activeSelf, "inactive once the exit has ended");
                panel.EnterPanel();
                Assert.True(panel.gameObject.activeSelf, "active from the start of the enter");
                Assert.True(panel.TransitionRunning, "and entering");
            }
            finally { scene.Discard(); }
        }
    }
}
