// What the panel tests share: the controls' drawn scene (one world unit a screen pixel), basic
// panels whose four transitions are real moves of 200 pixels in 0.5 s with the linear easing
// (entering from the right going forward and from the left going back, leaving the other way),
// push buttons of a panel's own colour on them, a log of every panel transition that starts,
// and a navigator whose history and panel list the tests can read.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using SpriteKitControlsTests;
using SpriteKitTests;

namespace SpriteKitPanelsTests
{
    // A navigator whose list and history a test reads, as names ("-" for a gap).
    public class ProbeNavigator : UIPanelNavigator
    {
        public string HistoryText()
        {
            List<string> names = new List<string>();
            foreach (UIPanelBase p in history)
                names.Add(p == null ? "-" : p.name);
            return string.Join(",", names.ToArray());
        }

        public string PanelsText()
        {
            List<string> names = new List<string>();
            foreach (UIPanelBase p in panels)
                names.Add(p == null ? "-" : p.name);
            return string.Join(",", names.ToArray());
        }

        public bool Initialized { get { return initialized; } }
        public bool BackByListOrder { get { return backByListOrder; } }
    }

    // A basic panel whose lists, subjects and block a test reads.
    public class ProbePanel : UIBasicPanel
    {
        public int ControlCount { get { return controls.Count; } }
        public int ChildPanelCount { get { return childPanels.Count; } }
        public bool HasSubject(GameObject g) { return subjects.ContainsKey(g.GetInstanceID()); }
        public int SubjectCount { get { return subjects.Count; } }
        public IControlContainer StoredContainer { get { return container; } }
    }

    public sealed class PanelScene
    {
        public const float kMove = 200f, kTime = 0.5f;
        public static readonly List<string> Played = new List<string>();

        public readonly ButtonScene buttons;
        public readonly Vector3 centre;

        public Stage stage { get { return buttons.stage; } }

        public PanelScene(PointerInputMode mode)
        {
            FreshPump();
            Played.Clear();
            buttons = new ButtonScene(mode);
            centre = new Vector3(Mathf.Round(Screen.width / 2f), Mathf.Round(Screen.height / 2f), 0f);
        }

        // A new pump, so that no test's animations reach the next, at the normal speed.
        public static void FreshPump()
        {
            if (QuibAnimationPump.Exists)
                Object.DestroyImmediate(QuibAnimationPump.Instance.gameObject);
            QuibAnimationPump.timeScale = 1f;
        }

        public ProbeNavigator Navigator(string name)
        {
            GameObject holder = stage.Made(name);
            return holder.AddComponent(typeof(ProbeNavigator)) as ProbeNavigator;
        }

        // A panel at the centre (under `parent` when given), with the index; moving when asked.
        public T Panel<T>(string name, int index, Transform parent, bool moving) where T : UIPanelBase
        {
            GameObject holder = parent == null ? stage.Made(name) : new GameObject(name);
            if (parent != null)
                holder.transform.parent = parent;
            holder.transform.position = centre;
            T panel = holder.AddComponent(typeof(T)) as T;
            Assert.True(panel != null, "the panel is added");
            panel.index = index;
            if (moving)
                Moves(panel, centre - (parent == null ? Vector3.zero : parent.position));
            Watch(panel);
            return panel;
        }

        public ProbePanel Panel(string name, int index, Transform parent, bool moving)
        {
            return Panel<ProbePanel>(name, index, parent, moving);
        }

        // Each start of one of the panel's transitions is logged as "panel transition".
        public static void Watch(UIPanelBase panel)
        {
            QuibTransition[] set = panel.PanelTransitions.transitions;
            for (int i = 0; i < set.Length; ++i)
            {
                UIPanelBase p = panel;
                set[i].AddStartDelegate(t => Played.Add(p.name + " " + t.name));
            }
        }

        public static string TakePlayed()
        {
            string text = string.Join(", ", Played.ToArray());
            Played.Clear();
            return text;
        }

        // The four standard moves around the home position (local to the panel's parent).
        public static void Moves(UIPanelBase panel, Vector3 home)
        {
            Vector3 right = home + new Vector3(kMove, 0f, 0f), left = home - new Vector3(kMove, 0f, 0f);
            QuibTransition[] set = panel.PanelTransitions.transitions;
            Move(set[(int)PanelTransitionIndex.EnterForward], right, home);
            Move(set[(int)PanelTransitionIndex.EnterBack], left, home);
            Move(set[(int)PanelTransitionIndex.ExitForward], home, left);
            Move(set[(int)PanelTransitionIndex.ExitBack], home, right);
        }

        public static void Move(QuibTransition t, Vector3 from, Vector3 to)
        {
            AnimationParams move = t.AddElement(QuibAnimation.ANIM_TYPE.LOCAL_POSITION);
            move.mode = QuibAnimation.ANIM_MODE.FROM_TO;
            move.vector = from;
            move.vector2 = to;
            move.duration = kTime;
            move.easing = QuibAnimation.EASING_TYPE.LINEAR;
        }

        // A push button on the panel at an offset from its centre, drawn in the cell given for its
        // normal state (pressed: the blue cell, hovered: the green one).
        public T Button<T>(UIPanelBase panel, string name, Vector2 offset, int normalCell) where T : UIPushButton
        {
            GameObject holder = new GameObject(name);
            holder.transform.parent = panel.transform;
            holder.transform.position = panel.transform.position + new Vector3(offset.x, offset.y, 0f);
            holder.SetActive(false);
            T button = holder.AddComponent(typeof(T)) as T;
            Assert.True(button != null, "the button is added");
            string[] names = UIControlNames.ButtonStateNames();
            for (int s = 0; s < 4; ++s)
                button.stateAnims[s] = ButtonScene.Anim(names[s], buttons.cells[s == 0 ? normalCell : s]);
            button.anchor = SpriteRoot.QUAD_ANCHOR.MIDDLE_CENTER;
            button.renderCamera = buttons.camera;
            holder.SetActive(true);
            button.Setup(60f, 30f, buttons.material);
            return button;
        }

        public UIPushButton Button(UIPanelBase panel, string name, Vector2 offset, int normalCell)
        {
            return Button<UIPushButton>(panel, name, offset, normalCell);
        }

        // A tab of the group, drawn blue when selected and red when not, made before its first
        // frame; its own Start runs when the engine or the test calls it.
        public UIPanelTabButton Tab(string name, Vector2 at, UIPanelBase panel, int group, bool selectOnStart)
        {
            GameObject holder = stage.Made(name);
            holder.transform.position = new Vector3(at.x, at.y, 0f);
            holder.SetActive(false);
            UIPanelTabButton tab = holder.AddComponent(typeof(UIPanelTabButton)) as UIPanelTabButton;
            Assert.True(tab != null, "the tab is added");
            tab.stateAnims[0] = ButtonScene.Anim(UIControlNames.kSelected, buttons.cells[2]);
            tab.stateAnims[1] = ButtonScene.Anim(UIControlNames.kUnselected, buttons.cells[0]);
            tab.stateAnims[2] = ButtonScene.Anim(UIControlNames.kDisabled, buttons.cells[3]);
            tab.anchor = SpriteRoot.QUAD_ANCHOR.MIDDLE_CENTER;
            tab.renderCamera = buttons.camera;
            tab.panel = panel;
            tab.groupByParent = false;
            tab.groupId = group;
            tab.selectOnStart = selectOnStart;
            holder.SetActive(true);
            tab.Setup(60f, 30f, buttons.material);
            return tab;
        }

        // A finger's tap at a screen pixel through SDL: down in one frame, up in the next (the
        // click is routed in the frame after the up).
        public static void FingerDown(Vector2 pixel)
        {
            Vector2 w = ButtonScene.Window(pixel);
            Native.PushSDLFinger(0, 31, w.x, w.y);
            Native.RouteSDLEvents();
        }

        public static void FingerUp(Vector2 pixel)
        {
            Vector2 w = ButtonScene.Window(pixel);
            Native.PushSDLFinger(2, 31, w.x, w.y);
            Native.RouteSDLEvents();
        }

        public static IEnumerator Tap(Vector2 pixel)
        {
            FingerDown(pixel);
            yield return null;
            FingerUp(pixel);
            yield return null;
        }

        public void Discard()
        {
            buttons.Discard();
            FreshPump();
            if (UIPanelNavigator.Instance != null)
                Object.DestroyImmediate(UIPanelNavigator.Instance.gameObject);
        }
    }
}
