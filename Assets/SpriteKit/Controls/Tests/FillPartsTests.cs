// The parts the fill bar and the knob slider make: the layers that follow either side of the
// fill, the containers that adopt the empty part and the knob, a batched slider whose knob is
// drawn over the bar in the same batcher, and what the slider hands its knob.
using System.Collections;
using CorvaEngine;
using CorvaTests;
using SpriteKitControlsTests.Drawn;

namespace SpriteKitControlsTests
{
    public static class FillPartsTests
    {
        static UIFillBar Bar(ButtonScene scene, string name, Vector2 at)
        {
            GameObject holder = scene.stage.Made(name);
            holder.transform.position = new Vector3(at.x, at.y, 0f);
            holder.SetActive(false);
            UIFillBar bar = holder.AddComponent(typeof(UIFillBar)) as UIFillBar;
            FillBarPictureTests.Animate(scene, bar.stateAnims, new[] { 0, 1 });
            bar.anchor = SpriteRoot.QUAD_ANCHOR.MIDDLE_CENTER;
            bar.renderCamera = scene.camera;
            return bar;
        }

        [CorvaTest]
        public static IEnumerator TheLayersFollowTheirSideAndContainersAdoptTheParts()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                UIFillBar bar = Bar(scene, "Bar", new Vector2(200f, 150f));
                PlainStateSprite filled = scene.Layer("Filled layer", new Vector2(200f, 200f), 20f, new[] { "filled" }, new[] { 4 });
                PlainStateSprite empty = scene.Layer("Empty layer", new Vector2(200f, 230f), 20f, new[] { "EMPTY" }, new[] { 5 });
                bar.filledLayers = new SpriteRoot[] { filled, null };
                bar.emptyLayers = new SpriteRoot[] { empty };
                bar.value = 0.3f;
                bar.gameObject.SetActive(true);
                bar.Setup(100f, 20f, scene.material);
                RecordingContainer first = scene.scene.Box("First", new Vector3(-100f, 0f, 0f), 1f).gameObject.AddComponent(typeof(RecordingContainer)) as RecordingContainer;
                yield return null;
                Assert.True(Mathf.Abs(filled.truncBottomRight.x - 0.3f) < 1e-6f && filled.truncTopLeft.x == 1f, "the filled layer keeps 0.3 from the left");
                Assert.True(Mathf.Abs(empty.truncTopLeft.x - 0.7f) < 1e-6f && empty.truncBottomRight.x == 1f, "the empty layer 0.7 from the right");
                Assert.True(Mathf.Abs(bar.emptyPart.truncTopLeft.x - 0.7f) < 1e-6f, "as the empty part does");
                bar.Value = 0.8f;
                Assert.True(Mathf.Abs(filled.truncBottomRight.x - 0.8f) < 1e-6f && Mathf.Abs(empty.truncTopLeft.x - 0.2f) < 1e-6f, "and follow each write");
                RecordingControl.Log.Clear();
                bar.Container = first;
                Assert.True(ControlsScene.Logged().StartsWith("First add Bar Empty, First add Filled layer, First add Empty layer"),
                            "the container adopts the empty part, then the layers: " + ControlsScene.Logged());
                RecordingControl.Log.Clear();
                bar.Container = null;
                Assert.True(ControlsScene.Logged().StartsWith("First remove Bar Empty"), "and lets them go: " + ControlsScene.Logged());
                RecordingControl.Log.Clear();
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator ABatchedSlidersKnobIsDrawnOverTheBar()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                SpriteBatcher batcher = FillBarPictureTests.Batcher(scene);
                GameObject holder = scene.stage.Made("Batched slider");
                holder.transform.position = new Vector3(200f, 150f, 0f);
                holder.SetActive(false);
                UIKnobSlider slider = holder.AddComponent(typeof(UIKnobSlider)) as UIKnobSlider;
                int[] cells = { 0, 1, 2, 4, 5 };
                for (int i = 0; i < cells.Length; ++i)
                    slider.stateAnims[i] = ButtonScene.Anim(slider.stateAnims[i].name, scene.cells[cells[i]]);
                slider.anchor = SpriteRoot.QUAD_ANCHOR.MIDDLE_CENTER;
                slider.renderCamera = scene.camera;
                slider.managed = true;
                slider.manager = batcher;
                slider.drawLayer = 2;
                slider.knobInset = 10f;
                slider.knobSize = new Vector2(10f, 10f);
                slider.defaultValue = 0.5f;
                holder.SetActive(true);
                slider.Setup(100f, 20f, scene.material);
                int heard = 0;
                PointerInputDelegate listener = (ref POINTER_INFO p) => ++heard;
                yield return null;
                UISliderKnob knob = slider.Knob;
                Assert.True(knob.managed && ReferenceEquals(knob.manager, batcher) && batcher.HasSprite(knob), "the knob is in the bar's batcher");
                Assert.Equal(3, knob.drawLayer, "one draw layer over the bar");
                Assert.Equal((int)PushButtonState.NORMAL, knob.ControlState, "normal after its active and normal set-up");
                Assert.True(batcher.HasSprite(slider.emptyPart), "the empty part too");
                yield return null;
                Assert.Equal(2, ButtonScene.ColourAt(new Vector2(200f, 150f)), "the knob drawn over the bar at value 0.5 (" + ButtonScene.Describe(new Vector2(200f, 150f)) + ")");
                FillBarPictureTests.ExpectFill(150f, 100f, 0.5f, 0, 1, 158f, "the bar filled to the knob");
                slider.ControlEnabled = false;
                Assert.True(!knob.ControlEnabled && knob.ControlState == (int)PushButtonState.DISABLED, "disabling the slider disables the knob");
                slider.ControlEnabled = true;
                slider.SetInputListener(listener);
                POINTER_INFO pointer = new POINTER_INFO();
                pointer.pointerEvent = PointerEvent.Hover;
                knob.ReceivePointer(pointer);
                Assert.Equal(1, heard, "the slider's input listener is the knob's too");
                slider.RemoveInputListener(listener);
                knob.ReceivePointer(pointer);
                Assert.Equal(1, heard, "and leaves it with the slider");
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
