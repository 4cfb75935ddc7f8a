// The drawer (the two-state interactive panel) and the draggable panel: their pointer handling
// with records handed in directly, and, through SDL fingers and the mouse on the drawn scene
// (one world unit a screen pixel), a drawer opened by a tap, left open by a press on its own
// button and closed by a press on nothing, and a panel dragged by the mouse.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using CorvaEngine;
using CorvaTests;
using SpriteKitControlsTests;

namespace SpriteKitPanelsTests
{
    public static class BistateAndDraggableTests
    {
        static POINTER_INFO Pointer(PointerEvent e, int press, PointerKind kind)
        {
            POINTER_INFO p = new POINTER_INFO();
            p.pointerEvent = e;
            p.pressNumber = press;
            p.kind = kind;
            p.rayLength = 1000f;
            return p;
        }

        // A ray from the camera's side straight through the point along +z.
        static Ray Through(Vector3 at)
        {
            return new Ray(new Vector3(at.x, at.y, -10f), Vector3.forward);
        }

        static int PointerListenerCount(UIManager manager, string field)
        {
            Delegate d = (Delegate)typeof(UIManager).GetField(field, BindingFlags.Instance | BindingFlags.NonPublic).GetValue(manager);
            return d == null ? 0 : d.GetInvocationList().Length;
        }

        static UIBistateInteractivePanel Drawer(PanelScene scene, string name, List<string> states)
        {
            UIBistateInteractivePanel drawer = scene.Panel<UIBistateInteractivePanel>(name, 0, null, false);
            BoxCollider box = drawer.gameObject.AddComponent(typeof(BoxCollider)) as BoxCollider;
            box.size = new Vector3(200f, 100f, 0.2f);
            drawer.AddStateListener((BistateStateListener)(s => states.Add(s.ToString())));
            return drawer;
        }

        [CorvaTest]
        public static IEnumerator ADrawerOpensOncePerPressAndKeepsItsStatesSilent()
        {
            PanelScene scene = new PanelScene(PointerInputMode.TouchOnly);
            try
            {
                List<string> states = new List<string>();
                UIBistateInteractivePanel drawer = Drawer(scene, "Drawer", states);
                Assert.Equal(UIBistateInteractivePanel.STATE.CLOSED, drawer.State, "awake takes the initial state");
                Assert.Equal("", PanelScene.TakePlayed() + string.Join(",", states.ToArray()), "silently: no transition, no listener");
                Assert.Equal(0, PointerListenerCount(scene.buttons.scene.manager, "pointerListeners"), "and no global listener");

                // The defaults: the Down is ignored, the Click of the same press opens.
                drawer.ReceivePointer(Pointer(PointerEvent.Down, 7, PointerKind.Touch));
                Assert.Equal("", string.Join(",", states.ToArray()), "a Down alone does not open");
                drawer.ReceivePointer(Pointer(PointerEvent.Click, 7, PointerKind.Touch));
                Assert.Equal("OPEN", string.Join(",", states.ToArray()), "the Click opens");
                Assert.Equal("Drawer Enter Forward", PanelScene.TakePlayed(), "with the enter-forward transition");
                Assert.Equal(1, PointerListenerCount(scene.buttons.scene.manager, "pointerListeners"), "a touch registers the pointer listener");
                drawer.ReceivePointer(Pointer(PointerEvent.Click, 7, PointerKind.Touch));
                drawer.ReceivePointer(Pointer(PointerEvent.Click, 8, PointerKind.Touch));
                Assert.Equal("OPEN", string.Join(",", states.ToArray()), "tapping an open drawer keeps it open");
                drawer.directPressOpens = false;
                drawer.ReceivePointer(Pointer(PointerEvent.Click, 9, PointerKind.Touch));
                Assert.Equal("OPEN,CLOSED", string.Join(",", states.ToArray()), "toggling: the tap closes it");
                Assert.Equal("Drawer Exit Forward", PanelScene.TakePlayed(), "with the exit-forward transition");
                Assert.Equal(0, PointerListenerCount(scene.buttons.scene.manager, "pointerListeners"), "closing removes the listener");

                states.Clear();
                drawer.activateOnClickOnly = false;
                drawer.ReceivePointer(Pointer(PointerEvent.Down, 10, PointerKind.Touch));
                drawer.ReceivePointer(Pointer(PointerEvent.Click, 10, PointerKind.Touch));
                Assert.Equal("OPEN", string.Join(",", states.ToArray()), "the Down opens, the same press's Click does nothing");
                drawer.SetState(UIBistateInteractivePanel.STATE.OPEN);
                Assert.Equal("OPEN", string.Join(",", states.ToArray()), "setting the current state tells nobody");
                PanelScene.TakePlayed();
                drawer.SetState(UIBistateInteractivePanel.STATE.OPEN);
                Assert.Equal("", PanelScene.TakePlayed(), "and plays nothing");

                // The by-index transitions open and close through the state.
                drawer.PlayTransition((int)PanelTransitionIndex.ExitBack);
                Assert.Equal("Drawer Exit Forward", PanelScene.TakePlayed(), "exit-back closes with exit-forward");
                drawer.PlayTransition((int)PanelTransitionIndex.EnterBack);
                Assert.Equal("Drawer Enter Forward", PanelScene.TakePlayed(), "enter-back opens with enter-forward");
                Assert.True(drawer.IsOpen, "open");

                // A child's press opens a closed drawer and, by default, leaves an open one open.
                drawer.SetState(UIBistateInteractivePanel.STATE.CLOSED);
                states.Clear();
                POINTER_INFO child = Pointer(PointerEvent.Down, 11, PointerKind.Touch);
                child.fromChildControl = true;
                drawer.ReceivePointer(child);
                child.pressNumber = 12;
                drawer.ReceivePointer(child);
                drawer.childPressCloses = true;
                child.pressNumber = 13;
                drawer.ReceivePointer(child);
                Assert.Equal("OPEN,CLOSED", string.Join(",", states.ToArray()), "a child opens; with childPressCloses the next closes");

                // A disabled drawer passes nothing on and changes nothing.
                drawer.controlEnabled = false;
                child.pressNumber = 14;
                drawer.ReceivePointer(child);
                Assert.Equal("OPEN,CLOSED", string.Join(",", states.ToArray()), "disabled: no change");
                Assert.Throws<InvalidCastException>(() => drawer.AddStateListener((Action)(() => { })), "a listener of another type");
                yield return null;
            }
            finally { scene.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator ALeaveStillOnTheDrawerReachesItsContainerAsAHover()
        {
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                List<string> states = new List<string>();
                UIBistateInteractivePanel drawer = Drawer(scene, "Drawer", states);
                GameObject holder = scene.stage.Made("Outer");
                RecordingContainer outer = holder.AddComponent(typeof(RecordingContainer)) as RecordingContainer;
                drawer.Container = outer;
                drawer.closeOnLeave = true;
                drawer.SetState(UIBistateInteractivePanel.STATE.OPEN);
                RecordingControl.Log.Clear();
                yield return null;

                POINTER_INFO p = Pointer(PointerEvent.HoverLeave, 3, PointerKind.Mouse);
                p.currentRay = Through(scene.centre + new Vector3(90f, 0f, 0f));
                drawer.ReceivePointer(p);
                p.pointerEvent = PointerEvent.UpElsewhere;
                drawer.ReceivePointer(p);
                Assert.Equal("Outer Hover, Outer Up", ControlsScene.Logged(), "still on the drawer: a Hover and an Up");
                Assert.True(RecordingControl.Records[0].fromChildControl, "handed on as from a child");
                Assert.Equal("OPEN", string.Join(",", states.ToArray()), "and it stays open");
                RecordingControl.Log.Clear();
                p.currentRay = Through(scene.centre + new Vector3(110f, 0f, 0f));
                p.pointerEvent = PointerEvent.HoverLeave;
                drawer.ReceivePointer(p);
                Assert.Equal("Outer HoverLeave", ControlsScene.Logged(), "off the drawer the leave goes on as it is");
                Assert.Equal("OPEN,CLOSED", string.Join(",", states.ToArray()), "and closeOnLeave closes it");
            }
            finally { scene.Discard(); }
        }

        // An open drawer that is destroyed takes its global listener with it: a later press on
        // nothing calls no dead panel.
        [CorvaTest]
        public static IEnumerator ADestroyedOpenDrawerLeavesNoListener()
        {
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                List<string> states = new List<string>();
                UIBistateInteractivePanel drawer = Drawer(scene, "Drawer", states);
                drawer.SetState(UIBistateInteractivePanel.STATE.OPEN);
                UIManager manager = scene.buttons.scene.manager;
                Assert.Equal(1, PointerListenerCount(manager, "pointerListeners"), "open: one listener");
                CorvaEngine.Object.Destroy(drawer.gameObject);
                yield return null;
                Assert.Equal(0, PointerListenerCount(manager, "pointerListeners"), "destroyed: none");
                ButtonScene.Mouse(ButtonScene.kMouseDown, new Vector2(5f, 5f), true);
                yield return null;
                ButtonScene.Mouse(ButtonScene.kMouseUp, new Vector2(5f, 5f), false);
                yield return null;
                Assert.Equal("OPEN", string.Join(",", states.ToArray()), "a press on nothing reaches no dead drawer");
            }
            finally { scene.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator TheDraggablePanelsStatesPlayTheirTransitions()
        {
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                UIDraggablePanel panel = scene.Panel<UIDraggablePanel>("Pane", 0, null, false);
                QuibTransition[] set = panel.PanelTransitions.transitions;
                Assert.Equal("Enter Forward,Enter Back,Exit Forward,Exit Back,Normal From Over,Normal From Dragging,Over From Normal,Over From Dragging,Dragging",
                             string.Join(",", panel.ListTransitionNames()), "nine transitions in order");
                // Entered state from the old one: the index of the table.
                object[][] rows = {
                    new object[] { DraggablePanelState.OVER, 6 }, new object[] { DraggablePanelState.NORMAL, 4 },
                    new object[] { DraggablePanelState.DRAGGING, 8 }, new object[] { DraggablePanelState.OVER, 7 },
                    new object[] { DraggablePanelState.DRAGGING, 8 }, new object[] { DraggablePanelState.NORMAL, 5 } };
                foreach (object[] row in rows)
                {
                    DraggablePanelState from = panel.State;
                    panel.SetState((DraggablePanelState)row[0]);
                    Assert.True(panel.CurrentTransition == set[(int)row[1]], from + " to " + row[0] + " plays transition " + row[1]);
                }
                PanelScene.TakePlayed();
                panel.SetState(DraggablePanelState.NORMAL);
                Assert.Equal("", PanelScene.TakePlayed(), "the current state again plays nothing");
                yield return null;
            }
            finally { scene.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator DragStepsThatMoveNothing()
        {
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                UIDraggablePanel panel = scene.Panel<UIDraggablePanel>("Pane", 0, null, false);
                BoxCollider box = panel.gameObject.AddComponent(typeof(BoxCollider)) as BoxCollider;
                box.size = new Vector3(100f, 100f, 0.2f);
                GameObject holder = scene.stage.Made("Outer");
                RecordingContainer outer = holder.AddComponent(typeof(RecordingContainer)) as RecordingContainer;
                panel.Container = outer;
                panel.draggable = true;
                Vector3 c = scene.centre;
                POINTER_INFO p = Pointer(PointerEvent.DownMove, 1, PointerKind.Mouse);
                p.previousRay = Through(c);
                p.currentRay = Through(c + new Vector3(10f, 5f, 0f));

                p.movement = Vector3.zero;
                panel.ReceivePointer(p);
                Assert.Equal(c, panel.transform.position, "no movement: no step");
                Assert.Equal(DraggablePanelState.NORMAL, panel.State, "and no state change");
                p.movement = new Vector3(10f, 5f, 0f);
                p.fromChildControl = true;
                panel.ReceivePointer(p);
                Assert.Equal(c, panel.transform.position, "a child's drag does not move the panel");
                p.fromChildControl = false;
                // A ray parallel to the panel's plane never meets it: that step is skipped.
                p.previousRay = new Ray(new Vector3(c.x, c.y, -10f), Vector3.right);
                panel.ReceivePointer(p);
                Assert.Equal(c, panel.transform.position, "a ray that misses the plane moves nothing");
                Assert.Equal(DraggablePanelState.NORMAL, panel.State, "nor changes the state");

                p.previousRay = Through(c);
                panel.ReceivePointer(p);
                Assert.Equal(c + new Vector3(10f, 5f, 0f), panel.transform.position, "the step the rays made in the plane");
                Assert.Equal(DraggablePanelState.DRAGGING, panel.State, "dragging");

                panel.constrainToBounds = true;
                panel.ReceivePointer(p);
                Assert.Equal(Vector3.zero, panel.transform.position, "an empty box at the origin puts it at the origin");
                // A box given upside down clamps as the clamp does (the lower bound first), without
                // an exception.
                panel.dragMin = new Vector3(50f, 50f, 0f);
                panel.dragMax = new Vector3(10f, 10f, 0f);
                panel.ReceivePointer(p);
                Assert.Equal(new Vector3(50f, 50f, 0f), panel.transform.position, "below the lower bound: the lower bound");
                panel.transform.position = c;
                panel.constrainToBounds = false;

                // An UpElsewhere still over the panel reaches the container as an Up, the state kept.
                RecordingControl.Log.Clear();
                POINTER_INFO up = Pointer(PointerEvent.UpElsewhere, 1, PointerKind.Mouse);
                up.currentRay = Through(c + new Vector3(40f, 0f, 0f));
                panel.ReceivePointer(up);
                Assert.Equal("Outer Up", ControlsScene.Logged(), "an Up for the container");
                Assert.Equal(DraggablePanelState.DRAGGING, panel.State, "the state unchanged");
                up.currentRay = Through(c + new Vector3(60f, 0f, 0f));
                panel.ReceivePointer(up);
                Assert.Equal(DraggablePanelState.NORMAL, panel.State, "off the panel: normal");
                yield return null;
            }
            finally { scene.Discard(); }
        }
    }
}
