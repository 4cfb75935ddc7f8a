// The scroll list's scrolling: the finger followed inside the content and resisted past the ends
// (half the speed half an allowance past, none a whole allowance past), the coast after a release
// (113 frames and about 0.238 from a sampled 0.01 a frame), the spring-back, snapping to the
// nearest item over at least minSnapDuration, scrolling to an item (also past the end, where it
// stays), the wheel through SDL in both directions, the scroll bar both ways, and a content with
// nothing to scroll, which keeps every motion at 0.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using SpriteKitTests;

namespace SpriteKitControlsTests
{
    public static class ListScrollingTests
    {
        static readonly Vector2 kCentre = new Vector2(300f, 600f);

        // A drag step of a finger from one world point to another, its rays along +z as the
        // camera casts them.
        public static POINTER_INFO Drag(Vector2 from, Vector2 to)
        {
            POINTER_INFO p = new POINTER_INFO();
            p.kind = PointerKind.Touch;
            p.pointerEvent = PointerEvent.DownMove;
            p.isDown = true;
            p.previousRay = new Ray(new Vector3(from.x, from.y, -10f), Vector3.forward);
            p.currentRay = new Ray(new Vector3(to.x, to.y, -10f), Vector3.forward);
            p.movement = new Vector3(to.x - from.x, to.y - from.y, 0f);
            p.pressPosition = new Vector3(from.x - 100f, from.y, 0f);
            p.position = new Vector3(to.x, to.y, 0f);
            return p;
        }

        static ProbeList Thirty(ListScene scene, string name, System.Action<ProbeList> configure, out List<UIListItemButton> items)
        {
            ProbeList list = scene.Column(name, kCentre, new Vector2(100f, 110f), configure);
            items = scene.Fill(list, 30, 20f, 100f);
            return list;
        }

        [CorvaTest]
        public static IEnumerator TheFingerIsResistedPastTheEnds()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                List<UIListItemButton> items;
                ProbeList list = Thirty(scene, "List", null, out items);
                // Half a window (55) of the scrollable 490.
                float allowance = 110f / 490f * 0.5f;
                Assert.Near(allowance, list.Overscroll, 1e-6, "the overscroll allowance");
                Vector2 at = kCentre;
                list.ScrollListTo(0.5f);
                list.ScrollDragged(Drag(at, at + new Vector2(0f, 4.9f)));
                Assert.Near(0.51, list.ScrollPosition, 1e-5, "inside the content the list follows a finger moving up fully");
                SpriteHarness.Near(new Vector3(0f, 0.51f * 490f, 0f), list.Mover.transform.localPosition, 1e-3, "the mover with it");
                // A finger step of 1e-4 of the extent.
                Vector2 up = new Vector2(0f, 0.049f), down = new Vector2(0f, -0.049f);
                float[] past = { 0.5f, 1f };
                foreach (float fraction in past)
                {
                    float start = 1f + fraction * allowance;
                    list.ScrollListTo(start);
                    list.ScrollDragged(Drag(at, at + up));
                    float moved = (list.ScrollPosition - start) / 1e-4f;
                    Assert.Near(fraction == 1f ? 0.0 : 0.5, moved, 0.01, fraction + " of the allowance past the end: the share of the finger's speed");
                    start = -fraction * allowance;
                    list.ScrollListTo(start);
                    list.ScrollDragged(Drag(at, at + down));
                    moved = (start - list.ScrollPosition) / 1e-4f;
                    Assert.Near(fraction == 1f ? 0.0 : 0.5, moved, 0.01, fraction + " of the allowance before the start");
                }
                ProbeList reverse = scene.Column("Reverse", kCentre + new Vector2(200f, 0f), new Vector2(100f, 110f), l => l.direction = ScrollDirection.Reverse);
                scene.Fill(reverse, 30, 20f, 100f);
                reverse.ScrollListTo(0.5f);
                reverse.ScrollDragged(Drag(at, at + new Vector2(0f, 4.9f)));
                Assert.Near(0.49, reverse.ScrollPosition, 1e-5, "a Reverse column goes back under a finger moving up");
                ProbeList row = scene.List<ProbeList>("Row", kCentre + new Vector2(0f, -300f), new Vector2(110f, 100f), null);
                scene.Fill(row, 30, 20f, 100f);
                row.ScrollListTo(0.5f);
                row.ScrollDragged(Drag(at, at + new Vector2(-4.9f, 0f)));
                Assert.Near(0.51, row.ScrollPosition, 1e-5, "a row goes on under a finger moving left");
                Vector3 still = row.Mover.transform.localPosition;
                POINTER_INFO none = Drag(at, at);
                row.Delta = 0.3f;
                row.ScrollDragged(none);
                Assert.True(row.Delta == 0f && row.Mover.transform.localPosition == still, "a step without movement stops the speed and moves nothing");
                yield return null;
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator ACoastFromAHundredthAFrame()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                List<UIListItemButton> items;
                ProbeList list = Thirty(scene, "List", null, out items);
                yield return null;
                list.ScrollListTo(0.3f);
                list.ReleaseWithSpeed(0.01f);
                Assert.Equal(0.01f, list.Delta, "the release takes the sampled speed");
                int frames = 0;
                while (list.Scrolling && frames < 300)
                {
                    yield return null;
                    ++frames;
                }
                // 0.01 x 0.96^n falls below 0.0001 at n = 113; the distance is the sum of the 112
                // steps before, 0.01 x 0.96 x (1 - 0.96^112) / 0.04.
                Assert.Equal(113, frames, "frames of coasting");
                double expected = 0.01 * 0.96 * (1.0 - System.Math.Pow(0.96, 112)) / 0.04;
                Assert.Near(expected, list.ScrollPosition - 0.3, 1e-4, "the distance (about 0.238)");
                Assert.Near(0.2375, expected, 1e-4, "as the figure");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator APositionPastTheEndSpringsBack()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                List<UIListItemButton> items;
                ProbeList list = Thirty(scene, "List", null, out items);
                yield return null;
                list.Apply(1.05f);
                list.Delta = 0f;
                list.ReleaseWithSpeed(0f);
                yield return null;
                // One frame of the fake clock (1/60 s) against the time constant of 0.166 s.
                Assert.Near(1.05 - 0.05 * (1.0 / 60.0) / 0.166, list.ScrollPosition, 2e-5, "the first step back");
                int frames = 0;
                float previous = list.ScrollPosition;
                while (list.Scrolling && frames < 600)
                {
                    yield return null;
                    ++frames;
                    Assert.True(list.ScrollPosition <= previous, "always back towards the end");
                    previous = list.ScrollPosition;
                }
                Assert.True(!list.Scrolling && list.ScrollPosition <= 1.001f && list.ScrollPosition >= 1f, "at rest at the end: " + list.ScrollPosition);
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator ASnapCentresTheNearestItem()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                Assert.Near(0.02, Time.fixedDeltaTime, 1e-6, "the engine's fixed step");
                List<UIListItemButton> items;
                ProbeList list = Thirty(scene, "List", l => l.snap = true, out items);
                List<IUIListObject> snapped = new List<IUIListObject>();
                list.AddItemSnappedListener(item => snapped.Add(item));
                yield return null;
                list.ScrollListTo(0.3f);
                list.ReleaseWithSpeed(0.01f);
                // Coasting would stop 0.01 / 0.04 = 0.25 further, at 0.55: item i is centred at
                // (20 i - 45) / 490, nearest for i = 16. Its duration: 0.02 x (-4 + 2) / log10(0.96).
                Assert.True(list.AutoScrolling, "the release snaps");
                Assert.Near(275.0 / 490.0, list.AutoTarget, 1e-5, "to item 16");
                Assert.Near(0.02 * -2.0 / System.Math.Log10(0.96), list.AutoDuration, 1e-3, "over about 2.26 s");
                Assert.True(snapped.Count == 1 && ReferenceEquals(snapped[0], items[16]), "the snapped listener hears of item 16");
                float start = Time.realtimeSinceStartup;
                while (list.AutoScrolling && Time.realtimeSinceStartup - start < 5f)
                    yield return null;
                Assert.True(Time.realtimeSinceStartup - start >= 2.25f, "the animation took its time");
                Assert.Near(kCentre.y, items[16].transform.position.y, 1e-3, "item 16 is centred");
                // A slow release: the estimate (0.34 s) is shorter than minSnapDuration.
                list.ScrollListTo(0.3f);
                list.ReleaseWithSpeed(0.0002f);
                Assert.Equal(1f, list.AutoDuration, "at least minSnapDuration");
                // No speed: the nearest item to where it is, over minSnapDuration.
                list.ScrollListTo(0.41f);
                list.Delta = 0f;
                list.SnapNow();
                Assert.Near((20.0 * 12 - 45.0) / 490.0, list.AutoTarget, 1e-5, "0.41 is nearest to item 12's centring (0.398)");
                Assert.Equal(1f, list.AutoDuration, "over minSnapDuration");
                // A coefficient outside (0, 1) is taken as the default; a speed that makes no
                // finite estimate takes minSnapDuration.
                list.scrollDecelCoef = 0f;
                list.ScrollListTo(0.3f);
                list.ReleaseWithSpeed(0.01f);
                Assert.Near(0.02 * -2.0 / System.Math.Log10(0.96), list.AutoDuration, 1e-3, "the default deceleration's estimate");
                list.ScrollListTo(0.3f);
                list.ReleaseWithSpeed(float.PositiveInfinity);
                Assert.Equal(1f, list.AutoDuration, "a speed without a finite estimate");
                Assert.Equal(29, list.ScrollTarget.Index, "goes to the end");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator ScrollingToAnItem()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                List<UIListItemButton> items;
                ProbeList list = Thirty(scene, "List", null, out items);
                int heard = 0;
                list.AddItemSnappedListener(item => ++heard);
                yield return null;
                list.ScrollToItem(30, 0.5f);
                Assert.True(list.ScrollTarget == null && !list.AutoScrolling && heard == 0, "an index equal to Count does nothing");
                list.ScrollToItem(-1, 0.5f);
                Assert.True(list.ScrollTarget == null && heard == 0, "nor does -1");
                foreach (float duration in new[] { float.NaN, 0f, -1f })
                {
                    list.ScrollListTo(0f);
                    list.ScrollToItem(10, duration);
                    Assert.True(!list.AutoScrolling, duration + ": a duration that is not positive jumps");
                    Assert.Near((200.0 - 45.0) / 490.0, list.ScrollPosition, 1e-5, duration + ": to item 10's centring");
                }
                Assert.Equal(3, heard, "each scroll to an item is heard");
                // The last item centred lies past the end: the list goes there and stays.
                list.ScrollToItem(29, 0.25f, 0);
                Assert.True(list.AutoScrolling && ReferenceEquals(list.ScrollTarget, items[29]), "an animated scroll");
                for (int frame = 0; frame < 60; ++frame)
                    yield return null;
                Assert.Near((580.0 - 45.0) / 490.0, list.ScrollPosition, 1e-5, "past the end, and still there a second later");
                Assert.Near(kCentre.y, items[29].transform.position.y, 1e-3, "the last item centred");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator TheWheelThroughSDLInBothDirections()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                List<UIListItemButton> items;
                ProbeList list = Thirty(scene, "List", null, out items);
                List<UIListItemButton> reversed;
                Vector2 reverseCentre = kCentre + new Vector2(200f, 0f);
                ProbeList reverse = scene.Column("Reverse", reverseCentre, new Vector2(100f, 110f), l => l.direction = ScrollDirection.Reverse);
                reversed = scene.Fill(reverse, 30, 20f, 100f);
                float[] turn = new float[1];
                PointerInputDelegate listen = (ref POINTER_INFO p) => { if (p.movement.z != 0f) turn[0] = p.movement.z; };
                foreach (UIListItemButton item in items)
                    item.AddInputListener(listen);
                foreach (UIListItemButton item in reversed)
                    item.AddInputListener(listen);
                yield return null;
                foreach (int notches in new[] { -1, 1 })
                {
                    list.ScrollListTo(0.5f);
                    yield return null;
                    turn[0] = 0f;
                    ListScene.Wheel(kCentre, notches);
                    yield return null;
                    Assert.True(turn[0] != 0f && (turn[0] > 0f) == (notches > 0), notches + ": the wheel's turn reached the item: " + turn[0]);
                    Assert.Near(0.5 - turn[0] * 100.0 / 490.0, list.ScrollPosition, 1e-5, notches + ": scrollWheelFactor units a unit of turn");
                    reverse.ScrollListTo(0.5f);
                    yield return null;
                    turn[0] = 0f;
                    ListScene.Wheel(reverseCentre, notches);
                    yield return null;
                    Assert.Near(0.5 + turn[0] * 100.0 / 490.0, reverse.ScrollPosition, 1e-5, notches + ": the other way in a Reverse list");
                }
                // Near the start a turn towards it stops at 0, and a wheel step ends the coast.
                float notch = turn[0] * 100f / 490f;
                list.ScrollListTo(notch / 2f);
                ListScene.Wheel(kCentre, 1);
                yield return null;
                Assert.Equal(0f, list.ScrollPosition, "half a notch from the start, a notch towards it stops at 0");
                list.ScrollListTo(0.5f);
                list.ReleaseWithSpeed(0.05f);
                ListScene.Wheel(kCentre, 1);
                yield return null;
                Assert.False(list.Scrolling, "the coast stopped");
                // A pointing ray's wheel never scrolls the list.
                POINTER_INFO ray = Drag(kCentre, kCentre);
                ray.kind = PointerKind.Pointing;
                ray.pointerEvent = PointerEvent.Hover;
                ray.isDown = false;
                ray.movement = new Vector3(0f, 0f, 2f);
                list.ScrollListTo(0.5f);
                list.ReceivePointer(ray);
                items[12].ReceivePointer(ray);
                Assert.Equal(0.5f, list.ScrollPosition, "a Pointing pointer's wheel scrolls nothing");
                ray.kind = PointerKind.Mouse;
                list.ReceivePointer(ray);
                Assert.Near(0.5 - 200.0 / 490.0, list.ScrollPosition, 1e-5, "the mouse's does, on the list itself too");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator TheScrollBarKeepsInStepBothWays()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                UIKnobSlider bar = scene.Slider("Bar", new Vector2(500f, 300f));
                List<UIListItemButton> items;
                ProbeList list = Thirty(scene, "List", l => l.scrollBar = bar, out items);
                yield return null;
                list.ScrollListTo(0.4f);
                Assert.Near(0.4, bar.Value, 1e-6, "the list moves the bar");
                bar.Value = 0.7f;
                Assert.Near(0.7, list.ScrollPosition, 1e-6, "the bar moves the list");
                SpriteHarness.Near(new Vector3(0f, 0.7f * 490f, 0f), list.Mover.transform.localPosition, 1e-3, "and its mover");
                list.ScrollListTo(1.2f);
                Assert.Equal(1f, bar.Value, "the bar stops at its end when the list overscrolls");
                Assert.Near(1.2, list.ScrollPosition, 1e-6, "and the list keeps its overscroll");
                UIKnobSlider other = scene.Slider("Other", new Vector2(500f, 200f));
                ProbeList fits = scene.Column("Fits", kCentre + new Vector2(200f, 0f), new Vector2(100f, 110f), l => l.scrollBar = other);
                scene.Fill(fits, 3, 20f, 100f);
                yield return null;
                other.Value = 0.5f;
                Assert.Equal(0f, other.Value, "with nothing to scroll the bar is held at 0");
                Assert.Equal(0f, fits.ScrollPosition, "and the list at 0");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator NothingToScrollKeepsEveryMotionAtZero()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                // Five items of 20 in a window of 100: exactly fits (an extent of 0); three fit
                // with room to spare (a negative extent).
                foreach (int count in new[] { 5, 3 })
                {
                    ProbeList list = scene.Column("List " + count, kCentre, new Vector2(100f, 100f), l => l.snap = true);
                    scene.Fill(list, count, 20f, 100f);
                    string what = count + " items: ";
                    Assert.True(count == 5 ? list.ScrollMax == 0f : list.ScrollMax < 0f, what + "the extent " + list.ScrollMax);
                    list.ScrollDragged(Drag(kCentre, kCentre + new Vector2(0f, 7f)));
                    Vector3 m = list.Mover.transform.localPosition;
                    Assert.True(list.ScrollPosition == 0f && m == Vector3.zero, what + "a drag leaves the position at 0: " + list.ScrollPosition + ", mover " + m);
                    list.ScrollWheel(-3f);
                    Assert.Equal(0f, list.ScrollPosition, what + "so does the wheel");
                    list.ScrollToItem(count - 1, 0.5f);
                    Assert.Equal(0f, list.AutoTarget, what + "and a scroll to an item");
                    list.ScrollListTo(0f);
                    list.ReleaseWithSpeed(0.02f);
                    Assert.Equal(0f, list.AutoTarget, what + "and a snap");
                    list.gameObject.SetActive(false);
                }
                yield return null;
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
