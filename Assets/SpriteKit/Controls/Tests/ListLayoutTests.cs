// The scroll list's layout: content lengths with and without spacing at the ends, rows and
// columns in both directions with the three alignments (and an alignment outside them as the
// centre), the incremental layout placing appended items where the full layout puts them, an item
// whose far edge lies on the leading window edge, a content that fits, an animated removal that
// blocks the routing once, the eased return to position 1, and bad window settings.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using SpriteKitTests;

namespace SpriteKitControlsTests
{
    public static class ListLayoutTests
    {
        [CorvaTest]
        public static IEnumerator ContentLengthsCountTheSpacing()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                foreach (bool ends in new[] { true, false })
                {
                    ProbeList list = scene.Column("List " + ends, new Vector2(160f, 240f), new Vector2(100f, 20f), l =>
                    {
                        l.itemSpacing = 2f;
                        l.spacingAtEnds = ends;
                    });
                    scene.Fill(list, 3, 10f, 40f);
                    // Three items of 10 with one spacing of 2 each, the last dropped without ends.
                    Assert.Equal(ends ? 36f : 34f, list.ContentLength, "content length, spacing at the ends " + ends);
                    list.RepositionItems();
                    Assert.Equal(ends ? 36f : 34f, list.ContentLength, "the full layout agrees with the appends");
                    // Ends of 2 x 2 with them; the window of 20.
                    Assert.Equal(ends ? 36f + 4f - 20f : 34f - 20f, list.ScrollMax, "how far it scrolls");
                }
                yield return null;
            }
            finally
            {
                scene.Discard();
            }
        }

        // Items of two sizes in a window 100 x 80 with spacing 3 and extra end space 1; each case's
        // positions worked out from the leading window edge along the flow.
        [CorvaTest]
        public static IEnumerator RowsAndColumnsInBothDirectionsWithEachAlignment()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                const float w = 100f, h = 80f, s = 3f, extra = 1f;
                Vector2[] sizes = { new Vector2(20f, 10f), new Vector2(30f, 14f), new Vector2(16f, 6f) };
                ItemAlignment[] alignments = { ItemAlignment.Center, ItemAlignment.TopOrLeft, ItemAlignment.BottomOrRight, (ItemAlignment)5 };
                int made = 0;
                foreach (ScrollOrientation orientation in new[] { ScrollOrientation.Horizontal, ScrollOrientation.Vertical })
                    foreach (ScrollDirection direction in new[] { ScrollDirection.Forward, ScrollDirection.Reverse })
                        foreach (ItemAlignment alignment in alignments)
                        {
                            string what = orientation + " " + direction + " " + (int)alignment;
                            ProbeList list = scene.List<ProbeList>("List " + made++, new Vector2(160f, 240f), new Vector2(w, h), l =>
                            {
                                l.orientation = orientation;
                                l.direction = direction;
                                l.alignment = alignment;
                                l.itemSpacing = s;
                                l.extraEndSpacing = extra;
                            });
                            List<UIListItemButton> items = new List<UIListItemButton>();
                            for (int i = 0; i < sizes.Length; ++i)
                            {
                                UIListItemButton item = scene.Item(what + " " + i, sizes[i].x, sizes[i].y, i);
                                list.AddItem(item);
                                items.Add(item);
                            }
                            bool vertical = orientation == ScrollOrientation.Vertical;
                            bool forward = direction == ScrollDirection.Forward;
                            // The leading edge of the first item, and the flow's sense along the axis.
                            float edge = (vertical ? h / 2f : w / 2f) - s - extra;
                            float flow = vertical == forward ? -1f : 1f;
                            float leading = vertical ? (forward ? edge : -edge) : (forward ? -edge : edge);
                            for (int i = 0; i < items.Count; ++i)
                            {
                                float length = vertical ? sizes[i].y : sizes[i].x, thickness = vertical ? sizes[i].x : sizes[i].y;
                                float along = leading + flow * length / 2f;
                                float room = (vertical ? w : h) / 2f - thickness / 2f;
                                float across = alignment == ItemAlignment.TopOrLeft ? (vertical ? -room : room)
                                             : alignment == ItemAlignment.BottomOrRight ? (vertical ? room : -room) : 0f;
                                Vector3 expected = vertical ? new Vector3(across, along, 0f) : new Vector3(along, across, 0f);
                                SpriteHarness.Near(expected, items[i].transform.localPosition, what + ": item " + i);
                                Assert.Equal(i, items[i].Index, what + ": index");
                                leading += flow * (length + s);
                            }
                            List<Vector3> appended = new List<Vector3>();
                            foreach (UIListItemButton item in items)
                                appended.Add(item.transform.localPosition);
                            float length0 = list.ContentLength;
                            list.RepositionItems();
                            for (int i = 0; i < items.Count; ++i)
                                SpriteHarness.Near(appended[i], items[i].transform.localPosition, what + ": the full layout puts item " + i + " where the appends did");
                            Assert.Equal(length0, list.ContentLength, what + ": and finds the same length");
                            Assert.Equal((vertical ? 10f + 14f + 6f : 20f + 30f + 16f) + 3f * s, list.ContentLength, what + ": the lengths plus a spacing each");
                            list.gameObject.SetActive(false);
                        }
                yield return null;
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator AnItemOnTheLeadingEdgeIsTheFirstVisible()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                // 30 items of 20 in a window of 88: a scroll extent of 512, so that 20/512 moves the
                // mover by exactly 20 and item 0's bottom edge (24 in the mover) meets the window's
                // top (44 - 20).
                ProbeList list = scene.Column("List", new Vector2(160f, 240f), new Vector2(100f, 88f), null);
                List<UIListItemButton> items = scene.Fill(list, 30, 20f, 100f);
                Assert.Equal(512f, list.ScrollMax, "the extent");
                list.ScrollListTo(20f / 512f);
                SpriteHarness.Near(new Vector3(0f, 20f, 0f), list.Mover.transform.localPosition, "the mover");
                Assert.True(ReferenceEquals(list.Visible[0], items[0]), "the item whose far edge is on the leading edge is the first visible");
                Assert.True(items[0].gameObject.activeSelf && !items[0].IsHidden() && items[0].Clipped, "shown and clipped");
                list.ScrollListTo(20.5f / 512f);
                Assert.True(ReferenceEquals(list.Visible[0], items[1]), "a little further it is gone");
                Assert.True(!items[0].gameObject.activeSelf && items[0].IsHidden(), "hidden and deactivated");
                yield return null;
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator AContentThatFitsNeverMovesTheMover()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                Vector3 offset = new Vector3(3f, -2f, 0f);
                ProbeList list = scene.Column("List", new Vector2(160f, 240f), new Vector2(100f, 110f), l => l.moverOffset = offset);
                scene.Fill(list, 3, 20f, 100f);
                Assert.True(list.ScrollMax < 0f, "everything fits: a negative extent");
                foreach (float p in new[] { 0.7f, 1f, -0.3f, 2f })
                {
                    list.ScrollListTo(p);
                    SpriteHarness.Near(offset, list.Mover.transform.localPosition, "at " + p + " the mover stays at its offset");
                }
                list.ScrollListTo(float.NaN);
                Assert.Equal(2f, list.ScrollPosition, "a NaN position changes nothing");
                yield return null;
            }
            finally
            {
                scene.Discard();
            }
        }

        // A press and release on a box beside the list, over two frames; whether the box heard
        // the press is read after the second.
        static void Press(Vector2 at, bool down)
        {
            if (down)
                RecordingControl.Log.Clear();
            ButtonScene.Mouse(down ? ButtonScene.kMouseDown : ButtonScene.kMouseUp, at, down);
        }

        static bool Heard()
        {
            bool heard = RecordingControl.Log.Contains("Box Down");
            RecordingControl.Log.Clear();
            return heard;
        }

        [CorvaTest]
        public static IEnumerator AnAnimatedRemovalSlidesUnderOneBlock()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                Vector2 box = new Vector2(40f, 40f);
                scene.buttons.scene.Box("Box", new Vector3(box.x, box.y, 0f), 30f);
                ProbeList list = scene.Column("List", new Vector2(160f, 240f), new Vector2(100f, 200f), null);
                List<UIListItemButton> items = scene.Fill(list, 5, 20f, 100f);
                yield return null;
                Press(box, true);
                yield return null;
                Press(box, false);
                yield return null;
                Assert.True(Heard(), "a press reaches the box at first");
                float start = Time.realtimeSinceStartup;
                list.RemoveItem(1, false, true);
                Assert.Equal(4, list.Tweens, "every remaining item slides to its place (the first to where it is)");
                SpriteHarness.Near(new Vector3(0f, 50f, 0f), items[2].transform.localPosition, "not moved yet");
                // A second animated removal during the slide takes no second block.
                list.RemoveItem(list.Count - 2, false, true);
                SpriteHarness.Near(new Vector3(0f, 70f, 0f), items[2].transform.localPosition, "the new layout ends the running slides at their places");
                Press(box, true);
                yield return null;
                Press(box, false);
                yield return null;
                Assert.False(Heard(), "the routing is blocked while items slide");
                float y = items[4].transform.localPosition.y;
                Assert.True(y > 30f && y < 50f, "item 4 on its way up from where the first slide ended: " + y);
                start = Time.realtimeSinceStartup;
                while (list.Tweens > 0 && Time.realtimeSinceStartup - start < 2f)
                    yield return null;
                Assert.True(Time.realtimeSinceStartup - start >= 0.45f, "the slide lasts its half second");
                SpriteHarness.Near(new Vector3(0f, 50f, 0f), items[4].transform.localPosition, "item 4 in the third place");
                Press(box, true);
                yield return null;
                Press(box, false);
                yield return null;
                Assert.True(Heard(), "the one block is lifted when the last slide ends");
            }
            finally
            {
                ButtonScene.Mouse(ButtonScene.kMouseMove, new Vector2(2f, 2f), false);
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator AnAnimatedRemovalAtTheEndEasesBackToOne()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeList list = scene.Column("List", new Vector2(160f, 240f), new Vector2(100f, 110f), null);
                scene.Fill(list, 10, 20f, 100f);
                Assert.Equal(90f, list.ScrollMax, "200 of content in 110");
                list.ScrollListTo(1f);
                yield return null;
                list.RemoveItem(4, false, true);
                // The same offset (90) in the new extent of 70 is past the end: no jump.
                SpriteHarness.Near(new Vector3(0f, 90f, 0f), list.Mover.transform.localPosition, "the mover has not jumped");
                yield return null;
                float previous = list.ScrollPosition;
                Assert.True(previous > 1.2f && previous <= 90f / 70f + 1e-5f, "the timer starts from the old offset: " + previous);
                for (int frame = 0; frame < 45; ++frame)
                {
                    yield return null;
                    Assert.True(list.ScrollPosition <= previous + 1e-6f && list.ScrollPosition >= 1f, "eased down towards 1: " + list.ScrollPosition);
                    previous = list.ScrollPosition;
                }
                Assert.Near(1.0, list.ScrollPosition, 1e-6, "and at 1 once the half second is over");
                SpriteHarness.Near(new Vector3(0f, 70f, 0f), list.Mover.transform.localPosition, "the end of the new extent");
                SpriteHarness.Near(new Vector3(160f, 240f, 0f), list.transform.position, "the timer never moved the list");
            }
            finally
            {
                scene.Discard();
            }
        }

        // Items added without immediate layout wait for the next frame; a moved list takes its
        // window along, and with clipWhenMoving shows what the window then covers at once.
        [CorvaTest]
        public static IEnumerator PendingItemsAndAMovedList()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeList list = scene.Column("List", new Vector2(160f, 240f), new Vector2(100f, 110f), l => l.positionItemsImmediately = false);
                List<UIListItemButton> items = scene.Fill(list, 8, 20f, 100f);
                Assert.Equal(8, list.Pending, "laid out at the next frame");
                yield return null;
                Assert.Equal(0, list.Pending, "the frame laid them out");
                SpriteHarness.Near(new Vector3(0f, 45f - 7f * 20f, 0f), items[7].transform.localPosition, "where an immediate layout puts them");
                Assert.Equal(6, list.Visible.Count, "and the visibility pass ran");
                list.transform.position = new Vector3(160f, 270f, 0f);
                yield return null;
                Assert.Near(270.0 + 55.0, list.Window.topLeft.y, 1e-3, "the window's rectangle follows the list");
                list.clipWhenMoving = true;
                list.Mover.transform.localPosition = new Vector3(0f, 50f, 0f);
                list.transform.position = new Vector3(160f, 280f, 0f);
                yield return null;
                Assert.True(ReferenceEquals(list.Visible[0], items[2]), "with clipWhenMoving the pass runs when the list moves");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator BadWindowSettingsGiveFinitePositions()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                Vector2[] windows = { Vector2.zero, new Vector2(-50f, -110f), new Vector2(float.NaN, float.NaN) };
                int k = 0;
                foreach (Vector2 window in windows)
                {
                    ProbeList list = scene.Column("List " + k++, new Vector2(160f, 240f), window, l =>
                    {
                        l.itemSpacing = -4f;
                        l.scrollDecelCoef = 1.5f;
                        l.positionEasing = 99;
                    });
                    List<UIListItemButton> items = scene.Fill(list, 4, 20f, 100f);
                    list.ScrollListTo(0.5f);
                    list.ReleaseWithSpeed(0.3f);
                    list.RemoveItem(1, false, true);
                    for (int frame = 0; frame < 3; ++frame)
                        yield return null;
                    list.SnapNow();
                    yield return null;
                    string what = "window " + window;
                    Vector3 m = list.Mover.transform.localPosition;
                    Assert.True(!float.IsNaN(m.x + m.y + m.z) && !float.IsInfinity(m.x + m.y + m.z), what + ": a finite mover " + m);
                    Assert.True(!float.IsNaN(list.ScrollPosition) && !float.IsInfinity(list.ScrollPosition), what + ": a finite position");
                    foreach (UIListItemButton item in items)
                    {
                        Vector3 p = item.transform.localPosition;
                        Assert.True(!float.IsNaN(p.x + p.y) && !float.IsInfinity(p.x + p.y), what + ": a finite item position " + p);
                    }
                    Vector3 box = ((BoxCollider)list.collider).size;
                    Assert.True(box.x >= 0f && box.y >= 0f && !float.IsNaN(box.x + box.y), what + ": a window box of no negative size " + box);
                }
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
