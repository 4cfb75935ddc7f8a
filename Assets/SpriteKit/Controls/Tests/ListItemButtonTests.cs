// The list item buttons: a finger's tap against a drag around the list's drag threshold (SDL
// fingers at fractional window points), a disabled item that still scrolls the list, a selected
// item that stays active under the pointer, a press that shows nothing until the click selects,
// the click button that reports instead of selecting, and an item's own collider following the
// truncations (centred on the collider's own centre) and restored by Untruncate.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using SpriteKitTests;

namespace SpriteKitControlsTests
{
    public static class ListItemButtonTests
    {
        static readonly Vector2 kCentre = new Vector2(300f, 600f);

        // Item i of a column of 20-pixel items under the window's top (55 above the centre).
        static Vector2 ItemCentre(int i) { return kCentre + new Vector2(0f, 45f - 20f * i); }

        static ProbeList Column(ListScene scene, out List<UIListItemButton> items)
        {
            scene.manager.tapMoveLimit = 20f;
            ProbeList list = scene.Column("List", kCentre, new Vector2(100f, 110f), l => l.dragThreshold = 10f);
            items = scene.Fill(list, 30, 20f, 100f);
            return list;
        }

        [CorvaTest]
        public static IEnumerator AFingerMovingElevenPixelsDragsLessSelects()
        {
            ListScene scene = new ListScene(PointerInputMode.TouchOnly);
            try
            {
                List<UIListItemButton> items;
                ProbeList list = Column(scene, out items);
                int clicks = 0;
                list.AddChangeListener(c => ++clicks);
                yield return null;
                foreach (float move in new[] { 11f, 9.5f })
                {
                    list.ScrollListTo(0f);
                    Vector2 from = ItemCentre(2) + new Vector2(0.3f, 0.45f), to = from + new Vector2(0f, move);
                    ListScene.Finger(0, 5, from);
                    yield return null;
                    Assert.Equal((int)PushButtonState.NORMAL, items[2].ControlState, move + ": a press shows nothing (the active look is the selection's)");
                    ListScene.Finger(1, 5, to);
                    yield return null;
                    if (move > 10f)
                        Assert.Near(move / 490.0, list.ScrollPosition, 1e-4, "11 pixels: the list follows the finger");
                    else
                        Assert.Equal(0f, list.ScrollPosition, "9.5 pixels: still a tap, the list stays");
                    ListScene.Finger(2, 5, to);
                    yield return null;
                    yield return null;
                    if (move > 10f)
                    {
                        Assert.True(list.SelectedItem == null && !items[2].selected && clicks == 0, "11 pixels: the click became Up, nothing is selected");
                        Assert.Equal((int)PushButtonState.NORMAL, items[2].ControlState, "and the item is normal");
                    }
                    else
                    {
                        Assert.True(ReferenceEquals(list.SelectedItem, items[2]) && clicks == 1, "9.5 pixels: the item is selected, once");
                        Assert.Equal((int)PushButtonState.ACTIVE, items[2].ControlState, "and shows active");
                        Assert.True(ReferenceEquals(list.LastClickedItem, items[2]), "as the last clicked item");
                    }
                }
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator ADisabledItemStillScrollsTheList()
        {
            ListScene scene = new ListScene(PointerInputMode.TouchOnly);
            try
            {
                List<UIListItemButton> items;
                ProbeList list = Column(scene, out items);
                RecordingContainer holder = scene.stage.Made("Holder").AddComponent(typeof(RecordingContainer)) as RecordingContainer;
                items[1].Container = holder;
                int listened = 0;
                items[1].AddInputListener((ref POINTER_INFO p) => ++listened);
                yield return null;
                items[1].ControlEnabled = false;
                Assert.Equal((int)PushButtonState.DISABLED, items[1].ControlState, "disabled");
                RecordingControl.Log.Clear();
                Vector2 from = ItemCentre(1), to = from + new Vector2(0f, 30f);
                ListScene.Finger(0, 6, from);
                yield return null;
                ListScene.Finger(1, 6, to);
                yield return null;
                Assert.Near(30.0 / 490.0, list.ScrollPosition, 1e-4, "the drag on the disabled item moves the list");
                ListScene.Finger(2, 6, to);
                yield return null;
                Assert.True(list.SelectedItem == null, "nothing is selected");
                Assert.Equal((int)PushButtonState.DISABLED, items[1].ControlState, "and the item stays disabled");
                Assert.Equal(0, listened, "a disabled item's input listeners hear nothing");
                Assert.True(RecordingControl.Log.Contains("Holder Down") && RecordingControl.Log.Contains("Holder DownMove"),
                            "its container hears every event: " + ControlsScene.Logged());
                POINTER_INFO wheel = ListScrollingTests.Drag(from, from);
                wheel.pointerEvent = PointerEvent.Hover;
                wheel.isDown = false;
                wheel.kind = PointerKind.Mouse;
                wheel.movement = new Vector3(0f, 0f, 0.49f);
                list.ScrollListTo(0.5f);
                items[1].ReceivePointer(wheel);
                Assert.Near(0.4, list.ScrollPosition, 1e-5, "and its wheel scrolls the list by scrollWheelFactor");
            }
            finally
            {
                scene.Discard();
            }
        }

        static POINTER_INFO Event(PointerEvent e, Vector2 at)
        {
            POINTER_INFO p = ListScrollingTests.Drag(at, at);
            p.kind = PointerKind.Mouse;
            p.pointerEvent = e;
            p.isDown = e == PointerEvent.Down || e == PointerEvent.DownMove;
            p.movement = Vector3.zero;
            p.pressPosition = p.position;
            return p;
        }

        [CorvaTest]
        public static IEnumerator ASelectedItemStaysActive()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                List<UIListItemButton> items;
                ProbeList list = Column(scene, out items);
                yield return null;
                list.SetSelectedIndex(1);
                foreach (PointerEvent e in new[] { PointerEvent.Hover, PointerEvent.HoverLeave, PointerEvent.Up, PointerEvent.UpElsewhere, PointerEvent.Hover })
                {
                    items[1].ReceivePointer(Event(e, ItemCentre(1)));
                    Assert.Equal((int)PushButtonState.ACTIVE, items[1].ControlState, "the selected item after " + e);
                }
                items[2].ReceivePointer(Event(PointerEvent.Hover, ItemCentre(2)));
                Assert.Equal((int)PushButtonState.OVER, items[2].ControlState, "another item hovers");
                items[2].ReceivePointer(Event(PointerEvent.Down, ItemCentre(2)));
                Assert.Equal((int)PushButtonState.OVER, items[2].ControlState, "a press changes no look");
                items[2].activeMeansSelected = false;
                items[2].ReceivePointer(Event(PointerEvent.Down, ItemCentre(2)));
                Assert.Equal((int)PushButtonState.ACTIVE, items[2].ControlState, "unless the active look is not the selection's");
                items[2].ReceivePointer(Event(PointerEvent.Click, ItemCentre(2)));
                Assert.True(ReferenceEquals(list.SelectedItem, items[2]) && !items[1].selected, "a click selects through the list");
                Assert.Equal((int)PushButtonState.NORMAL, items[1].ControlState, "the old selection is normal");
                // Exactly at the threshold (10) a release still clicks; beyond it (11) it is Up.
                foreach (float move in new[] { 10f, 11f })
                {
                    POINTER_INFO click = Event(PointerEvent.Click, ItemCentre(3));
                    click.pressPosition = click.position - new Vector3(0f, move, 0f);
                    list.SetSelectedIndex(-1);
                    items[3].ReceivePointer(click);
                    Assert.Equal(move == 10f, ReferenceEquals(list.SelectedItem, items[3]), move + " pixels from the press: selected");
                }
                list.SetSelectedIndex(2);
                items[2].gameObject.SetActive(false);
                items[2].gameObject.SetActive(true);
                Assert.Equal((int)PushButtonState.ACTIVE, items[2].ControlState, "enabled again, the selection shows");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator AClickButtonReportsInsteadOfSelecting()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeList list = scene.Column("List", kCentre, new Vector2(100f, 110f), l => l.dragThreshold = 10f);
                UIListClickButton button = scene.Item<UIListClickButton>("Click", 100f, 20f, 4);
                list.AddItem(button);
                ClickTarget target = scene.stage.Made("Target").AddComponent(typeof(ClickTarget)) as ClickTarget;
                list.invokeTarget = target;
                list.invokeMethod = "Clicked";
                yield return null;
                button.ReceivePointer(Event(PointerEvent.Down, ItemCentre(0)));
                Assert.Equal((int)PushButtonState.ACTIVE, button.ControlState, "pressed as a push button");
                button.ReceivePointer(Event(PointerEvent.Click, ItemCentre(0)));
                Assert.True(list.SelectedItem == null && ReferenceEquals(list.LastClickedItem, button), "reported, not selected");
                Assert.Equal((int)PushButtonState.NORMAL, button.ControlState, "normal after a release not over it");
                yield return null;
                yield return null;
                Assert.Equal(1, target.calls.Count, "the list's method is called once");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator AnOwnColliderFollowsTheTruncations()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                GameObject holder = scene.stage.Made("Own");
                holder.SetActive(false);
                BoxCollider box = holder.AddComponent(typeof(BoxCollider)) as BoxCollider;
                box.center = new Vector3(5f, 2f, 0f);
                box.size = new Vector3(60f, 16f, 0.2f);
                UIListItemButton item = holder.AddComponent(typeof(UIListItemButton)) as UIListItemButton;
                item.anchor = SpriteRoot.QUAD_ANCHOR.MIDDLE_CENTER;
                item.renderCamera = scene.camera;
                holder.SetActive(true);
                item.Setup(60f, 16f, scene.material);
                SpriteHarness.Near(new Vector2(-25f, 10f), item.colliderTopLeft, "the collider's rectangle at wake-up");
                SpriteHarness.Near(new Vector2(35f, -6f), item.colliderBottomRight, "its other corner");
                // The kept part's centre moves from the collider's own centre (5, 2).
                item.TruncateRight(0.5f);
                SpriteHarness.Near(new Vector3(5f - 15f, 2f, 0f), box.center, "TruncateRight keeps the left half");
                Assert.Near(30.0, box.size.x, 1e-4, "f x W");
                item.TruncateLeft(0.25f);
                SpriteHarness.Near(new Vector3(5f + 22.5f, 2f, 0f), box.center, "TruncateLeft keeps the right quarter");
                item.TruncateTop(0.25f);
                Assert.Near(2.0 - 6.0, box.center.y, 1e-4, "TruncateTop keeps the bottom quarter");
                Assert.Near(4.0, box.size.y, 1e-4, "f x H");
                item.TruncateBottom(0.5f);
                Assert.Near(2.0 + 4.0, box.center.y, 1e-4, "TruncateBottom keeps the top half");
                item.Untruncate();
                SpriteHarness.Near(new Vector3(5f, 2f, 0f), box.center, "Untruncate restores the centre of the wake-up");
                SpriteHarness.Near(new Vector3(60f, 16f, 0.001f), box.size, "and the full rectangle, 0.001 deep");
                yield return null;
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
