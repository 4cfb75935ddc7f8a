// The scroll list's items and selection: a list used before its Start, appends that never
// animate, prefab entries that reuse the first prefab, removals and the clear that destroys a few
// items a frame, the selection and its notifications, the Reverse start, and the bad input of
// scenes and scripts (objects without an item, none entries, indices outside the list).
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;
using SpriteKitTests;

namespace SpriteKitControlsTests
{
    public static class ListItemTests
    {
        [CorvaTest]
        public static IEnumerator AListUsedBeforeItsStartStartsFirst()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                UIListItemButton a = scene.Item("A", 100f, 20f, 0), b = scene.Item("B", 100f, 20f, 1), c = scene.Item("C", 100f, 20f, 2);
                GameObject plain = scene.stage.Made("Plain");
                ProbeList list = scene.Column("List", new Vector2(160f, 240f), new Vector2(100f, 110f), l =>
                {
                    l.sceneItems = new GameObject[] { a.gameObject, null, plain };
                });
                CapturedLog.Clear();
                Assert.True(list.Mover == null, "no mover before Start");
                list.AddItem(c);
                Assert.True(list.Mover != null && list.Mover.name == "Mover" && list.Mover.transform.parent == list.transform,
                            "AddItem ran Start: the mover is the list's child");
                Assert.Equal(2, list.Count, "the scene's item first, then the new one; the none entry skipped, the plain object refused");
                Assert.True(ReferenceEquals(list.GetItem(0), a) && ReferenceEquals(list.GetItem(1), c), "in order");
                Assert.Equal(1, CapturedLog.CountContaining("\"Plain\" has no list item component; the scroll list \"List\""),
                             "the object without an item is named with the list");
                Assert.True(a.transform.parent == list.Mover.transform && ReferenceEquals(a.list, list), "items are the mover's children and know their list");
                Assert.Equal(0, a.Index, "indices");
                Assert.Equal(1, c.Index, "indices");
                // Column Forward, items 20 high, no spacing: the first one's top on the window's top
                // (55), its origin 10 below; the alignment puts the left edges on the window's left.
                SpriteHarness.Near(new Vector3(0f, 45f, 0f), a.transform.localPosition, "the first item under the top edge");
                SpriteHarness.Near(new Vector3(0f, 25f, 0f), c.transform.localPosition, "the second below it");
                Assert.True(list.GetItem(-1) == null && list.GetItem(2) == null, "indices outside the list give none");
                list.RemoveItem(-1, false);
                list.RemoveItem(2, true);
                Assert.Equal(2, list.Count, "removals outside the list are ignored");
                list.AddItem(b);
                yield return null;
                Assert.Equal(3, list.Count, "after the first frame the list has started once: nothing added again");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator AppendsNeverAnimateInsertsDo()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeList list = scene.Column("List", new Vector2(160f, 240f), new Vector2(100f, 200f), null);
                List<UIListItemButton> made = scene.Fill(list, 3, 20f, 100f);
                yield return null;
                UIListItemButton late = scene.Item("Late", 100f, 20f, 5);
                list.InsertItem(late, 10, true);
                Assert.Equal(0, list.Tweens, "inserting beyond the end appends without animating, even when asked to");
                Assert.Equal(3, late.Index, "at the end");
                SpriteHarness.Near(new Vector3(0f, 100f - 70f, 0f), late.transform.localPosition, "placed at once");
                UIListItemButton early = scene.Item("Early", 100f, 20f, 6);
                list.InsertItem(early, 1, true);
                Assert.Equal(4, list.Tweens, "an insertion in the middle slides every item but the new one (the first to where it is)");
                SpriteHarness.Near(new Vector3(0f, 70f, 0f), early.transform.localPosition, "the new one is placed at once");
                Assert.Equal(2, made[1].Index, "the full layout renumbers");
                list.RemoveItem(list.Count - 1, false, true);
                Assert.Equal(0, list.Tweens, "removing the last item never animates the others (the running slides end at once)");
                SpriteHarness.Near(new Vector3(0f, 50f, 0f), made[1].transform.localPosition, "and are at their places");
                Assert.True(late.transform.parent == null && !late.gameObject.activeSelf, "a removal without destroy unparents and deactivates");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator PrefabEntriesReuseTheFirstPrefab()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                UIListItemButton prefab = scene.Item("Prefab", 100f, 20f, 3);
                prefab.gameObject.SetActive(false);
                ProbeList list = scene.Column("List", new Vector2(160f, 240f), new Vector2(100f, 110f), l =>
                {
                    ScrollListPrefabEntry first = new ScrollListPrefabEntry();
                    first.item = prefab.gameObject;
                    first.label = "";
                    ScrollListPrefabEntry second = new ScrollListPrefabEntry();
                    second.label = "Second";
                    l.prefabItems = new ScrollListPrefabEntry[] { first, null, second };
                });
                yield return null;
                Assert.Equal(2, list.Count, "two entries made items, the none entry none");
                UIListItemButton one = list.GetItem(0) as UIListItemButton, two = list.GetItem(1) as UIListItemButton;
                Assert.True(one != null && two != null, "copies of the item button");
                Assert.Equal("Prefab(Clone)", two.name, "the entry without a prefab copies the first entry's");
                Assert.Equal("Second", two.Text, "with its own label");
                Assert.True(one.Text == null || one.Text == "", "an empty label sets no text");
                Assert.True(one.renderCamera == scene.camera, "the copies start with the list's camera");
                foreach (IUIListObject item in new IUIListObject[] { one, two })
                    scene.stage.Keep(item.gameObject);
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator ClearingTwelveItemsDestroysFiveFiveAndTwo()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeList list = scene.Column("List", new Vector2(160f, 240f), new Vector2(100f, 110f), null);
                List<UIListItemButton> made = scene.Fill(list, 12, 20f, 100f);
                list.SetSelectedIndex(2);
                yield return null;
                CapturedLog.Clear();
                list.ClearList(true);
                Assert.Equal(0, list.Count, "the list is empty at once");
                Assert.True(list.SelectedItem == null, "no selection");
                Assert.True(made[11].transform.parent == null && !made[11].gameObject.activeSelf, "the items are unparented and deactivated");
                Assert.Equal(1, CapturedLog.CountContaining("destroys queued items in frame"), "the first pass runs at once");
                Assert.Equal(7, list.Queued, "and takes five");
                // Sampled at ends of frames, after the frame's routines ran: the first sample may
                // fall in the clear's frame (7 left) or the next (2); then five fewer a frame.
                int last = -1;
                for (int frame = 0; frame < 4; ++frame)
                {
                    yield return new WaitForEndOfFrame();
                    int now = list.Queued;
                    if (last < 0)
                        Assert.True(now == 7 || now == 2, "first sample: " + now);
                    else
                        Assert.Equal(System.Math.Max(0, last - 5), now, "five fewer a frame at most");
                    last = now;
                }
                List<string> lines = new List<string>();
                foreach (string entry in CapturedLog.Entries())
                    if (entry.Contains("destroys queued items in frame"))
                        lines.Add(entry);
                Assert.Equal(3, lines.Count, "one log line a pass, none when the queue is found empty");
                int firstFrame = int.Parse(lines[0].Substring(lines[0].LastIndexOf(' ') + 1));
                for (int i = 1; i < 3; ++i)
                    Assert.Equal(firstFrame + i, int.Parse(lines[i].Substring(lines[i].LastIndexOf(' ') + 1)), "on successive frames");
                yield return null;
                foreach (UIListItemButton item in made)
                    Assert.True(item == null, "every item is destroyed");
                // A limit of 0 still empties the queue, one a frame.
                made = scene.Fill(list, 2, 20f, 100f);
                list.itemsDeletedPerFrame = 0;
                list.ClearList(true);
                Assert.Equal(1, list.Queued, "at least one item a frame");
                yield return new WaitForEndOfFrame();
                yield return new WaitForEndOfFrame();
                Assert.Equal(0, list.Queued, "and the queue empties");
                yield return null;
                Assert.True(made[0] == null && made[1] == null, "both destroyed");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator SelectionTellsTheListenersOfChangesOnly()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeList list = scene.Column("List", new Vector2(160f, 240f), new Vector2(100f, 110f), null);
                List<UIListItemButton> made = scene.Fill(list, 3, 20f, 100f);
                int told = 0;
                list.AddChangeListener(c => { Assert.True(ReferenceEquals(c, list), "the list tells of itself"); ++told; });
                yield return null;
                list.SetSelectedIndex(1);
                Assert.Equal(1, told, "a new selection");
                Assert.True(made[1].selected && made[1].ControlState == (int)PushButtonState.ACTIVE, "the selected item shows active");
                list.SetSelectedIndex(1);
                Assert.Equal(1, told, "the same selection again tells nobody");
                list.SetSelectedIndex(2);
                Assert.Equal(2, told, "another item");
                Assert.True(!made[1].selected && made[1].ControlState == (int)PushButtonState.NORMAL, "the old one is normal again");
                list.SetSelectedIndex(-1);
                Assert.Equal(3, told, "deselecting what was selected");
                list.SetSelectedIndex(7);
                Assert.Equal(3, told, "deselecting with nothing selected tells nobody");
                list.SelectedItem = made[0];
                Assert.Equal(4, told, "the property selects");
                list.SelectedItem = null;
                Assert.Equal(4, told, "clearing through the property tells nobody");
                Assert.False(made[0].selected, "but deselects");
                list.SelectedItem = made[2];
                list.RemoveItem(made[2], false);
                Assert.True(list.SelectedItem == null && !made[2].selected, "removing the selected item drops the selection");
                Assert.Equal(5, told, "without a notification");
                list.DidSelect(made[1]);
                Assert.True(ReferenceEquals(list.LastClickedItem, made[1]) && ReferenceEquals(list.SelectedItem, made[1]), "a selection by tap is a click");
                list.RemoveItem(1, true);
                Assert.True(list.LastClickedItem == null, "removing the clicked item forgets it");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator AReverseListStartsAtOne()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeList reverse = scene.Column("Reverse", new Vector2(160f, 240f), new Vector2(100f, 110f), l =>
                {
                    l.direction = ScrollDirection.Reverse;
                    l.repositionOnEnable = false;
                });
                ProbeList forward = scene.Column("Forward", new Vector2(160f, 240f), new Vector2(100f, 110f), l => l.repositionOnEnable = false);
                Assert.Equal(1f, reverse.ScrollPosition, "Reverse: at 1 when it wakes");
                Assert.Equal(0f, forward.ScrollPosition, "Forward: at 0");
                yield return null;
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
