// The push button drawn under a camera of one world unit a pixel and worked through SDL's mouse
// events handed to the shell's router: each step's drawn colour (one atlas cell per state), its
// layer shown, switched or hidden, the sounds started, the method called after its delay on the
// fake clock and the change listener; with a mouse (MouseOnly) and with the mouse's button as the
// touch table's finger (the default mode).
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitControlsTests.Drawn
{
    public static class PushButtonPictureTests
    {
        static readonly Vector2 kCentre = new Vector2(200f, 150f), kLayerAt = new Vector2(200f, 220f), kOff = new Vector2(40f, 40f);
        const int kHidden = -1;

        // One step: the SDL event, the state it leaves the button in, the button's and the layer's
        // drawn cells, and how many over sounds, click sounds and change calls there have been.
        struct Step
        {
            public string what;
            public int kind;
            public Vector2 at;
            public bool held;
            public PushButtonState state;
            public int layerCell, overSounds, clickSounds, changes;
        }

        static Step S(string what, int kind, Vector2 at, bool held, PushButtonState state, int layerCell, int over, int click, int changes)
        {
            return new Step { what = what, kind = kind, at = at, held = held, state = state, layerCell = layerCell, overSounds = over, clickSounds = click, changes = changes };
        }

        sealed class Rig
        {
            public ButtonScene scene;
            public UIPushButton button;
            public PlainStateSprite layer;
            public AudioSource over, click;
            public ClickTarget target;
            public int changes;
        }

        // The button, its layer (its "Normal" and "Active" animations show the layer cells 4 and
        // 5; it has none for over and disabled), its sounds and its target, drawn once.
        static Rig Make(PointerInputMode mode)
        {
            Rig rig = new Rig();
            rig.scene = new ButtonScene(mode);
            rig.button = rig.scene.Button("Button", kCentre, 60f, 30f);
            rig.layer = rig.scene.Layer("Layer", kLayerAt, 20f, new[] { "normal", "ACTIVE" }, new[] { 4, 5 });
            rig.button.layers = new SpriteRoot[] { rig.layer };
            rig.over = ButtonScene.Sound(rig.button.gameObject, "Over sound");
            rig.click = ButtonScene.Sound(rig.button.gameObject, "Click sound");
            rig.button.overSound = rig.over;
            rig.button.clickSound = rig.click;
            rig.target = rig.scene.stage.Made("Target").AddComponent(typeof(ClickTarget)) as ClickTarget;
            rig.button.invokeTarget = rig.target;
            rig.button.invokeMethod = "Clicked";
            rig.button.invokeDelay = 0.1f;
            rig.button.AddChangeListener(c => { Assert.True(ReferenceEquals(c, rig.button), "the listener hears the button"); ++rig.changes; });
            return rig;
        }

        static void Check(Rig rig, Step s, int index)
        {
            string at = "step " + index + " (" + s.what + ")";
            Assert.Equal(s.state, (PushButtonState)rig.button.ControlState, at + ": the state");
            Assert.Equal((int)s.state, ButtonScene.ColourAt(kCentre), at + ": the button's drawn cell (" + ButtonScene.Describe(kCentre) + ")");
            Assert.Equal(s.layerCell, ButtonScene.ColourAt(kLayerAt), at + ": the layer's drawn cell (" + ButtonScene.Describe(kLayerAt) + ")");
            Assert.Equal(s.overSounds, Native.AudioSourceOneShotCount(rig.over), at + ": over sounds playing");
            Assert.Equal(s.clickSounds, Native.AudioSourceOneShotCount(rig.click), at + ": click sounds playing");
            Assert.Equal(s.changes, rig.changes, at + ": change calls");
        }

        static IEnumerator Run(Rig rig, Step[] steps)
        {
            for (int i = 0; i < steps.Length; ++i)
            {
                Step s = steps[i];
                ButtonScene.Mouse(s.kind, s.at, s.held);
                yield return null;
                Check(rig, s, i);
            }
        }

        [CorvaTest]
        public static IEnumerator AMouseHoversPressesClicksAndLeaves()
        {
            Rig rig = Make(PointerInputMode.MouseOnly);
            try
            {
                yield return null;
                Check(rig, S("at start", 0, kOff, false, PushButtonState.NORMAL, 4, 0, 0, 0), -1);
                Vector2 near = kCentre + new Vector2(5f, 2f);
                Step[] steps = {
                    S("moved onto it", ButtonScene.kMouseMove, kCentre, false, PushButtonState.OVER, kHidden, 1, 0, 0),
                    S("moved on it", ButtonScene.kMouseMove, near, false, PushButtonState.OVER, kHidden, 1, 0, 0),
                    S("pressed", ButtonScene.kMouseDown, near, true, PushButtonState.ACTIVE, 5, 1, 0, 0),
                    S("released on it", ButtonScene.kMouseUp, near, false, PushButtonState.OVER, kHidden, 1, 1, 1),
                    S("moved off", ButtonScene.kMouseMove, kOff, false, PushButtonState.NORMAL, 4, 1, 1, 1),
                    S("pressed again", ButtonScene.kMouseDown, kCentre, true, PushButtonState.ACTIVE, 5, 1, 1, 1),
                    S("dragged off", ButtonScene.kMouseMove, kOff, true, PushButtonState.ACTIVE, 5, 1, 1, 1),
                    S("released off", ButtonScene.kMouseUp, kOff, false, PushButtonState.NORMAL, 4, 1, 1, 1),
                };
                // The second press jumps onto the button from outside: a Down without a hover, so
                // no second over sound.
                IEnumerator run = Run(rig, steps);
                while (run.MoveNext())
                    yield return run.Current;
                Assert.Equal(0, rig.target.calls.Count, "the method waits for its delay");
                for (int frame = 0; frame < 12; ++frame)
                    yield return null;
                Assert.Equal(1, rig.target.calls.Count, "the click called the method once");
            }
            finally
            {
                rig.scene.Discard();
            }
        }

        // The mouse's button is the touch table's first finger: a release on the button leaves it
        // normal, a finger never hovers.
        [CorvaTest]
        public static IEnumerator AFingerPressesClicksAndReleasesElsewhere()
        {
            Rig rig = Make(PointerInputMode.TouchWithEditorSlot);
            try
            {
                yield return null;
                double clickedAt = 0;
                Step[] steps = {
                    S("moved onto it without a press", ButtonScene.kMouseMove, kCentre, false, PushButtonState.NORMAL, 4, 0, 0, 0),
                    S("pressed", ButtonScene.kMouseDown, kCentre, true, PushButtonState.ACTIVE, 5, 0, 0, 0),
                    S("released on it", ButtonScene.kMouseUp, kCentre, false, PushButtonState.NORMAL, 4, 0, 1, 1),
                    S("pressed again", ButtonScene.kMouseDown, kCentre, true, PushButtonState.ACTIVE, 5, 0, 1, 1),
                    S("dragged off", ButtonScene.kMouseMove, kOff, true, PushButtonState.ACTIVE, 5, 0, 1, 1),
                    S("released off", ButtonScene.kMouseUp, kOff, false, PushButtonState.NORMAL, 4, 0, 1, 1),
                };
                for (int i = 0; i < steps.Length; ++i)
                {
                    ButtonScene.Mouse(steps[i].kind, steps[i].at, steps[i].held);
                    yield return null;
                    if (i == 2)
                        clickedAt = Native.DelayedCallClock();
                    Check(rig, steps[i], i);
                }
                for (int frame = 0; frame < 12; ++frame)
                    yield return null;
                Assert.Equal(1, rig.target.calls.Count, "one call of the method");
                Assert.True(rig.target.calls[0] >= clickedAt + 0.1 - 1e-6 && rig.target.calls[0] < clickedAt + 0.1 + 1.5 / 60,
                            "called at the first update 0.1 s after the click: " + (rig.target.calls[0] - clickedAt));
            }
            finally
            {
                rig.scene.Discard();
            }
        }

        // Held down, every event counts: the method and the listener on each, the sound on the
        // invoking event (here the press) only.
        [CorvaTest]
        public static IEnumerator HeldDownEveryEventCountsAndTheSoundPlaysOnce()
        {
            Rig rig = Make(PointerInputMode.MouseOnly);
            try
            {
                rig.button.repeatWhileHeld = true;
                rig.button.invokeOn = (int)PointerEvent.Down;
                rig.button.invokeDelay = 0f;
                yield return null;
                Step[] steps = {
                    S("pressed", ButtonScene.kMouseDown, kCentre, true, PushButtonState.ACTIVE, 5, 0, 1, 1),
                    S("moved while held", ButtonScene.kMouseMove, kCentre + new Vector2(3f, 0f), true, PushButtonState.ACTIVE, 5, 0, 1, 2),
                    S("moved again", ButtonScene.kMouseMove, kCentre + new Vector2(6f, 0f), true, PushButtonState.ACTIVE, 5, 0, 1, 3),
                    S("released", ButtonScene.kMouseUp, kCentre + new Vector2(6f, 0f), false, PushButtonState.OVER, kHidden, 0, 1, 3),
                };
                IEnumerator run = Run(rig, steps);
                while (run.MoveNext())
                    yield return run.Current;
                yield return null;
                Assert.Equal(3, rig.target.calls.Count, "a call for each event while held");
            }
            finally
            {
                rig.scene.Discard();
            }
        }
    }
}
