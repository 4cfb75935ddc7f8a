// The basic controls through real GUI passes: presses, drags and releases from the touch table, a
// space key from SDL's queue, each frame's layout and repaint from the GUI manager. For every event
// the control's value, GUI.changed, the hot control and whether the event was used are noted,
// with the style draws the native drawing saw; the expected lines are worked from the controls'
// rules (a button takes a press inside and reports the release inside, and so on).
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    // Runs one control every pass and notes "Type=value[ changed][ hot][ used] [draw]..." for each
    // event but the layouts, the pointer's moves and the ignored far release.
    public class ControlProbe : MonoBehaviour
    {
        public Func<string> control;
        public readonly List<string> log = new List<string>();
        public string controlName;
        public bool focusNow;

        void OnGUI()
        {
            Event e = Event.current;
            EventType type = e.type;
            if (controlName != null)
                GUI.SetNextControlName(controlName);
            string value = control();
            if (focusNow && controlName != null)
            {
                GUI.FocusControl(controlName);
                focusNow = false;
            }
            string[] draws = TakeDraws();
            if (type == EventType.Layout || type == EventType.Ignore || type == EventType.MouseMove)
                return;
            string entry = type + "=" + value + (GUI.changed ? " changed" : "") + (GUIUtility.hotControl != 0 ? " hot" : "") +
                           (e.type == EventType.Used ? " used" : "");
            foreach (string draw in draws)
                entry += " [" + draw + "]";
            log.Add(entry);
        }

        static bool s_Capturing;

        public static void StartDraws()
        {
            s_Capturing = true;
            Native.BeginStyleDrawCapture();
        }

        public static void StopDraws()
        {
            s_Capturing = false;
            Native.TakeStyleDraws();
        }

        // The style draws since the last take, each as "x y width height 'text' HAOF" (the letter
        // of a look flag that is set, '.' for one that is not: hover, active, on, focus); the
        // capture goes on.
        public static string[] TakeDraws()
        {
            if (!s_Capturing)
                return new string[0];
            string noted = Native.TakeStyleDraws();
            Native.BeginStyleDrawCapture();
            var draws = new List<string>();
            foreach (string line in noted.Split(new[] { '\n' }, StringSplitOptions.RemoveEmptyEntries))
            {
                int first = line.IndexOf('|'), last = line.LastIndexOf('|');
                string[] flags = line.Substring(last + 1).Split(' ');
                string look = "";
                for (int i = 0; i < 4; ++i)
                    look += flags[i] == "1" ? "HAOF"[i] : '.';
                draws.Add(line.Substring(0, first).Replace(',', ' ') + " '" + line.Substring(first + 1, last - first - 1) + "' " + look);
            }
            return draws.ToArray();
        }
    }

    public static class GUIControlEventTests
    {
        // Inside and outside the control's rectangle (40, 30, 120, 40), in GUI points.
        static readonly Rect Area = new Rect(40, 30, 120, 40);
        const string Drawn = "40 30 120 40";

        // "down X Y", "drag X Y", "up X Y" (one finger), "space" (the key pressed and let go) or
        // "frame" (nothing); one frame after each.
        internal static IEnumerator Play(ControlProbe probe, string[] steps)
        {
            foreach (string step in steps)
            {
                string[] words = step.Split(' ');
                switch (words[0])
                {
                    case "down":
                        GUIPassTests.Touch(1, GUIPassTests.kBegan, float.Parse(words[1]), float.Parse(words[2]));
                        break;
                    case "drag":
                        GUIPassTests.Touch(1, GUIPassTests.kMoved, float.Parse(words[1]), float.Parse(words[2]));
                        break;
                    case "up":
                        GUIPassTests.Touch(1, GUIPassTests.kEnded, float.Parse(words[1]), float.Parse(words[2]));
                        break;
                    case "space":
                        // As SDL sends a printable key: the press, its text, the release.
                        Assert.True(Native.PushSDLKey("Space", true, " "), "SDL knows the space key");
                        Native.PushSDLKey("Space", false, null);
                        Native.RouteSDLEvents();
                        break;
                    case "focus":
                        probe.focusNow = true;
                        break;
                }
                yield return 1;
            }
        }

        struct Case
        {
            public string name;
            public Func<Func<string>> make;
            public string[] steps;
            public string[] expected;
        }

        static GUIStyle s_Plain;

        static Case[] Cases()
        {
            Func<string> button = () => GUI.Button(Area, "B", s_Plain).ToString();
            bool toggled = false;
            Func<string> toggle = () => (toggled = GUI.Toggle(Area, toggled, "T", s_Plain)).ToString();
            Func<string> repeat = () => GUI.RepeatButton(Area, "R", s_Plain).ToString();
            Func<string> label = () => { GUI.Label(Area, "L", s_Plain); return ""; };
            Func<string> box = () => { GUI.Box(Area, "X", s_Plain); return ""; };
            string text = "abc";
            Func<string> field = () => (text = GUI.TextField(Area, text, s_Plain));
            string idle = " [" + Drawn + " 'B' ....]";
            return new[]
            {
                new Case { name = "button, pressed and released inside", make = () => button,
                    steps = new[] { "down 100 50", "up 100 50" },
                    expected = new[] { "MouseDown=False hot used", "Repaint=False hot [" + Drawn + " 'B' HA..]",
                                       "MouseUp=True changed used", "Repaint=False" + idle } },
                new Case { name = "button, pressed outside and released inside", make = () => button,
                    steps = new[] { "down 300 200", "up 100 50" },
                    // A finger that moved before it lifted leaves the pointer where it lifted: over
                    // the button, with nothing hot.
                    expected = new[] { "MouseDown=False", "Repaint=False" + idle, "MouseUp=False", "Repaint=False [" + Drawn + " 'B' H...]" } },
                new Case { name = "button, pressed inside and released outside", make = () => button,
                    steps = new[] { "down 100 50", "up 300 200" },
                    expected = new[] { "MouseDown=False hot used", "Repaint=False hot [" + Drawn + " 'B' HA..]",
                                       "MouseUp=False used", "Repaint=False" + idle } },
                new Case { name = "button, dragged out while held", make = () => button,
                    steps = new[] { "down 100 50", "drag 120 55", "drag 300 200", "up 300 200" },
                    expected = new[] { "MouseDown=False hot used", "Repaint=False hot [" + Drawn + " 'B' HA..]",
                                       "MouseDrag=False hot used", "Repaint=False hot [" + Drawn + " 'B' HA..]",
                                       // Still hot, the pointer outside: neither hover nor active.
                                       "MouseDrag=False hot used", "Repaint=False hot [" + Drawn + " 'B' ....]",
                                       "MouseUp=False used", "Repaint=False" + idle } },
                new Case { name = "button, space while the keyboard control", make = () => button,
                    steps = new[] { "focus", "space" },
                    expected = new[] { "Repaint=False [" + Drawn + " 'B' ...F]", "KeyDown=True changed used", "KeyUp=False",
                                       "Repaint=False [" + Drawn + " 'B' ...F]" } },
                new Case { name = "toggle, clicked twice", make = () => { toggled = false; return toggle; },
                    steps = new[] { "down 100 50", "up 100 50", "down 100 50", "up 100 50" },
                    expected = new[] { "MouseDown=False hot used", "Repaint=False hot [" + Drawn + " 'T' HA..]",
                                       "MouseUp=True changed used", "Repaint=True [" + Drawn + " 'T' ..O.]",
                                       "MouseDown=True hot used", "Repaint=True hot [" + Drawn + " 'T' HAO.]",
                                       "MouseUp=False changed used", "Repaint=False [" + Drawn + " 'T' ....]" } },
                new Case { name = "repeat button, held inside", make = () => repeat,
                    steps = new[] { "down 100 50", "frame", "up 100 50" },
                    expected = new[] { "MouseDown=False hot used", "Repaint=True hot [" + Drawn + " 'R' HA..]",
                                       "Repaint=True hot [" + Drawn + " 'R' HA..]", "MouseUp=True used", "Repaint=False [" + Drawn + " 'R' ....]" } },
                new Case { name = "repeat button, released outside", make = () => repeat,
                    steps = new[] { "down 100 50", "up 300 200" },
                    expected = new[] { "MouseDown=False hot used", "Repaint=True hot [" + Drawn + " 'R' HA..]",
                                       "MouseUp=False used", "Repaint=False [" + Drawn + " 'R' ....]" } },
                // A label neither takes nor uses events, and draws unhovered even under the pointer.
                new Case { name = "label", make = () => label,
                    steps = new[] { "down 100 50", "up 100 50" },
                    expected = new[] { "MouseDown=", "Repaint= [" + Drawn + " 'L' ....]", "MouseUp=", "Repaint= [" + Drawn + " 'L' ....]" } },
                // A box draws on repaint only, hovered under the pointer like any control's draw.
                new Case { name = "box", make = () => box,
                    steps = new[] { "down 100 50", "up 100 50" },
                    expected = new[] { "MouseDown=", "Repaint= [" + Drawn + " 'X' H...]", "MouseUp=", "Repaint= [" + Drawn + " 'X' ....]" } },
                // A text field takes the keyboard focus on a press and gives the hot control back
                // on the release.
                new Case { name = "text field, pressed and released inside", make = () => { text = "abc"; return field; },
                    steps = new[] { "down 100 50", "up 100 50" },
                    expected = new[] { "MouseDown=abc hot used", "Repaint=abc hot [" + Drawn + " 'abc' HA.F]",
                                       "MouseUp=abc used", "Repaint=abc [" + Drawn + " 'abc' ...F]" } },
                new Case { name = "text field, pressed outside", make = () => { text = "abc"; return field; },
                    steps = new[] { "down 300 200", "up 300 200" },
                    expected = new[] { "MouseDown=abc", "Repaint=abc [" + Drawn + " 'abc' ....]", "MouseUp=abc", "Repaint=abc [" + Drawn + " 'abc' ....]" } },
            };
        }

        [CorvaTest]
        public static IEnumerator EachControlAnswersItsEventSequences()
        {
            s_Plain = new GUIStyle();
            var failures = new List<string>();
            ControlProbe.StartDraws();
            try
            {
                foreach (Case c in Cases())
                {
                    Native.ClearTouches();
                    GUIUtility.keyboardControl = 0;
                    GameObject holder = GUIPassTests.Make<ControlProbe>("Probe");
                    ControlProbe probe = holder.GetComponent<ControlProbe>();
                    probe.control = c.make();
                    probe.controlName = "probe";
                    try
                    {
                        // Settle: the pointer far away, as a lifted finger leaves it.
                        GUIPassTests.Touch(1, GUIPassTests.kBegan, 300, 200);
                        GUIPassTests.Touch(1, GUIPassTests.kEnded, 300, 200);
                        yield return 2;
                        probe.log.Clear();
                        IEnumerator play = Play(probe, c.steps);
                        while (play.MoveNext())
                            yield return play.Current;
                        string got = string.Join(" | ", probe.log.ToArray()), want = string.Join(" | ", c.expected);
                        if (got != want)
                            failures.Add(c.name + ":\n    expected " + want + "\n    actual   " + got);
                    }
                    finally
                    {
                        GUIPassTests.DestroyNow(holder);
                    }
                }
            }
            finally
            {
                ControlProbe.StopDraws();
                Native.ClearTouches();
                GUIUtility.keyboardControl = 0;
            }
            Assert.Equal("", string.Join("\n", failures.ToArray()));
        }

        // The IDs taken after a control with and without it in front: a label takes none (the ID
        // after it stays), a box one.
        [CorvaTest]
        public static IEnumerator ALabelTakesNoControlIDAndABoxOne()
        {
            GameObject holder = GUIPassTests.Make<ControlProbe>("Probe");
            ControlProbe probe = holder.GetComponent<ControlProbe>();
            int mode = 0;
            var after = new Dictionary<int, int>();
            GUIStyle plain = new GUIStyle();
            probe.control = () =>
            {
                GUIUtility.GetControlID(1, FocusType.Passive);
                if (mode == 1)
                    GUI.Label(Area, "L", plain);
                if (mode == 2)
                    GUI.Box(Area, "X", plain);
                int next = GUIUtility.GetControlID(2, FocusType.Passive);
                if (Event.current.type == EventType.Repaint)
                    after[mode] = next;
                return "";
            };
            try
            {
                yield return 1;
                for (mode = 0; mode < 3; ++mode)
                    yield return 1;
                Assert.Equal(3, after.Count, "each way repainted");
                Assert.Equal(after[0], after[1], "a label leaves the next ID as it was");
                Assert.NotEqual(after[0], after[2], "a box takes an ID");
            }
            finally
            {
                GUIPassTests.DestroyNow(holder);
            }
        }
    }
}
