// The sprite cycling toggle drawn under the one-unit-a-pixel camera and clicked through SDL's
// mouse events: a new toggle that stays on its one state, three states cycling with the layer's
// columns after each step (a mouse's release leaves the hover column, a finger's the state's), the
// sound, the method and the listener once per click, the disabled look, the refused states, and
// changes made while inactive (also before the toggle has started).
using System;
using System.Collections;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;

namespace SpriteKitControlsTests
{
    public class ProbeToggle : UICyclingToggle
    {
        public QuibTransition Current { get { return currentTransition; } }
        public bool Pending { get { return pendingWhileInactive; } }
        public int LayerColumn { get { return layerColumn; } }
    }
}

namespace SpriteKitControlsTests.Drawn
{
    public static class CyclingTogglePictureTests
    {
        static readonly Vector2 kCentre = new Vector2(200f, 150f), kLayerAt = new Vector2(200f, 220f), kOff = new Vector2(40f, 40f);
        const int kHidden = -1;

        // A toggle of `ordinary` states (state i shows cell i) and its disabled state (cell 3).
        static ProbeToggle Toggle(ButtonScene scene, string name, int ordinary, bool activate = true)
        {
            GameObject holder = scene.stage.Made(name);
            holder.transform.position = new Vector3(kCentre.x, kCentre.y, 0f);
            holder.SetActive(false);
            ProbeToggle toggle = holder.AddComponent(typeof(ProbeToggle)) as ProbeToggle;
            for (int i = 1; i < ordinary; ++i)
                toggle.InsertState();
            Assert.Equal(ordinary + 1, toggle.stateAnims.Length, "the states");
            for (int i = 0; i < ordinary; ++i)
                toggle.stateAnims[i] = ButtonScene.Anim(UIControlNames.kToggleStatePrefix + i, scene.cells[i]);
            toggle.stateAnims[ordinary] = ButtonScene.Anim(UIControlNames.kDisabled, scene.cells[3]);
            toggle.anchor = SpriteRoot.QUAD_ANCHOR.MIDDLE_CENTER;
            toggle.renderCamera = scene.camera;
            if (!activate)
                return toggle;
            holder.SetActive(true);
            toggle.Setup(60f, 30f, scene.material);
            return toggle;
        }

        // The layer: "state 0" shows cell 4, "State 1" cell 5, nothing for state 2; "over" cell 0,
        // "Active" cell 3.
        static PlainStateSprite Layer(ButtonScene scene)
        {
            return scene.Layer("Layer", kLayerAt, 20f, new[] { "state 0", "State 1", "over", "Active" }, new[] { 4, 5, 0, 3 });
        }

        [CorvaTest]
        public static IEnumerator ANewToggleStaysOnItsStateAndStillActs()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeToggle toggle = Toggle(scene, "New", 1);
                Assert.Equal("State 0,Disabled", string.Join(",", toggle.GetStateNames()), "a new toggle's states");
                Assert.Equal("To State 0", toggle.transitionSets[0].transitions[0].name, "its first transition");
                toggle.toggleSound = ButtonScene.Sound(toggle.gameObject, "Toggle sound");
                ClickTarget target = scene.stage.Made("Target").AddComponent(typeof(ClickTarget)) as ClickTarget;
                toggle.invokeTarget = target;
                toggle.invokeMethod = "Clicked";
                yield return null;
                int changes = 0;
                toggle.AddChangeListener(c => ++changes);
                for (int click = 1; click <= 2; ++click)
                {
                    ButtonScene.Mouse(ButtonScene.kMouseDown, kCentre, true);
                    yield return null;
                    ButtonScene.Mouse(ButtonScene.kMouseUp, kCentre, false);
                    yield return null;
                    Assert.Equal(0, toggle.ToggleState, "click " + click + ": still state 0");
                    Assert.Equal(0, ButtonScene.ColourAt(kCentre), "click " + click + ": drawn state 0");
                    Assert.Equal(click, Native.AudioSourceOneShotCount(toggle.toggleSound), "click " + click + ": the sound once per click");
                    Assert.Equal(click, changes, "click " + click + ": one notification per click");
                }
                yield return null;
                Assert.Equal(2, target.calls.Count, "the method once per click");
                ButtonScene.Mouse(ButtonScene.kMouseMove, kOff, false);
                yield return null;
            }
            finally
            {
                scene.Discard();
            }
        }

        struct Step
        {
            public string what;
            public int kind;
            public Vector2 at;
            public bool held;
            public int state, layerCell;
        }

        static Step S(string what, int kind, Vector2 at, bool held, int state, int layerCell)
        {
            return new Step { what = what, kind = kind, at = at, held = held, state = state, layerCell = layerCell };
        }

        static int OverOr(bool mouse, int stateCell) { return mouse ? 0 : stateCell; }

        [CorvaTest]
        public static IEnumerator ThreeStatesCycleWithTheLayerColumns()
        {
            foreach (PointerInputMode mode in new[] { PointerInputMode.MouseOnly, PointerInputMode.TouchWithEditorSlot })
            {
                ButtonScene scene = new ButtonScene(mode);
                try
                {
                    bool mouse = mode == PointerInputMode.MouseOnly;
                    ProbeToggle toggle = Toggle(scene, "Three " + mode, 3);
                    toggle.layers = new SpriteRoot[] { Layer(scene) };
                    yield return null;
                    Assert.True(toggle.overColumn == 5 && toggle.activeColumn == 6, mode + ": the hover and press columns after the states");
                    Assert.Equal(0, ButtonScene.ColourAt(kCentre), mode + ": drawn state 0 at start");
                    // The layer's column after a release: the hover's for a mouse over the toggle,
                    // the state's for a finger.
                    Step[] steps = {
                        S("pressed", ButtonScene.kMouseDown, kCentre, true, 0, 3),
                        S("released: state 1", ButtonScene.kMouseUp, kCentre, false, 1, OverOr(mouse, 5)),
                        S("moved off", ButtonScene.kMouseMove, kOff, false, 1, 5),
                        S("pressed", ButtonScene.kMouseDown, kCentre, true, 1, 3),
                        S("released: state 2", ButtonScene.kMouseUp, kCentre, false, 2, OverOr(mouse, kHidden)),
                        S("moved off", ButtonScene.kMouseMove, kOff, false, 2, kHidden),
                        S("pressed", ButtonScene.kMouseDown, kCentre, true, 2, 3),
                        S("released: back to state 0", ButtonScene.kMouseUp, kCentre, false, 0, OverOr(mouse, 4)),
                    };
                    for (int i = 0; i < steps.Length; ++i)
                    {
                        Step s = steps[i];
                        ButtonScene.Mouse(s.kind, s.at, s.held);
                        yield return null;
                        string at = mode + " step " + i + " (" + s.what + ")";
                        Assert.Equal(s.state, toggle.ToggleState, at + ": the state");
                        Assert.Equal(s.state, ButtonScene.ColourAt(kCentre), at + ": the toggle's drawn cell (" + ButtonScene.Describe(kCentre) + ")");
                        Assert.Equal(s.layerCell, ButtonScene.ColourAt(kLayerAt), at + ": the layer's drawn cell (" + ButtonScene.Describe(kLayerAt) + ")");
                    }
                    toggle.SetToggleState(3);
                    Assert.Equal(0, toggle.ToggleState, mode + ": the disabled state's index wraps to 0");
                    toggle.SetToggleState("State 2");
                    Assert.Equal(2, toggle.ToggleState, mode + ": by name");
                    toggle.SetToggleState("state 1");
                    Assert.Equal(2, toggle.ToggleState, mode + ": names are compared with their letter case");
                    toggle.ControlEnabled = false;
                    yield return null;
                    Assert.Equal(3, ButtonScene.ColourAt(kCentre), mode + ": disabled: drawn disabled");
                    Assert.Equal(2, toggle.ToggleState, mode + ": keeping its state");
                    Assert.True(toggle.Current != null && toggle.Current.name == UIControlNames.kToDisabled, mode + ": through the disabled state's transition");
                    ButtonScene.Mouse(ButtonScene.kMouseDown, kCentre, true);
                    yield return null;
                    ButtonScene.Mouse(ButtonScene.kMouseUp, kCentre, false);
                    yield return null;
                    Assert.Equal(2, toggle.ToggleState, mode + ": a click on a disabled toggle changes nothing");
                    toggle.ControlEnabled = true;
                    yield return null;
                    Assert.Equal(2, ButtonScene.ColourAt(kCentre), mode + ": enabled: the state it had");
                    ButtonScene.Mouse(ButtonScene.kMouseMove, kOff, false);
                    yield return null;
                }
                finally
                {
                    scene.Discard();
                }
            }
        }

        // A negative state, and a toggle without an ordinary state to wrap over, are refused with
        // an error naming the toggle; the state stays.
        [CorvaTest]
        public static IEnumerator RefusedStatesKeepTheState()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeToggle toggle = Toggle(scene, "Refusing", 3);
                ProbeToggle lone = Toggle(scene, "Lone", 1);
                yield return null;
                toggle.SetToggleState(1);
                CapturedLog.Clear();
                toggle.SetToggleState(-1);
                Assert.Equal(1, toggle.ToggleState, "a negative index keeps the state");
                Assert.Equal(1, CapturedLog.CountContaining(UIControlNames.BadToggleState("Refusing", -1, 4)), "with an error naming the toggle");
                lone.stateAnims = new StateSpriteAnim[] { lone.stateAnims[1] };
                CapturedLog.Clear();
                lone.SetToggleState(0);
                lone.Advance();
                Assert.Equal(0, lone.ToggleState, "a toggle of one state keeps its state");
                Assert.Equal(2, CapturedLog.CountContaining("\"Lone\" cannot enter state"), "each refused with an error");
                Assert.Throws<IndexOutOfRangeException>(() => toggle.GetStateLabel(toggle.stateLabels.Length), "GetStateLabel beyond the labels");
                Assert.True(toggle.GetTransitions(4) == null, "no transitions beyond the states");
            }
            finally
            {
                scene.Discard();
            }
        }

        // Told at once, shown at enable without a second notification; for a toggle deactivated
        // before its start, shown by its start (with the fault, enabling it failed on the layer
        // table that its start had not built).
        [CorvaTest]
        public static IEnumerator AChangeWhileInactiveIsToldAtOnceAndShownLater()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeToggle toggle = Toggle(scene, "Started", 3);
                toggle.layers = new SpriteRoot[] { Layer(scene) };
                yield return null;
                int changes = 0;
                toggle.AddChangeListener(c => ++changes);
                toggle.gameObject.SetActive(false);
                toggle.SetToggleState(1);
                Assert.True(changes == 1 && toggle.Pending && toggle.ToggleState == 1, "told at once, the look waits");
                Assert.Equal(0, toggle.currentAnimation.listIndex, "still showing state 0");
                toggle.gameObject.SetActive(true);
                Assert.Equal(1, toggle.currentAnimation.listIndex, "enabled: state 1 shown");
                Assert.True(changes == 1 && !toggle.Pending, "with no second notification");
                yield return null;
                Assert.Equal(1, ButtonScene.ColourAt(kCentre), "drawn state 1");
                Assert.Equal(5, ButtonScene.ColourAt(kLayerAt), "the layer on state 1's column");

                ProbeToggle fresh = Toggle(scene, "Fresh", 3);
                fresh.transform.position = new Vector3(300f, 150f, 0f);
                fresh.layers = new SpriteRoot[] { scene.Layer("Fresh layer", new Vector2(300f, 220f), 20f, new[] { "State 0", "State 2" }, new[] { 4, 5 }) };
                int freshChanges = 0;
                fresh.AddChangeListener(c => ++freshChanges);
                fresh.gameObject.SetActive(false);
                fresh.SetToggleState(2);
                Assert.True(freshChanges == 1 && fresh.Pending, "a toggle that never started: told at once");
                fresh.gameObject.SetActive(true);
                Assert.True(!fresh.started && fresh.Pending, "enabled before its start: the change waits for it");
                yield return null;
                Assert.True(fresh.started && !fresh.Pending && fresh.ToggleState == 2, "its start showed the change");
                Assert.Equal(1, freshChanges, "one notification in all");
                yield return null;
                Assert.Equal(2, ButtonScene.ColourAt(new Vector2(300f, 150f)), "drawn state 2");
                Assert.Equal(5, ButtonScene.ColourAt(new Vector2(300f, 220f)), "the layer on state 2's column");
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
