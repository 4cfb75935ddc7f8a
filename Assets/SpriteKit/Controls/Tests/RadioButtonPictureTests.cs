// Radio buttons drawn under the one-unit-a-pixel camera and clicked through SDL's mouse events:
// a group of three under one parent with exactly one drawn selected after each click, the
// selected one clicked again (its sound and method, no change call), and the layers' hover and
// press columns.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitControlsTests.Drawn
{
    public static class RadioButtonPictureTests
    {
        static readonly Vector2[] kAt = { new Vector2(100f, 150f), new Vector2(200f, 150f), new Vector2(300f, 150f) };
        static readonly Vector2 kOff = new Vector2(40f, 40f);

        static void ExpectSelected(ProbeRadio[] radios, int which, string at)
        {
            for (int i = 0; i < radios.Length; ++i)
            {
                Assert.Equal(i == which, radios[i].Value, at + ": the value of radio " + i);
                int cell = i == which ? RadioScene.kSelectedCell : RadioScene.kUnselectedCell;
                Assert.Equal(cell, ButtonScene.ColourAt(kAt[i]), at + ": the drawn cell of radio " + i + " (" + ButtonScene.Describe(kAt[i]) + ")");
            }
        }

        [CorvaTest]
        public static IEnumerator ClicksKeepExactlyOneOfAGroupSelected()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                Transform parent = scene.stage.Made("Options").transform;
                ProbeRadio[] radios = new ProbeRadio[3];
                int[] changes = new int[3];
                ClickTarget target = scene.stage.Made("Target").AddComponent(typeof(ClickTarget)) as ClickTarget;
                for (int i = 0; i < 3; ++i)
                {
                    radios[i] = RadioScene.Radio(scene, "Option " + i, parent, kAt[i], 60f, 30f, i == 0);
                    int index = i;
                    radios[i].AddChangeListener(c => { Assert.True(ReferenceEquals(c, radios[index]), "the listener hears its button"); ++changes[index]; });
                    radios[i].clickSound = ButtonScene.Sound(radios[i].gameObject, "Click " + i);
                    radios[i].invokeTarget = target;
                    radios[i].invokeMethod = "Clicked";
                }
                yield return null;
                yield return null;
                ExpectSelected(radios, 0, "at start");
                Assert.True(radios[0].Current == null || !radios[0].Current.IsRunning(), "a button made selected runs no transition at start");
                Assert.True(ReferenceEquals(radios[0].Group, radios[2].Group) && radios[0].Group.key == parent.GetHashCode(), "one group, keyed by the parent");
                Assert.Equal(0, changes[0] + changes[1] + changes[2], "starting notifies nothing");

                int[] order = { 1, 2, 0 };
                int[] expected = new int[3];
                for (int step = 0; step < order.Length; ++step)
                {
                    int was = step == 0 ? 0 : order[step - 1], now = order[step];
                    ButtonScene.Mouse(ButtonScene.kMouseDown, kAt[now], true);
                    yield return null;
                    ButtonScene.Mouse(ButtonScene.kMouseUp, kAt[now], false);
                    yield return null;
                    ExpectSelected(radios, now, "after clicking radio " + now);
                    ++expected[now];
                    ++expected[was];
                    for (int i = 0; i < 3; ++i)
                        Assert.Equal(expected[i], changes[i], "after clicking radio " + now + ": change calls of radio " + i);
                    Assert.Equal(1, Native.AudioSourceOneShotCount(radios[now].clickSound), "the click sound of radio " + now + " once");
                }

                ButtonScene.Mouse(ButtonScene.kMouseDown, kAt[0], true);
                yield return null;
                ButtonScene.Mouse(ButtonScene.kMouseUp, kAt[0], false);
                yield return null;
                ExpectSelected(radios, 0, "the selected one clicked again");
                for (int i = 0; i < 3; ++i)
                    Assert.Equal(expected[i], changes[i], "clicking the selected one notifies nothing: radio " + i);
                Assert.Equal(2, Native.AudioSourceOneShotCount(radios[0].clickSound), "its sound still plays");
                yield return null;
                Assert.Equal(4, target.calls.Count, "and its method still runs (one call per click)");

                ButtonScene.Mouse(ButtonScene.kMouseMove, kOff, false);
                yield return null;
            }
            finally
            {
                scene.Discard();
            }
        }

        // A layer with animations for the display states, the hover and the press: the columns
        // follow the pointer; a finger's release returns to the state's column.
        [CorvaTest]
        public static IEnumerator TheLayersFollowTheHoverAndThePress()
        {
            foreach (PointerInputMode mode in new[] { PointerInputMode.MouseOnly, PointerInputMode.TouchWithEditorSlot })
            {
                ButtonScene scene = new ButtonScene(mode);
                try
                {
                    Vector2 layerAt = new Vector2(200f, 220f);
                    ProbeRadio radio = RadioScene.Radio(scene, "Layered " + mode, scene.stage.Made("Parent").transform, kAt[1], 60f, 30f);
                    // Selected and unselected show cell 4, over cell 5, active cell 2.
                    radio.layers = new SpriteRoot[] { scene.Layer("Layer", layerAt, 20f, new[] { "selected", "UNSELECTED", "Over", "Active" }, new[] { 4, 4, 5, 2 }) };
                    yield return null;
                    yield return null;
                    Assert.Equal(4, ButtonScene.ColourAt(layerAt), mode + ": the layer's unselected column");
                    ButtonScene.Mouse(ButtonScene.kMouseMove, kAt[1], false);
                    yield return null;
                    Assert.Equal(mode == PointerInputMode.MouseOnly ? 5 : 4, ButtonScene.ColourAt(layerAt), mode + ": hovering (only a mouse hovers)");
                    ButtonScene.Mouse(ButtonScene.kMouseDown, kAt[1], true);
                    yield return null;
                    Assert.Equal(2, ButtonScene.ColourAt(layerAt), mode + ": pressed");
                    ButtonScene.Mouse(ButtonScene.kMouseUp, kAt[1], false);
                    yield return null;
                    Assert.True(radio.Value, mode + ": the click selected it");
                    Assert.Equal(RadioScene.kSelectedCell, ButtonScene.ColourAt(kAt[1]), mode + ": drawn selected");
                    Assert.Equal(mode == PointerInputMode.MouseOnly ? 5 : 4, ButtonScene.ColourAt(layerAt), mode + ": released: over for a mouse, the state's column for a finger");
                    radio.noPointerFeedback = true;
                    ButtonScene.Mouse(ButtonScene.kMouseMove, kOff, false);
                    yield return null;
                    ButtonScene.Mouse(ButtonScene.kMouseDown, kAt[1], true);
                    yield return null;
                    Assert.Equal(4, ButtonScene.ColourAt(layerAt), mode + ": without pointer feedback a press keeps the state's column");
                    ButtonScene.Mouse(ButtonScene.kMouseUp, kAt[1], false);
                    ButtonScene.Mouse(ButtonScene.kMouseMove, kOff, false);
                    yield return null;
                }
                finally
                {
                    scene.Discard();
                }
            }
        }
    }
}
