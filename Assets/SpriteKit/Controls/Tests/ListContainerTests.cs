// The list item container: its extent (none without pieces, always holding its origin), a tap on
// a button inside it reported to the list's DidClick (and a tap on its own collider only
// releasing the list), the removal of an item whose button was clicked last, clipping written
// twice, its pieces' subjects moving between containers, a disabled container that still drags,
// the pointing ray's wheel, and a wrapping text that lays the list out again.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using SpriteKitTests;

namespace SpriteKitControlsTests
{
    public static class ListContainerTests
    {
        static readonly Vector2 kCentre = new Vector2(300f, 600f);

        // A container 100 x 20 (its own box behind its pieces) with a push button 30 x 16 at local
        // (30, 0) and a 10-pixel layer sprite at local (-30, 0), woken once its pieces are there.
        static UIListItemContainer Row(ListScene scene, string name, bool withPieces, out UIPushButton button, out PlainStateSprite sprite)
        {
            GameObject holder = scene.stage.Made(name);
            holder.SetActive(false);
            BoxCollider box = holder.AddComponent(typeof(BoxCollider)) as BoxCollider;
            box.center = new Vector3(0f, 0f, 0.05f);
            box.size = new Vector3(100f, 20f, 0.01f);
            button = null;
            sprite = null;
            if (withPieces)
            {
                button = scene.buttons.Button(name + " Play", new Vector2(30f, 0f), 30f, 16f);
                button.transform.parent = holder.transform;
                button.transform.localPosition = new Vector3(30f, 0f, 0f);
                sprite = scene.buttons.Layer(name + " Mark", new Vector2(-30f, 0f), 10f, new[] { "Mark" }, new[] { 4 });
                sprite.transform.parent = holder.transform;
                sprite.transform.localPosition = new Vector3(-30f, 0f, 0f);
            }
            UIListItemContainer item = holder.AddComponent(typeof(UIListItemContainer)) as UIListItemContainer;
            holder.SetActive(true);
            return item;
        }

        [CorvaTest]
        public static IEnumerator TheExtentAlwaysHoldsTheOrigin()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                UIPushButton button;
                PlainStateSprite sprite;
                UIListItemContainer empty = Row(scene, "Empty", false, out button, out sprite);
                empty.FindOuterEdges();
                Assert.True(empty.TopLeftEdge == Vector2.zero && empty.BottomRightEdge == Vector2.zero, "no pieces and no text: (0, 0) for both edges");
                GameObject holder = scene.stage.Made("One");
                holder.transform.position = new Vector3(100f, 100f, 0f);
                holder.SetActive(false);
                PlainStateSprite piece = scene.buttons.Layer("Piece", new Vector2(130f, 80f), 10f, new[] { "Mark" }, new[] { 4 });
                piece.transform.parent = holder.transform;
                UIListItemContainer one = holder.AddComponent(typeof(UIListItemContainer)) as UIListItemContainer;
                holder.SetActive(true);
                one.FindOuterEdges();
                SpriteHarness.Near(Vector2.zero, one.TopLeftEdge, "a piece wholly right of and below the origin: the top-left is the origin");
                SpriteHarness.Near(new Vector2(35f, -25f), one.BottomRightEdge, "the piece's own bottom-right");
                Assert.True(ReferenceEquals(one.FindSprite("Piece"), piece) && one.FindSprite("piece") == null, "pieces found by their exact names");
                Object.DestroyImmediate(piece.gameObject);
                one.FindOuterEdges();
                Assert.True(one.BottomRightEdge == Vector2.zero, "a destroyed piece is skipped");
                one.Hide(true);
                one.ClippingRect = new Rect3D(new Rect(0f, 0f, 10f, 10f));
                one.Unclip();
                one.ViewCamera = scene.camera;
                one.RefreshCamera();
                one.Delete();
                yield return null;
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator ATapOnAButtonInsideIsReported()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeList list = scene.Column("List", kCentre, new Vector2(100f, 110f), l => l.alignment = ItemAlignment.Center);
                ClickTarget target = scene.stage.Made("Target").AddComponent(typeof(ClickTarget)) as ClickTarget;
                list.invokeTarget = target;
                list.invokeMethod = "Clicked";
                UIPushButton button;
                PlainStateSprite sprite;
                UIListItemContainer row = Row(scene, "Row", true, out button, out sprite);
                list.AddItem(row);
                Assert.True(ReferenceEquals(button.Container, row), "the button takes the item as its container");
                Assert.Equal(2, row.ChildSprites.Count, "the button and the sprite are the item's pieces");
                // On the button, and on the item's own box clear of its pieces.
                Vector3 rowAt = row.transform.position;
                Vector2 onButton = new Vector2(rowAt.x + 30f, rowAt.y), onItem = new Vector2(rowAt.x - 10f, rowAt.y);
                yield return null;
                ButtonScene.Mouse(ButtonScene.kMouseDown, onButton, true);
                yield return null;
                ButtonScene.Mouse(ButtonScene.kMouseUp, onButton, false);
                yield return null;
                yield return null;
                Assert.True(ReferenceEquals(list.LastClickedItem, button), "the tapped button is the list's clicked object: " + list.LastClickedItem);
                Assert.Equal(1, target.calls.Count, "the list's method is called");
                list.Hold();
                ButtonScene.Mouse(ButtonScene.kMouseDown, onItem, true);
                yield return null;
                ButtonScene.Mouse(ButtonScene.kMouseUp, onItem, false);
                yield return null;
                yield return null;
                Assert.Equal(1, target.calls.Count, "a tap on the item's own collider reports no click");
                Assert.True(list.NoTouch, "but releases the list");
                list.RemoveItem(row, false);
                Assert.True(list.LastClickedItem == null, "removing the item forgets the clicked button inside it");
                scene.stage.Keep(row.gameObject);
            }
            finally
            {
                ButtonScene.Mouse(ButtonScene.kMouseMove, new Vector2(2f, 2f), false);
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator ClippingWrittenTwiceAndContainersChanged()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                UIPushButton button;
                PlainStateSprite sprite;
                UIListItemContainer row = Row(scene, "Row", true, out button, out sprite);
                row.Start();
                // A window that cuts the sprite (x -35 to -25) in half.
                Rect3D cut = new Rect3D(new Rect(-30f, -50f, 200f, 100f));
                row.ClippingRect = cut;
                Assert.True(row.Clipped && sprite.Clipped, "written, the rectangle clips the pieces");
                row.Clipped = true;
                Assert.True(sprite.Clipped && sprite.ClippingRect.topLeft == cut.topLeft, "true on a clipped item leaves them clipped");
                row.Unclip();
                Assert.True(!row.Clipped && !sprite.Clipped, "Unclip drops it");
                sprite.SetClippingRect(cut);
                row.Clipped = false;
                Assert.True(sprite.Clipped, "false on an unclipped item changes nothing");
                RecordingContainer a = scene.stage.Made("A").AddComponent(typeof(RecordingContainer)) as RecordingContainer;
                RecordingContainer b = scene.stage.Made("B").AddComponent(typeof(RecordingContainer)) as RecordingContainer;
                RecordingControl.Log.Clear();
                row.Container = a;
                Assert.True(RecordingControl.Log.Contains("A subject Row Play") && RecordingControl.Log.Contains("A subject Row Mark"),
                            "the pieces become the new container's subjects: " + ControlsScene.Logged());
                RecordingControl.Log.Clear();
                row.Container = b;
                Assert.True(RecordingControl.Log.Contains("A unsubject Row Play") && RecordingControl.Log.Contains("A unsubject Row Mark") &&
                            RecordingControl.Log.Contains("B subject Row Play"), "and move from the old one to the new: " + ControlsScene.Logged());
                RecordingControl.Log.Clear();
                row.AddSubject(a.gameObject);
                Assert.Equal(0, RecordingControl.Log.Count, "subjects its controls announce stop at the item");
                yield return null;
            }
            finally
            {
                scene.Discard();
            }
        }

        static POINTER_INFO Event(PointerEvent e, Vector3 pressOffset, float wheel, PointerKind kind)
        {
            POINTER_INFO p = ListScrollingTests.Drag(kCentre, kCentre + new Vector2(0f, 7f));
            p.pointerEvent = e;
            p.kind = kind;
            p.pressPosition = p.position - pressOffset;
            p.movement.z = wheel;
            return p;
        }

        [CorvaTest]
        public static IEnumerator ADisabledItemStillDragsAndPassesOn()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeList list = scene.Column("List", kCentre, new Vector2(100f, 110f), l => l.dragThreshold = 10f);
                scene.Fill(list, 30, 20f, 100f);
                UIPushButton button;
                PlainStateSprite sprite;
                UIListItemContainer row = Row(scene, "Row", false, out button, out sprite);
                list.AddItem(row);
                RecordingContainer outer = scene.stage.Made("Outer").AddComponent(typeof(RecordingContainer)) as RecordingContainer;
                row.Container = outer;
                int listened = 0;
                row.AddInputListener((ref POINTER_INFO p) => ++listened);
                yield return null;
                row.ControlEnabled = false;
                RecordingControl.Log.Clear();
                list.ScrollListTo(0.5f);
                row.ReceivePointer(Event(PointerEvent.DownMove, new Vector3(0f, 30f, 0f), 0f, PointerKind.Touch));
                Assert.Near(0.5 + 7.0 / list.ScrollMax, list.ScrollPosition, 1e-5, "a drag on a disabled item moves the list");
                row.ReceivePointer(Event(PointerEvent.Hover, Vector3.zero, 0.49f, PointerKind.Mouse));
                Assert.Near(0.5 + 7.0 / list.ScrollMax - 49.0 / list.ScrollMax, list.ScrollPosition, 1e-5, "and its wheel scrolls it");
                Assert.Equal("Outer DownMove, Outer Hover", ControlsScene.Logged(), "every event reaches its container");
                Assert.Equal(0, listened, "without its input listeners");
                row.ControlEnabled = true;
                float before = list.ScrollPosition;
                row.ReceivePointer(Event(PointerEvent.Hover, Vector3.zero, 0.49f, PointerKind.Pointing));
                Assert.Equal(before, list.ScrollPosition, "a Pointing pointer never scrolls by wheel");
                row.ReceivePointer(Event(PointerEvent.Click, new Vector3(0f, 11f, 0f), 0f, PointerKind.Touch));
                Assert.True(list.LastClickedItem == null && list.NoTouch, "a press moved beyond the threshold releases the list without a click");
                Assert.Equal(2, listened, "enabled, its listeners hear");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator AWrappingTextLaysTheListOutAgain()
        {
            ListScene scene = new ListScene(PointerInputMode.MouseOnly);
            try
            {
                scene.manager.fallbackFontDefinition = TextFixture.FontAsset(scene.stage);
                scene.manager.fallbackFontMaterial = TextFixture.AtlasMaterial(scene.stage);
                ProbeList list = scene.Column("List", kCentre, new Vector2(100f, 110f), l => l.alignment = ItemAlignment.Center);
                UIPushButton b0, b1;
                PlainStateSprite s0, s1;
                UIListItemContainer first = Row(scene, "First", false, out b0, out s0);
                UIListItemContainer second = Row(scene, "Second", false, out b1, out s1);
                list.AddItem(first);
                list.AddItem(second);
                first.Text = "A";
                Assert.True(first.TextObject != null, "the text child is made");
                Vector3 at = second.transform.localPosition;
                // Without wrapping a taller text changes the edges only.
                first.TextObject.multiline = true;
                first.Text = "AB\nAB\nAB";
                Assert.True(first.TopLeftEdge.y > 25f, "the edges follow the text: " + first.TopLeftEdge);
                SpriteHarness.Near(at, second.transform.localPosition, "no new layout without a wrap width");
                first.TextObject.maxWidth = 15f;
                first.Text = "AB AB AB AB";
                SpriteHarness.Near(new Vector3(0f, 55f - first.TopLeftEdge.y, 0f), first.transform.localPosition, "a wrapping text lays the list out again");
                Assert.True(second.transform.localPosition.y < at.y, "the next item moved down: " + second.transform.localPosition);
                yield return null;
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
