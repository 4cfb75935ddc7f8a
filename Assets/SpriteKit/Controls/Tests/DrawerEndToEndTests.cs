// The drawer and the draggable panel worked through SDL on the drawn scene (one world unit a
// screen pixel), the frames read back: a drawer whose enter-forward transition brings it in
// from 200 pixels to the right and whose exit-forward one takes it 200 pixels to the left opens
// on a tap on itself, stays open on a press on its own button and closes on a press on nothing;
// a draggable panel follows the mouse while the button is held.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using SpriteKitControlsTests;

namespace SpriteKitPanelsTests.Drawn
{
    public static class DrawerEndToEndTests
    {
        const int kFace = 3, kPane = 4;
        // A transition's 30 frames and two more for its end to be drawn.
        const int kSettle = 32;

        [CorvaTest]
        public static IEnumerator ADrawerWorkedByTaps() { return Drawer(); }

        static IEnumerator Drawer()
        {
            PanelScene scene = new PanelScene(PointerInputMode.TouchOnly);
            try
            {
                UIBistateInteractivePanel drawer = scene.Panel<UIBistateInteractivePanel>("Drawer", 0, null, true);
                BoxCollider box = drawer.gameObject.AddComponent(typeof(BoxCollider)) as BoxCollider;
                box.size = new Vector3(200f, 100f, 0.2f);
                List<string> states = new List<string>();
                drawer.AddStateListener((BistateStateListener)(s => states.Add(s.ToString())));
                UIPushButton face = scene.Button(drawer, "Face", Vector2.zero, kFace);
                Vector3 c = scene.centre;
                Vector2 centre = new Vector2(c.x, c.y), onDrawer = new Vector2(c.x + 70f, c.y);
                yield return 2;
                Assert.Equal(kFace, ButtonScene.ColourAt(centre), "closed, unmoved: the face at the centre");

                yield return PanelScene.Tap(onDrawer);
                Assert.Equal("OPEN", string.Join(",", states.ToArray()), "the tap on the drawer opens it");
                Assert.Equal("Drawer Enter Forward", PanelScene.TakePlayed(), "with enter-forward");
                yield return 15;
                Vector2 halfway = new Vector2(c.x + 100f, c.y);
                Assert.Equal(kFace, ButtonScene.ColourAt(halfway), "half way in: 100 pixels right (" + ButtonScene.Describe(halfway) + ")");
                yield return kSettle;
                Assert.Equal(kFace, ButtonScene.ColourAt(centre), "open: the face at the centre");
                Assert.NotEqual(kFace, ButtonScene.ColourAt(halfway), "and no longer to the right");

                yield return PanelScene.Tap(centre);
                yield return kSettle;
                Assert.Equal("OPEN", string.Join(",", states.ToArray()), "a press on its own button keeps it open");
                Assert.Equal("", PanelScene.TakePlayed(), "nothing played");
                Assert.Equal(kFace, ButtonScene.ColourAt(centre), "still drawn at the centre");

                yield return PanelScene.Tap(new Vector2(8f, 8f));
                Assert.Equal("OPEN,CLOSED", string.Join(",", states.ToArray()), "a press on nothing closes it");
                Assert.Equal("Drawer Exit Forward", PanelScene.TakePlayed(), "with exit-forward");
                yield return kSettle;
                Vector2 left = new Vector2(c.x - PanelScene.kMove, c.y);
                Assert.Equal(kFace, ButtonScene.ColourAt(left), "closed: 200 pixels to the left (" + ButtonScene.Describe(left) + ")");
                Assert.NotEqual(kFace, ButtonScene.ColourAt(centre), "nothing of it at the centre");
                Assert.True(face != null, "the face lives on");
            }
            finally { scene.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator ADraggablePanelFollowsTheMouse()
        {
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                UIDraggablePanel pane = scene.Panel<UIDraggablePanel>("Pane", 0, null, false);
                BoxCollider box = pane.gameObject.AddComponent(typeof(BoxCollider)) as BoxCollider;
                box.size = new Vector3(100f, 100f, 0.2f);
                pane.draggable = true;
                Vector3 c = scene.centre;
                PlainStateSprite look = scene.buttons.Layer("Look", new Vector2(c.x, c.y), 40f, new[] { "Only" }, new[] { kPane });
                look.transform.parent = pane.transform;
                yield return 2;
                int paneColour = ButtonScene.ColourAt(new Vector2(c.x, c.y));
                Assert.True(paneColour >= 3, "drawn at the centre in a cell's colour (" + ButtonScene.Describe(new Vector2(c.x, c.y)) + ")");

                ButtonScene.Mouse(ButtonScene.kMouseMove, new Vector2(c.x + 10f, c.y), false);
                yield return null;
                Assert.Equal(DraggablePanelState.OVER, pane.State, "the hover");
                ButtonScene.Mouse(ButtonScene.kMouseDown, new Vector2(c.x + 10f, c.y), true);
                yield return null;
                // Steps the test sums: the panel moves by each, in pixels (world units).
                Vector2[] steps = { new Vector2(12f, 0f), new Vector2(12f, 6f), new Vector2(-6f, 18f), new Vector2(30f, 0f) };
                Vector2 mouse = new Vector2(c.x + 10f, c.y), moved = Vector2.zero;
                Vector2 pressed = ButtonScene.ShellPixel(mouse);
                foreach (Vector2 step in steps)
                {
                    mouse += step;
                    moved = ButtonScene.ShellPixel(mouse) - pressed;
                    ButtonScene.Mouse(ButtonScene.kMouseMove, mouse, true);
                    yield return null;
                    Vector3 expected = c + new Vector3(moved.x, moved.y, 0f);
                    Assert.True((pane.transform.position - expected).magnitude < 0.75f,
                                "after " + moved + " the panel at " + expected + ", not " + pane.transform.position);
                    Assert.Equal(DraggablePanelState.DRAGGING, pane.State, "dragging");
                }
                ButtonScene.Mouse(ButtonScene.kMouseUp, mouse, false);
                yield return 2;
                Vector2 now = new Vector2(c.x + moved.x, c.y + moved.y);
                Assert.Equal(paneColour, ButtonScene.ColourAt(now), "drawn where it was dragged (" + ButtonScene.Describe(now) + ")");
                Assert.NotEqual(paneColour, ButtonScene.ColourAt(new Vector2(c.x - 15f, c.y)), "and gone from where it was");
            }
            finally { scene.Discard(); }
        }
    }
}
