// The scroll list's visibility pass, drawn: a column of 30 items of 20 pixels in a window of 110
// (5.5 items) at several scroll positions. Which items are shown, hidden (and deactivated) and
// clipped is worked out here from the window's edges and the mover's place; the frame shows each
// shown item's colour on its rows and nothing beyond the window's edges, the edge items cut there.
// Managed items stay active when hidden.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using SpriteKitTests;

namespace SpriteKitControlsTests.Drawn
{
    public static class ListVisibilityTests
    {
        static readonly Vector2 kCentre = new Vector2(300f, 600f);
        const float kHalf = 55f, kItem = 20f;

        // Item i spans these world rows with the mover at m: its top and bottom.
        static float Top(int i, float m) { return kCentre.y + kHalf - kItem * i + m; }
        static float Bottom(int i, float m) { return Top(i, m) - kItem; }

        // The item whose rows hold the row.
        static int Covering(float row, float m)
        {
            for (int i = 0; i < 30; ++i)
                if (Bottom(i, m) < row && row < Top(i, m))
                    return i;
            return -1;
        }

        [CorvaTest]
        public static IEnumerator AColumnOfThirtyInAWindowOfFiveAndAHalf()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeList list = scene.Column("List", kCentre, new Vector2(100f, 2f * kHalf), null);
                List<UIListItemButton> items = scene.Fill(list, 30, kItem, 100f);
                Assert.Equal(490f, list.ScrollMax, "600 of content in 110");
                foreach (float offset in new[] { 0f, 100f, 137f, 490f, 247f })
                {
                    list.ScrollListTo(offset / 490f);
                    float m = list.Mover.transform.localPosition.y;
                    Assert.Near(offset, m, 1e-3, "the mover's offset");
                    // The first item whose bottom is at or below the window's top, the last the first
                    // after it whose bottom reaches the window's bottom.
                    int first = 0;
                    while (Bottom(first, m) > kCentre.y + kHalf)
                        ++first;
                    int last = first;
                    while (last < 29 && Bottom(last, m) > kCentre.y - kHalf)
                        ++last;
                    string at = "at " + offset + ": ";
                    Assert.Equal(last - first + 1, list.Visible.Count, at + "visible items " + first + " to " + last);
                    Assert.True(ReferenceEquals(list.Visible[0], items[first]), at + "the first visible");
                    for (int i = 0; i < 30; ++i)
                    {
                        bool shown = i >= first && i <= last;
                        Assert.Equal(shown, items[i].gameObject.activeSelf, at + "item " + i + " active");
                        Assert.Equal(!shown, items[i].IsHidden(), at + "item " + i + " hidden");
                        bool cut = shown && (Top(i, m) > kCentre.y + kHalf + 1e-3f || Bottom(i, m) < kCentre.y - kHalf - 1e-3f);
                        if (shown)
                            Assert.Equal(cut, items[i].Clipped, at + "item " + i + " clipped");
                    }
                    yield return null;
                    for (int i = first; i <= last; ++i)
                    {
                        float top = Mathf.Min(Top(i, m), kCentre.y + kHalf), bottom = Mathf.Max(Bottom(i, m), kCentre.y - kHalf);
                        if (top - bottom < 3f)
                            continue;
                        Vector2 row = new Vector2(kCentre.x, (top + bottom) / 2f);
                        Assert.Equal(i % 30, ListScene.CellAt(row), at + "item " + i + " drawn at row " + row.y + " (" + ButtonScene.Describe(row) + ")");
                    }
                    Vector2 above = new Vector2(kCentre.x, kCentre.y + kHalf + 2f), below = new Vector2(kCentre.x, kCentre.y - kHalf - 2f);
                    Assert.Equal(-1, ListScene.CellAt(above), at + "nothing above the window (" + ButtonScene.Describe(above) + ")");
                    Assert.Equal(-1, ListScene.CellAt(below), at + "nothing below it (" + ButtonScene.Describe(below) + ")");
                    Vector2 insideTop = new Vector2(kCentre.x, kCentre.y + kHalf - 1.5f), insideBottom = new Vector2(kCentre.x, kCentre.y - kHalf + 1.5f);
                    Assert.Equal(Covering(insideTop.y, m) % 30, ListScene.CellAt(insideTop), at + "an item reaches the window's top");
                    Assert.Equal(Covering(insideBottom.y, m) % 30, ListScene.CellAt(insideBottom), at + "and its bottom");
                }
            }
            finally
            {
                scene.Discard();
            }
        }

        // Each shown item's box covers the part of it the window shows, as a trigger, and a hidden
        // item's box has no size, at every place of a scroll through the list in steps that cut the
        // items anywhere and back: worked out from the window's edges and the mover's place.
        [CorvaTest]
        public static IEnumerator ShownItemsBoxesCoverWhatTheWindowShows()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeList list = scene.Column("Boxes", kCentre, new Vector2(100f, 2f * kHalf), null);
                List<UIListItemButton> items = scene.Fill(list, 30, kItem, 100f);
                yield return null;
                List<float> offsets = new List<float>();
                for (float o = 0f; o <= 490f; o += 7.25f)
                    offsets.Add(o);
                for (float o = 490f; o >= 0f; o -= 13.5f)
                    offsets.Add(o);
                foreach (float offset in offsets)
                {
                    list.ScrollListTo(offset / 490f);
                    float m = list.Mover.transform.localPosition.y;
                    string at = "at " + offset + ": ";
                    for (int i = 0; i < 30; ++i)
                    {
                        BoxCollider box = items[i].collider as BoxCollider;
                        Assert.True(box != null, at + "item " + i + " has its box");
                        float top = Mathf.Min(Top(i, m), kCentre.y + kHalf), bottom = Mathf.Max(Bottom(i, m), kCentre.y - kHalf);
                        if (!items[i].gameObject.activeSelf)
                        {
                            Assert.True(box.size == Vector3.zero, at + "hidden item " + i + ": a box of no size, not " + box.size);
                            continue;
                        }
                        Assert.True(top >= bottom, at + "item " + i + " is shown only inside the window (or on its edge)");
                        Assert.True(box.isTrigger, at + "item " + i + "'s box is a trigger");
                        SpriteHarness.Near(new Vector3(100f, top - bottom, 0f), box.size, 1e-3, at + "item " + i + "'s box size");
                        Vector3 centre = items[i].transform.TransformPoint(box.center);
                        Assert.Near(kCentre.x, centre.x, 1e-3, at + "item " + i + "'s box centre across");
                        Assert.Near((top + bottom) / 2f, centre.y, 1e-3, at + "item " + i + "'s box centre along");
                    }
                }
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator ManagedItemsStayActiveWhenHidden()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeList list = scene.Column("List", kCentre, new Vector2(100f, 2f * kHalf), null);
                List<StubListItem> stubs = new List<StubListItem>();
                for (int i = 0; i < 30; ++i)
                {
                    StubListItem stub = scene.stage.Made("Stub " + i).AddComponent(typeof(StubListItem)) as StubListItem;
                    stub.managed = i % 2 == 0;
                    list.AddItem(stub);
                    stubs.Add(stub);
                }
                list.ScrollListTo(1f);
                for (int i = 0; i < 24; ++i)
                {
                    Assert.True(stubs[i].hidden, "item " + i + " is hidden");
                    Assert.Equal(stubs[i].managed, stubs[i].gameObject.activeSelf, "item " + i + ": active only when managed");
                }
                for (int i = 24; i < 30; ++i)
                    Assert.True(!stubs[i].hidden && stubs[i].gameObject.activeSelf, "item " + i + " shown");
                // Only the items that left or entered are touched again.
                int hidesBefore = stubs[10].hides;
                list.ScrollListTo(0.99f);
                Assert.Equal(hidesBefore, stubs[10].hides, "an item far outside is not hidden again");
                yield return null;
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
