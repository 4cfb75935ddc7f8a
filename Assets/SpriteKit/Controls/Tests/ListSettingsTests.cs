// The scroll list as a UI object and its scene settings: a collider of another kind than a box
// (said once, left alone), an unset or negative drag threshold (the manager's tap limit), the
// inert drag-and-drop side with its drop listeners, the container taking the items' objects as
// subjects, enabling passed to the items, the factories, and an item anchored at its top-left
// reporting its top-left edge at its origin.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;
using SpriteKitTests;

namespace SpriteKitControlsTests
{
    public static class ListSettingsTests
    {
        static readonly Vector2 kCentre = new Vector2(300f, 600f);

        [CorvaTest]
        public static IEnumerator AColliderOfAnotherKindIsSaidOnceAndLeftAlone()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                CapturedLog.Clear();
                SphereCollider sphere = null;
                ProbeList list = scene.Column("Round", kCentre, new Vector2(100f, 110f), l =>
                {
                    sphere = l.gameObject.AddComponent(typeof(SphereCollider)) as SphereCollider;
                    sphere.radius = 7f;
                });
                List<UIListItemButton> items = scene.Fill(list, 3, 20f, 100f);
                list.UpdateCamera();
                list.UpdateCamera();
                Assert.Equal(1, CapturedLog.CountContaining("The scroll list \"Round\" has a collider that is not a box"), "said once, naming the list");
                Assert.True(list.collider == sphere && sphere.radius == 7f, "the sphere is left as it is");
                Assert.True(list.GetComponent(typeof(BoxCollider)) == null, "and no box is added");
                Assert.Equal(1, items[1].Index, "the camera refreshes and the layout still ran");
                yield return null;
            }
            finally
            {
                scene.Discard();
            }
        }

        // Sizes in pixels through a camera that shows two world units a pixel.
        [CorvaTest]
        public static IEnumerator SizesInPixelsGoThroughTheCamera()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                Camera wide = scene.buttons.scene.MakeCamera("Wide", new Vector3(0f, 0f, -10f));
                wide.orthographicSize = Screen.height;
                wide.ResetAspect();
                ProbeList list = scene.Column("List", kCentre, new Vector2(50f, 55f), l =>
                {
                    l.renderCamera = wide;
                    l.unitsInPixels = true;
                    l.itemSpacing = 3f;
                    l.extraEndSpacing = 1f;
                });
                scene.Fill(list, 2, 20f, 100f);
                SpriteHarness.Near(new Vector2(100f, 110f), list.Viewable, "the window in world units");
                // Two items of 20 with spacing 6, ends 2 x 6 + 2 x 2, in 110.
                Assert.Near(52.0 + 16.0 - 110.0, list.ScrollMax, 1e-3, "the spacing in world units too");
                SpriteHarness.Near(new Vector3(100f, 110f, 0.001f), ((BoxCollider)list.collider).size, 1e-3, "the touch box of the window");
                list.SetViewableAreaPixelDimensions(wide, 10, 20);
                SpriteHarness.Near(new Vector2(20f, 40f), list.Viewable, "pixel dimensions of a camera");
                Assert.True(list.viewableArea == new Vector2(50f, 55f), "the setting is left as it is");
                Assert.Near(kCentre.y + 20.0, list.Window.topLeft.y, 1e-3, "and the window's rectangle follows");
                yield return null;
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator UnsetAndNegativeThresholdsTakeTheTapLimit()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                scene.manager.tapMoveLimit = 13f;
                ProbeList unset = scene.Column("Unset", kCentre, new Vector2(100f, 110f), null);
                ProbeList negative = scene.Column("Negative", kCentre, new Vector2(100f, 110f), l => l.dragThreshold = -4f);
                ProbeList set = scene.Column("Set", kCentre, new Vector2(100f, 110f), l => l.dragThreshold = 4f);
                yield return null;
                Assert.Equal(13f, unset.DragThreshold, "NaN: the manager's tap limit");
                Assert.Equal(13f, negative.DragThreshold, "negative: the same");
                Assert.Equal(4f, set.DragThreshold, "a threshold of its own stays");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator TheListAsAUIObject()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeList list = scene.Column("List", kCentre, new Vector2(100f, 110f), null);
                List<UIListItemButton> items = scene.Fill(list, 2, 20f, 100f);
                Assert.True(!list.Draggable && !list.DragActive && !list.DropAccepted && list.DropLayers == -1 && list.HoverTarget == null,
                            "a list is never dragged");
                list.Draggable = true;
                list.UserData = "kept?";
                Assert.True(!list.Draggable && list.UserData == null && list.GetDropHandler() == null && list.DragReturnEasing == -1, "writes are ignored");
                int drops = 0;
                list.AddDropListener(p => ++drops);
                list.RaiseDragDropEvent(new QuibDragDropParams());
                Assert.Equal(1, drops, "its drop listeners hear drops");
                RecordingContainer outer = scene.stage.Made("Outer").AddComponent(typeof(RecordingContainer)) as RecordingContainer;
                RecordingControl.Log.Clear();
                list.Container = outer;
                ControlsScene.Expect("Outer subject Item 0, Outer subject Item 1", "the items' objects are the container's subjects");
                list.Container = outer;
                ControlsScene.Expect("", "the same container again changes nothing");
                list.Container = null;
                ControlsScene.Expect("Outer unsubject Item 0, Outer unsubject Item 1", "and leave it");
                list.Container = outer;
                RecordingControl.Log.Clear();
                UIListItemButton late = scene.Item("Late", 100f, 20f, 2);
                list.AddItem(late);
                ControlsScene.Expect("Outer subject Late", "an added item joins the container's subjects");
                list.RemoveItem(late, false);
                ControlsScene.Expect("Outer unsubject Late", "a removed one leaves");
                list.ControlEnabled = false;
                Assert.True(!items[0].ControlEnabled && !items[1].ControlEnabled, "disabling the list disables its items");
                list.ControlEnabled = true;
                Assert.True(items[0].ControlEnabled && items[1].ControlEnabled, "and enabling enables them");
                ScrollListControl made = ScrollListControl.Create("Made", new Vector3(1f, 2f, 3f));
                scene.stage.Keep(made.gameObject);
                Assert.True(made.name == "Made" && made.transform.position == new Vector3(1f, 2f, 3f), "the factory's object and place");
                UIListItemButton button = UIListItemButton.Create("Button", new Vector3(4f, 5f, 6f), Quaternion.identity);
                scene.stage.Keep(button.gameObject);
                UIListItemContainer holder = UIListItemContainer.Create("Holder", Vector3.zero);
                scene.stage.Keep(holder.gameObject);
                Assert.True(button is UIListItemButton && holder != null, "the item factories");
                yield return null;
            }
            finally
            {
                scene.Discard();
            }
        }

        // The editing view's outline of the window: never drawn in a player, four lines in the
        // outline colour around the window when the editing tool asks.
        [CorvaTest]
        public static IEnumerator TheWindowOutlineIsTheEditorsOnly()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeList list = scene.Column("List", kCentre, new Vector2(100f, 110f), null);
                list.transform.localScale = new Vector3(2f, 1f, 1f);
                Native.BeginGizmoCapture();
                list.OnDrawGizmosSelected();
                Assert.Equal(0, Native.TakeGizmoCalls().Length, "a player draws nothing");
                Native.BeginGizmoCapture();
                list.DrawViewableAreaGizmo();
                float[] calls = Native.TakeGizmoCalls();
                Assert.Equal(5 * 7, calls.Length, "the colour and four lines");
                Assert.True(calls[0] == 0f && calls[1] == 1f && calls[2] == 0f && calls[3] == 0.5f && calls[4] == 1f, "in (1, 0, 0.5, 1)");
                // The corners at the list's place, the half width scaled by the list's x scale.
                Vector3 tl = new Vector3(kCentre.x - 100f, kCentre.y + 55f, 0f), tr = new Vector3(kCentre.x + 100f, kCentre.y + 55f, 0f);
                Assert.Equal(1f, calls[7], "a line");
                SpriteHarness.Near(tl, new Vector3(calls[8], calls[9], calls[10]), 1e-3, "from the top-left corner");
                SpriteHarness.Near(tr, new Vector3(calls[11], calls[12], calls[13]), 1e-3, "to the top-right one");
                yield return null;
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator AnItemAnchoredAtItsTopLeftReportsItsOrigin()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                UIListItemButton item = scene.Item("Corner", 40f, 20f, 1);
                item.anchor = SpriteRoot.QUAD_ANCHOR.UPPER_LEFT;
                item.Setup(40f, 20f, scene.material);
                item.FindOuterEdges();
                SpriteHarness.Near(Vector2.zero, item.TopLeftEdge, "the top-left edge at the origin");
                SpriteHarness.Near(new Vector2(40f, -20f), item.BottomRightEdge, "the bottom-right one the size away");
                yield return null;
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
