// The slider knob and the knob slider: the knob's travel and collider fit, a ray parallel to the
// knob's plane, the anchor table of the knob's start, the fractions of the travel, and (drawn,
// through SDL's mouse) a press on the bar that gives the value under it and hands the drag to the
// knob, drags within and past the travel, the reports at start and on each change, resizing, and
// an inset that leaves no travel.
using System.Collections;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;
using SpriteKitTests;

namespace SpriteKitControlsTests
{
    public class ProbeKnob : UISliderKnob
    {
        public Vector3 LastTrackPoint { get { return lastTrackPoint; } }
    }

    public static class SliderRig
    {
        // The bar: 100 x 20 centred at (200, 150), so x 150 to 250; filled cell 0, empty cell 1,
        // the knob (10 x 20) normal cell 2, over cell 4, active cell 5.
        public static readonly Vector2 kCentre = new Vector2(200f, 150f);
        public const float kWidth = 100f, kHeight = 20f, kLeft = 150f;

        public static UIKnobSlider Slider(ButtonScene scene, string name, float inset)
        {
            GameObject holder = scene.stage.Made(name);
            holder.transform.position = new Vector3(kCentre.x, kCentre.y, 0f);
            holder.SetActive(false);
            UIKnobSlider slider = holder.AddComponent(typeof(UIKnobSlider)) as UIKnobSlider;
            int[] cells = { 0, 1, 2, 4, 5 };
            for (int i = 0; i < cells.Length; ++i)
                slider.stateAnims[i] = ButtonScene.Anim(slider.stateAnims[i].name, scene.cells[cells[i]]);
            slider.anchor = SpriteRoot.QUAD_ANCHOR.MIDDLE_CENTER;
            slider.renderCamera = scene.camera;
            slider.knobInset = inset;
            slider.knobSize = new Vector2(10f, 10f);
            holder.SetActive(true);
            slider.Setup(kWidth, kHeight, scene.material);
            return slider;
        }
    }

    public static class KnobTests
    {
        [CorvaTest]
        public static IEnumerator TheKnobsTravelAndColliderFit()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                GameObject holder = scene.stage.Made("Knob");
                holder.SetActive(false);
                ProbeKnob knob = holder.AddComponent(typeof(ProbeKnob)) as ProbeKnob;
                knob.anchor = SpriteRoot.QUAD_ANCHOR.MIDDLE_CENTER;
                knob.renderCamera = scene.camera;
                knob.stateAnims[0] = ButtonScene.Anim(UIControlNames.kNormal, scene.cells[2]);
                holder.SetActive(true);
                knob.Setup(20f, 10f, scene.material);
                knob.ColliderScale = new Vector2(2f, 1f);
                knob.TravelStart = Vector3.zero;
                knob.TravelLength = 80f;
                knob.InitKnob();
                BoxCollider box = knob.collider as BoxCollider;
                Assert.True(box != null, "the knob has a box");
                SpriteHarness.Near(new Vector3(40f, 10f, 0.001f), box.size, 1e-4, "a sprite 20 wide scaled (2, 1): 40 wide, 0.001 deep");
                Assert.Equal(20f, knob.GrabMargin, "half the box's width");
                knob.MoveToValue(0.5f);
                SpriteHarness.Near(new Vector3(40f, 0f, 0f), knob.transform.localPosition, 1e-4, "value 0.5 of 80 at x 40");
                Assert.Equal(0.5f, knob.CurrentValue, "and it reads back");
                knob.ColliderScale = new Vector2(float.NaN, 3f);
                knob.FitColliderToSprite();
                SpriteHarness.Near(new Vector3(20f, 30f, 0.001f), box.size, 1e-4, "a NaN scale counts as 1");
                yield return null;

                // A ray parallel to the knob's plane meets it nowhere: the drag skips the event
                // (with the fault the knob jumped to the ray's origin).
                POINTER_INFO p = new POINTER_INFO();
                p.kind = PointerKind.Mouse;
                p.pointerEvent = PointerEvent.Down;
                p.currentRay = new Ray(new Vector3(10f, 0f, -10f), Vector3.forward);
                knob.HandlePointer(ref p);
                SpriteHarness.Near(new Vector3(10f, 0f, 0f), knob.LastTrackPoint, 1e-4, "the press's point on the plane");
                p.pointerEvent = PointerEvent.DownMove;
                p.currentRay = new Ray(new Vector3(70f, 0f, -10f), Vector3.right);
                knob.HandlePointer(ref p);
                SpriteHarness.Near(new Vector3(40f, 0f, 0f), knob.transform.localPosition, 1e-4, "a parallel ray leaves the knob where it was");
                p.currentRay = new Ray(new Vector3(25f, 0f, -10f), Vector3.forward);
                knob.HandlePointer(ref p);
                SpriteHarness.Near(new Vector3(55f, 0f, 0f), knob.transform.localPosition, 1e-4, "the next ray moves it by the distance from the last point met");
                knob.ControlEnabled = false;
                p.currentRay = new Ray(new Vector3(35f, 0f, -10f), Vector3.forward);
                knob.HandlePointer(ref p);
                SpriteHarness.Near(new Vector3(55f, 0f, 0f), knob.transform.localPosition, 1e-4, "a disabled knob does not move");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static void TheKnobStartsByTheBarsAnchor()
        {
            Stage stage = new Stage();
            try
            {
                GameObject holder = stage.Made("Anchors");
                holder.SetActive(false);
                UIKnobSlider slider = holder.AddComponent(typeof(UIKnobSlider)) as UIKnobSlider;
                slider.width = 100f;
                slider.height = 20f;
                slider.knobInset = 10f;
                float w = 100f, h = 20f, i = 10f;
                Vector3[] expected = {
                    new Vector3(i, -0.5f * h, 0f), new Vector3(-0.5f * w + i, -0.5f * h, 0f), new Vector3(-w + i, -0.5f * h, 0f),
                    new Vector3(i, 0f, 0f), new Vector3(-0.5f * w + i, 0f, 0f), new Vector3(-w + i, 0f, 0f),
                    new Vector3(i, 0.5f * h, 0f), new Vector3(-0.5f * w + i, 0.5f * h, 0f), new Vector3(-w + i, 0.5f * h, 0f),
                    new Vector3(-0.5f * w + i, 0f, 0f) };
                for (int a = 0; a < expected.Length; ++a)
                {
                    slider.anchor = (SpriteRoot.QUAD_ANCHOR)a;
                    SpriteHarness.Near(expected[a], slider.ComputeKnobStart(), 1e-5, "anchor " + a);
                }
                slider.anchor = (SpriteRoot.QUAD_ANCHOR)12;
                SpriteHarness.Near(Vector3.zero, slider.ComputeKnobStart(), 0, "an anchor outside the table");
            }
            finally
            {
                stage.Discard();
            }
        }
    }
}

namespace SpriteKitControlsTests.Drawn
{
    public static class KnobSliderPictureTests
    {
        const float kY = 150f;

        static float KnobX(UIKnobSlider slider) { return slider.Knob.transform.position.x; }

        // A finger through SDL at a screen pixel (SDL takes it as a fraction of the view).
        static void Finger(int phase, float x)
        {
            Vector2 w = ButtonScene.Window(new Vector2(x, kY));
            Native.PushSDLFinger(phase, 1, w.x, w.y);
            Native.RouteSDLEvents();
        }

        const int kDown = 0, kMoved = 1, kUp = 2;

        [CorvaTest]
        public static IEnumerator APressOnTheBarHandsTheDragToTheKnob()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.TouchWithEditorSlot);
            try
            {
                UIKnobSlider slider = SliderRig.Slider(scene, "Volume", 10f);
                ClickTarget target = scene.stage.Made("Target").AddComponent(typeof(ClickTarget)) as ClickTarget;
                slider.invokeTarget = target;
                slider.invokeMethod = "Clicked";
                int changes = 0;
                slider.AddChangeListener(c => { Assert.True(ReferenceEquals(c, slider), "the listener hears the slider"); ++changes; });
                yield return null;
                UISliderKnob knob = slider.Knob;
                Assert.True(knob != null && knob.transform.parent == slider.transform && knob.name == "Volume" + UIControlNames.kKnobSuffix, "the knob is the bar's child");
                Assert.True(slider.InsetFraction == 0.1f && Mathf.Abs(slider.TravelFraction - 0.8f) < 1e-6f, "width 100 and inset 10: fractions 0.1 and 0.8");
                // The travel: from local -40 to 40, so world 160 to 240.
                SpriteHarness.Near(new Vector3(-40f, 0f, 0f), knob.TravelStart, 1e-4, "the travel starts at the inset");
                Assert.Equal(80f, knob.TravelLength, "and is the width less both insets");
                Assert.Equal(1, changes, "the default value 0 is reported once at start");
                yield return null;
                Assert.Equal(1, target.calls.Count, "and the method called once");
                Assert.Equal(160f, KnobX(slider), "the knob at value 0");
                FillBarPictureTests.ExpectFill(SliderRig.kLeft, SliderRig.kWidth, 0.1f, 0, 1, kY + 8f, "at 0 the fill ends under the knob's centre");

                const float pressX = 170f;
                float expectValue = (pressX - SliderRig.kCentre.x - (-40f)) / 80f;
                Finger(kDown, pressX);
                yield return null;
                Assert.True(Mathf.Abs(expectValue - slider.Value) < 1e-4f, "the press gives (point - travel start) / travel length: " + expectValue + ", got " + slider.Value);
                Assert.True(Mathf.Abs(pressX - KnobX(slider)) < 1e-2f, "the knob is under the press");
                Assert.Equal(2, changes, "one report");
                Assert.Equal(5, ButtonScene.ColourAt(new Vector2(pressX, kY)), "the knob took the press: drawn active (" + ButtonScene.Describe(new Vector2(pressX, kY)) + ")");

                Finger(kMoved, pressX + 30f);
                yield return null;
                Assert.True(Mathf.Abs(pressX + 30f - KnobX(slider)) < 1e-2f, "a drag of 30 pixels moves the knob 30: " + KnobX(slider));
                Assert.True(Mathf.Abs(0.5f - slider.Value) < 1e-4f, "to value 0.5");
                Assert.Equal(3, changes, "reported");
                FillBarPictureTests.ExpectFill(SliderRig.kLeft, SliderRig.kWidth, 0.5f, 0, 1, kY + 8f, "filled under the knob's centre");
                Assert.Equal(5, ButtonScene.ColourAt(new Vector2(200f, kY)), "the knob drawn active at 200");

                Finger(kMoved, 330f);
                yield return null;
                Assert.True(Mathf.Abs(240f - KnobX(slider)) < 1e-2f, "past the right end the knob stays at the end");
                Assert.Equal(1f, slider.Value, "value 1");
                Assert.Equal(4, changes, "reported");
                Finger(kMoved, 260f);
                yield return null;
                Assert.True(Mathf.Abs(240f - KnobX(slider)) < 1e-2f, "coming back, farther than the grab margin (5) from the end: the knob waits");
                Assert.Equal(4, changes, "no change, no report");
                Finger(kMoved, 243f);
                yield return null;
                Assert.True(Mathf.Abs(238f - KnobX(slider)) < 1e-2f, "within the margin it moves again, by the distance from the margin's edge: " + KnobX(slider));
                Assert.Equal(5, changes, "reported");
                Finger(kUp, 243f);
                yield return null;
                Assert.Equal(2, ButtonScene.ColourAt(new Vector2(238f, kY)), "released: the knob drawn normal");

                slider.Value = slider.Value;
                Assert.Equal(5, changes, "writing the same value reports nothing");
                CapturedLog.Clear();
                slider.Value = float.NaN;
                Assert.True(changes == 5 && Mathf.Abs(slider.Value - 78f / 80f) < 1e-4f, "NaN changes nothing");
                Assert.Equal(1, CapturedLog.CountContaining(UIControlNames.NaNValue("Volume")), "logged naming the slider");
                slider.Value = float.NegativeInfinity;
                Assert.True(slider.Value == 0f && KnobX(slider) == 160f && changes == 6, "-infinity clamps to 0");
                slider.Value = 0.5f;
                yield return null;
                int callsBefore = target.calls.Count;
                Assert.Equal(7, callsBefore, "a method call for each report");

                slider.SetSize(200f, SliderRig.kHeight);
                Assert.Equal(0.5f, slider.Value, "resizing keeps the value");
                SpriteHarness.Near(new Vector3(-90f, 0f, 0f), slider.Knob.TravelStart, 1e-4, "the travel moves with the size");
                Assert.Equal(180f, slider.Knob.TravelLength, "and grows");
                Assert.Equal(200f, KnobX(slider), "the knob stays at value 0.5");
                yield return null;
                FillBarPictureTests.ExpectFill(100f, 200f, 0.5f, 0, 1, kY + 8f, "resized, filled to the knob");
            }
            finally
            {
                scene.Discard();
            }
        }

        // The knob and the empty part follow what is done to the bar's own sprite: hiding,
        // colour, a clipping rectangle and the end of clipping (each of the two checked, so that
        // a part left out of any of them fails).
        [CorvaTest]
        public static IEnumerator TheKnobAndTheEmptyPartFollowTheBar()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                UIKnobSlider slider = SliderRig.Slider(scene, "Followed", 0f);
                yield return null;
                SpriteRoot[] parts = { slider.Knob, slider.emptyPart };
                string[] names = { "the knob", "the empty part" };
                Assert.True(parts[0] != null && parts[1] != null, "the slider made its knob and its empty part");
                slider.Hide(true);
                for (int i = 0; i < parts.Length; ++i)
                    Assert.True(parts[i].IsHidden(), names[i] + " is hidden with the bar");
                slider.Hide(false);
                for (int i = 0; i < parts.Length; ++i)
                    Assert.True(!parts[i].IsHidden(), names[i] + " is shown again with the bar");
                Color tint = new Color(0.25f, 0.5f, 0.75f, 0.5f);
                slider.SetColor(tint);
                for (int i = 0; i < parts.Length; ++i)
                    Assert.True(parts[i].color == tint, names[i] + " takes the bar's colour, not " + parts[i].color);
                // The left half of the bar, its full height.
                Rect left = new Rect(SliderRig.kLeft, SliderRig.kCentre.y - 0.5f * SliderRig.kHeight, 0.5f * SliderRig.kWidth, SliderRig.kHeight);
                slider.SetClippingRect(new Rect3D(left));
                for (int i = 0; i < parts.Length; ++i)
                    Assert.True(parts[i].ClippingRect.GetRect().Equals(slider.ClippingRect.GetRect()), names[i] + " takes the bar's clipping rectangle");
                slider.Clipped = true;
                slider.Unclip();
                for (int i = 0; i < parts.Length; ++i)
                    Assert.True(!parts[i].Clipped, names[i] + " is unclipped with the bar");
                slider.Clipped = true;
                for (int i = 0; i < parts.Length; ++i)
                    Assert.True(parts[i].Clipped, names[i] + " is clipped again with the bar");
            }
            finally
            {
                scene.Discard();
            }
        }

        // An inset of half the bar leaves a travel of zero: the knob stays at the travel's start,
        // and a press gives 0 without dividing by zero.
        [CorvaTest]
        public static IEnumerator AnInsetOfHalfTheBarLeavesNoTravel()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.TouchWithEditorSlot);
            try
            {
                UIKnobSlider slider = SliderRig.Slider(scene, "Stuck", 60f);
                slider.knobColliderScale = new Vector2(float.NaN, 1f);
                slider.defaultValue = 0.7f;
                int stuckChanges = 0;
                slider.AddChangeListener(c => ++stuckChanges);
                yield return null;
                Assert.True(slider.Knob.TravelLength < 0f, "a travel below zero");
                SpriteHarness.Near(slider.Knob.TravelStart, slider.Knob.transform.localPosition, 1e-4, "the knob at the travel's start");
                Assert.True(!float.IsNaN(slider.Knob.CurrentValue) && slider.Knob.CurrentValue == 0f, "its value 0");
                Finger(kDown, 230f);
                yield return null;
                Assert.Equal(0f, slider.Value, "a press gives 0 (" + stuckChanges + " reports; bar collider " + (slider.collider == null ? "none" : ((BoxCollider)slider.collider).size + " at " + ((BoxCollider)slider.collider).center) + ", knob at " + slider.Knob.transform.position + " box " + ((BoxCollider)slider.Knob.collider).size + ")");
                Finger(kMoved, 240f);
                yield return null;
                SpriteHarness.Near(slider.Knob.TravelStart, slider.Knob.transform.localPosition, 1e-4, "a drag leaves it there");
                BoxCollider box = slider.Knob.collider as BoxCollider;
                Assert.Equal(10f, box.size.x, "a NaN collider scale counts as 1");
                Finger(kUp, 240f);
                yield return null;
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
