// Scripts' GUI passes as the engine runs them: behaviours with a GUI method on game objects, the
// frame loop's layout, input and repaint dispatch through the GUI manager, presses entering as the
// touch table's touch-to-mouse synthesis queues them, the resource file's default skin.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    // Notes every pass as "name:EventType" (and the pointer on presses), then runs the body.
    public class PassRecorder : MonoBehaviour
    {
        public static readonly List<string> trace = new List<string>();
        public Action body;
        public bool recordPointer;

        void OnGUI()
        {
            Event e = Event.current;
            string entry = gameObject.name + ":" + e.type;
            if (recordPointer && (e.type == EventType.MouseDown || e.type == EventType.MouseUp))
                entry += "@" + Mathf.Round(e.mousePosition.x) + "," + Mathf.Round(e.mousePosition.y);
            trace.Add(entry);
            if (body != null)
                body();
        }
    }

    // Counts the clicks of one button at a fixed rectangle, with the control ID it took.
    public class ButtonCounter : MonoBehaviour
    {
        public static readonly Rect Area = new Rect(40, 30, 120, 40);
        public int clicks;
        public readonly List<string> results = new List<string>();

        void OnGUI()
        {
            EventType type = Event.current.type;
            bool clicked = GUI.Button(Area, "Clicks: " + clicks);
            if (clicked)
                ++clicks;
            // The shell's second release of a lifted finger, far outside, reaches scripts ignored.
            if (type != EventType.Layout && type != EventType.Repaint && type != EventType.Ignore)
                results.Add(type + (clicked ? "+" : "-") + Event.current.type);
        }
    }

    // Declares window 1 (modal or not) every pass and notes its own passes and the window's.
    public class WindowScript : MonoBehaviour
    {
        public static readonly List<string> trace = new List<string>();
        public Rect rect = new Rect(20, 20, 200, 150);
        public bool modal;
        public bool draggable;

        void OnGUI()
        {
            if (modal)
                rect = GUI.ModalWindow(1, rect, Contents, "Modal");
            else
                rect = GUI.Window(1, rect, Contents, "Window");
            trace.Add("script:" + Event.current.type);
        }

        void Contents(int id)
        {
            trace.Add("window" + id + ":" + Event.current.type + (GUI.skin != null ? "" : ":no skin"));
            if (draggable)
                GUI.DragWindow();
        }
    }

    // Draws its records with Graphics.DrawTexture on every repaint, in order.
    public class TextureDrawer : MonoBehaviour
    {
        public readonly List<DrawTextureArguments> draws = new List<DrawTextureArguments>();

        void OnGUI()
        {
            if (Event.current.type != EventType.Repaint)
                return;
            foreach (DrawTextureArguments draw in draws)
            {
                DrawTextureArguments copy = draw;
                Graphics.DrawTexture(ref copy);
            }
        }
    }

    // A box of a style with solid backgrounds for normal, hover and active, drawn for its control;
    // a press inside makes it the hot control when takeHot is set.
    public class LookBox : MonoBehaviour
    {
        public static readonly Rect Area = new Rect(100, 100, 80, 60);
        public GUIStyle style;
        public bool takeHot;

        void OnGUI()
        {
            int id = GUIUtility.GetControlID(FocusType.Passive);
            Event e = Event.current;
            if (e.type == EventType.MouseDown && takeHot && Area.Contains(e.mousePosition))
            {
                GUIUtility.hotControl = id;
                e.Use();
            }
            else if (e.type == EventType.MouseUp && GUIUtility.hotControl == id)
            {
                GUIUtility.hotControl = 0;
                e.Use();
            }
            else if (e.type == EventType.Repaint)
                style.Draw(Area, GUIContent.none, id);
        }
    }

    // Sets its GUI depth, optionally declares window 9, and notes its passes in the shared trace.
    public class DepthScript : MonoBehaviour
    {
        public int depth;
        public bool declaresWindow;

        void OnGUI()
        {
            GUI.depth = depth;
            if (declaresWindow)
                GUI.Window(9, new Rect(300, 300, 60, 60), id => WindowScript.trace.Add("window:" + Event.current.type), "w");
            WindowScript.trace.Add(gameObject.name + ":" + Event.current.type);
        }
    }

    // Two overlapping windows of solid styles, 1 red and 2 green.
    public class TwoWindows : MonoBehaviour
    {
        public static readonly Rect First = new Rect(100, 100, 120, 120), Second = new Rect(160, 160, 120, 120);
        public GUIStyle red, green;

        void OnGUI()
        {
            GUI.Window(1, First, id => { }, GUIContent.none, red);
            GUI.Window(2, Second, id => { }, GUIContent.none, green);
        }
    }

    // A GUI method that fails.
    public class ThrowingGUI : MonoBehaviour
    {
        void OnGUI() { throw new InvalidOperationException("the GUI method failed"); }
    }

    // A horizontal slider (0, 0, 100, 20), 0 to 10, a thumb 10 long, its value noted after each
    // pointer event as "type=value".
    public class SliderScript : MonoBehaviour
    {
        public static readonly GUIStyle track = new GUIStyle();
        public static GUIStyle thumb;
        public float value;
        public readonly List<string> results = new List<string>();

        void OnGUI()
        {
            if (thumb == null)
            {
                thumb = new GUIStyle();
                thumb.padding.left = 5;
                thumb.padding.right = 5;
            }
            EventType type = Event.current.type;
            value = GUI.HorizontalSlider(new Rect(0, 0, 100, 20), value, 0, 10, track, thumb);
            if (type == EventType.MouseDown || type == EventType.MouseDrag || type == EventType.MouseUp)
                results.Add(type + "=" + value + (GUIUtility.hotControl != 0 ? " hot" : ""));
        }
    }

    // A vertical scrollbar (0, 0, 20, 200) from 0 to 100 with size 10, arrows 20 high, through the
    // GUI's scroller; notes "type=value" for presses, releases and repaints once pressed.
    public class ScrollbarScript : MonoBehaviour
    {
        public static GUIStyle track, thumb, up, down;
        public float value = 50;
        public bool pressed;
        public readonly List<string> results = new List<string>();

        void OnGUI()
        {
            if (up == null)
            {
                track = new GUIStyle();
                thumb = new GUIStyle();
                up = new GUIStyle();
                up.fixedHeight = 20;
                down = new GUIStyle();
                down.fixedHeight = 20;
            }
            EventType type = Event.current.type;
            value = (float)GuiInternals.CallStatic(typeof(GUI), "Scroller", new[] { typeof(Rect), typeof(float), typeof(float), typeof(float),
                typeof(float), typeof(GUIStyle), typeof(GUIStyle), typeof(GUIStyle), typeof(GUIStyle), typeof(bool) },
                new Rect(0, 0, 20, 200), value, 10f, 0f, 100f, track, thumb, up, down, false);
            if (type == EventType.MouseDown)
                pressed = true;
            if (pressed && (type == EventType.MouseDown || type == EventType.MouseUp || type == EventType.Repaint))
                results.Add(type + "=" + value);
        }
    }

    public static class GUIPassTests
    {
        internal const int kBegan = 0;
        internal const int kMoved = 1;
        internal const int kEnded = 3;

        // The host's touch view, in window points, covers the whole screen.
        const float kViewWidth = 320f;
        const float kViewHeight = 480f;

        // One finger's event at GUI point (x, y) and the close of the shell's touch frame, which
        // queues the mouse events it stands for.
        internal static void Touch(int finger, int phase, float x, float y)
        {
            Native.TouchEvent(finger, phase, x * kViewWidth / Screen.width, y * kViewHeight / Screen.height, 1);
            Native.EndTouchFrame();
        }

        static string Near(float v) { return v.ToString(); }

        internal static GameObject Make<T>(string name) where T : MonoBehaviour
        {
            GameObject gameObject = new GameObject(name);
            gameObject.AddComponent(typeof(T));
            return gameObject;
        }

        [CorvaTest]
        public static void TheDefaultSkinIsTheResourceFilesSkin()
        {
            GUISkin skin = (GUISkin)GuiInternals.CallStatic(typeof(GUIUtility), "GetDefaultSkin", Type.EmptyTypes);
            Assert.True(skin != null, "slot 0 holds the resource file's skin");
            Assert.Equal("GameSkin", skin.name);
            Assert.True(ReferenceEquals(skin, GuiInternals.CallStatic(typeof(GUIUtility), "GetDefaultSkin", Type.EmptyTypes)), "one skin object");
            // The styles as the resource file holds them, read through their native records.
            Assert.Equal("button", skin.button.name);
            Assert.Equal(6, skin.button.padding.left, "button padding");
            Assert.Equal(3, skin.button.padding.top, "button padding");
            Assert.True(skin.label.wordWrap, "labels wrap");
            Assert.False(skin.button.wordWrap, "buttons do not");
            Assert.Equal(20, skin.window.padding.top, "room for the window's title");
            Assert.Equal(12f, skin.horizontalSlider.fixedHeight, "slider height");
            Assert.Equal(15f, skin.verticalScrollbar.fixedWidth, "scrollbar width");
            Assert.False(skin.verticalScrollbar.stretchWidth, "a vertical scrollbar keeps its width");
            Assert.True(skin.FindStyle("HorizontalSliderThumb") == skin.horizontalSliderThumb, "found by name, any case");
            Assert.Equal(0, skin.customStyles.Length, "no custom styles");
            Assert.Equal(2f, skin.settings.cursorFlashSpeed, "the stored -1 reads as the GUI's own speed");
        }

        [CorvaTest]
        public static IEnumerator EveryFrameRunsALayoutPassThenARepaint()
        {
            PassRecorder.trace.Clear();
            GameObject a = Make<PassRecorder>("A");
            try
            {
                yield return 1;
                PassRecorder.trace.Clear();
                yield return 2;
                Assert.Equal("A:Layout A:Repaint A:Layout A:Repaint", string.Join(" ", PassRecorder.trace.ToArray()));
            }
            finally
            {
                DestroyNow(a);
            }
        }

        [CorvaTest]
        public static IEnumerator ControlIDsAreStableAcrossEventsAndFrames()
        {
            GameObject a = Make<PassRecorder>("A");
            var ids = new List<string>();
            a.GetComponent<PassRecorder>().body = () =>
            {
                int first = GUIUtility.GetControlID(11, FocusType.Passive);
                int second = GUIUtility.GetControlID(22, FocusType.Keyboard);
                ids.Add(first + "," + second);
            };
            try
            {
                yield return 3;
                Assert.True(ids.Count >= 6, "two passes a frame");
                for (int i = 1; i < ids.Count; ++i)
                    Assert.Equal(ids[0], ids[i], "pass " + i);
                string[] pair = ids[0].Split(',');
                Assert.NotEqual(pair[0], pair[1], "two controls, two IDs");
            }
            finally
            {
                DestroyNow(a);
            }
        }

        [CorvaTest]
        public static IEnumerator ASliderJumpsToAPressAndFollowsTheDrag()
        {
            Native.ClearTouches();
            GameObject holder = Make<SliderScript>("Slider");
            SliderScript slider = holder.GetComponent<SliderScript>();
            try
            {
                yield return 1;
                Touch(1, kBegan, 50, 10);
                yield return 1;
                Touch(1, kMoved, 59, 10);
                yield return 1;
                Touch(1, kEnded, 59, 10);
                yield return 1;
                // (50 - 5) / 9 = 5, then 5 + 9 / 9 = 6; the release gives the hot control back.
                Assert.Equal("MouseDown=5 hot|MouseDrag=6 hot|MouseUp=6", string.Join("|", slider.results.ToArray()));
                Assert.Equal(6f, slider.value);
            }
            finally
            {
                DestroyNow(holder);
            }
        }

        [CorvaTest]
        public static IEnumerator AScrollbarThumbLargerThanItsRangeStaysAtTheStart()
        {
            GameObject a = Make<PassRecorder>("A");
            var values = new List<float>();
            GUIStyle plain = new GUIStyle();
            a.GetComponent<PassRecorder>().body = () =>
            {
                var signature = new[] { typeof(Rect), typeof(float), typeof(float), typeof(float), typeof(float), typeof(GUIStyle), typeof(GUIStyle),
                                        typeof(GUIStyle), typeof(GUIStyle), typeof(bool) };
                values.Add((float)GuiInternals.CallStatic(typeof(GUI), "Scroller", signature, new Rect(0, 0, 200, 20), 50f, 200f, 0f, 100f,
                                                          plain, plain, plain, plain, true));
                values.Add((float)GuiInternals.CallStatic(typeof(GUI), "Scroller", signature, new Rect(0, 0, 200, 20), 50f, 200f, 100f, 0f,
                                                          plain, plain, plain, plain, true));
            };
            try
            {
                yield return 1;
                Assert.True(values.Count >= 2);
                Assert.Equal(0f, values[0], "0 to 100 with size 200: at the start, not at -100");
                Assert.Equal(0f, values[1], "100 down to 0: the lower end");
            }
            finally
            {
                DestroyNow(a);
            }
        }

        [CorvaTest]
        public static IEnumerator AToolbarReleasedBelowSelectsTheNearestElement()
        {
            Native.ClearTouches();
            GameObject a = Make<PassRecorder>("A");
            GUIStyle plain = new GUIStyle();
            int selected = 0;
            var results = new List<string>();
            a.GetComponent<PassRecorder>().body = () =>
            {
                EventType type = Event.current.type;
                selected = GUI.Toolbar(new Rect(0, 0, 300, 20), selected, new[] { "a", "b", "c" }, plain);
                if (type == EventType.MouseDown || type == EventType.MouseUp)
                    results.Add(type + "=" + selected + (GUI.changed ? " changed" : ""));
            };
            try
            {
                yield return 1;
                Touch(1, kBegan, 150, 10);
                yield return 1;
                Touch(1, kEnded, 160, 60);
                yield return 1;
                Assert.Equal("MouseDown=0|MouseUp=1 changed", string.Join("|", results.ToArray()));
                Assert.Equal(0, GUIUtility.hotControl);
            }
            finally
            {
                DestroyNow(a);
            }
        }

        [CorvaTest]
        public static IEnumerator ANullTextureWarnsOncePerRepaintAndNothingElse()
        {
            GameObject a = Make<PassRecorder>("A");
            int repaints = 0;
            Texture2D white = new Texture2D(2, 1);
            a.GetComponent<PassRecorder>().body = () =>
            {
                if (Event.current.type == EventType.Repaint)
                    ++repaints;
                GUI.DrawTexture(new Rect(0, 0, 10, 10), null);
                GUI.DrawTexture(new Rect(0, 0, 0, 10), white, ScaleMode.ScaleToFit);
            };
            try
            {
                yield return 1;
                Native.ClearCapturedLog();
                repaints = 0;
                yield return 2;
                Assert.Equal(2, repaints);
                Assert.Equal(2, Native.CapturedLogCount(), "one warning a repaint, none for the layouts or the empty rectangle");
            }
            finally
            {
                DestroyNow(a);
            }
        }

        [CorvaTest]
        public static IEnumerator ControlsInAGroupArePlacedRelativeToIt()
        {
            Native.ClearTouches();
            GameObject a = Make<PassRecorder>("A");
            int clicks = 0;
            var mouse = new List<string>();
            a.GetComponent<PassRecorder>().body = () =>
            {
                GUI.BeginGroup(new Rect(float.NaN, float.PositiveInfinity, 10, 10));
                GUI.EndGroup();
                GUI.BeginGroup(new Rect(40, 30, 100, 50), GUIStyle.none);
                if (Event.current.type == EventType.MouseDown)
                    mouse.Add(Mathf.Round(Event.current.mousePosition.x) + "," + Mathf.Round(Event.current.mousePosition.y));
                if (GUI.Button(new Rect(10, 10, 50, 20), "in"))
                    ++clicks;
                GUI.EndGroup();
            };
            try
            {
                yield return 1;
                Touch(1, kBegan, 60, 50);
                yield return 1;
                Touch(1, kEnded, 60, 50);
                yield return 1;
                Assert.Equal("20,20", string.Join(" ", mouse.ToArray()), "the pointer in the group's coordinates");
                Assert.Equal(1, clicks, "the button at (10, 10) of the group got the click at (60, 50)");
            }
            finally
            {
                DestroyNow(a);
            }
        }

        static long s_Now;

        [CorvaTest]
        public static IEnumerator AHeldArrowStepsAtOnceThenAfter250AndEvery30Milliseconds()
        {
            Native.ClearTouches();
            Type clock = GuiInternals.EngineType("GUIRepeatClock");
            GuiInternals.CallStatic(clock, "Replace", new[] { typeof(Func<long>) }, (Func<long>)(() => s_Now));
            GameObject holder = Make<ScrollbarScript>("Scrollbar");
            ScrollbarScript bar = holder.GetComponent<ScrollbarScript>();
            try
            {
                s_Now = 1000;
                yield return 1;
                Touch(1, kBegan, 10, 10);
                yield return 1;
                // clock of the next frame's repaint
                foreach (long at in new long[] { 1100, 1250, 1251, 1281, 1282 })
                {
                    s_Now = at;
                    yield return 1;
                }
                s_Now = 1290;
                Touch(1, kEnded, 10, 10);
                yield return 1;
                Assert.Equal("MouseDown=50|Repaint=40|Repaint=40|Repaint=40|Repaint=30|Repaint=30|Repaint=20|MouseUp=20|Repaint=20",
                             string.Join("|", bar.results.ToArray()));
                Assert.Equal(0, (int)GuiInternals.StaticProperty(typeof(GUI), "scrollControlId"), "a used release clears the held scrollbar");
            }
            finally
            {
                GuiInternals.CallStatic(clock, "Replace", new[] { typeof(Func<long>) }, new object[] { null });
                DestroyNow(holder);
            }
        }

        [CorvaTest]
        public static IEnumerator AButtonCountsAPressAndReleaseInsideOnly()
        {
            Native.ClearTouches();
            PassRecorder.trace.Clear();
            GameObject counter = Make<ButtonCounter>("Counter");
            ButtonCounter button = counter.GetComponent<ButtonCounter>();
            GameObject observer = Make<PassRecorder>("Observer");
            observer.GetComponent<PassRecorder>().recordPointer = true;
            try
            {
                yield return 1;
                // A press and release inside: pressed, released, counted once.
                Touch(1, kBegan, 100, 50);
                yield return 1;
                Touch(1, kEnded, 100, 50);
                yield return 1;
                Assert.Equal(1, button.clicks, "one click: " + string.Join(" ", PassRecorder.trace.ToArray()) + " / " + string.Join(" ", button.results.ToArray()));
                // A press outside, released inside: nothing.
                Touch(2, kBegan, 300, 200);
                yield return 1;
                Touch(2, kEnded, 100, 50);
                yield return 1;
                // A press inside released outside: nothing either.
                Touch(3, kBegan, 100, 50);
                yield return 1;
                Touch(3, kEnded, 300, 200);
                yield return 1;
                Assert.Equal(1, button.clicks, "presses and releases that do not both fall inside count nothing");
                string results = string.Join(" ", button.results.ToArray());
                // The button uses its press and release (the event type becomes Used); a press
                // elsewhere is left to others.
                Assert.Equal("MouseDown-Used MouseUp+Used MouseDown-MouseDown MouseUp-MouseUp MouseDown-Used MouseUp-Used", results);
                // The observer, laid out after the counter, sees presses the button left alone.
                string trace = string.Join(" ", PassRecorder.trace.ToArray());
                Assert.True(trace.Contains("Observer:MouseDown@" + Near(300) + "," + Near(200)), trace);
                Assert.False(trace.Contains("Observer:MouseDown@" + Near(100) + "," + Near(50)), "a used press reaches no later script: " + trace);
            }
            finally
            {
                Native.ClearTouches();
                DestroyNow(counter);
                DestroyNow(observer);
            }
        }

        [CorvaTest]
        public static IEnumerator AFailingGUIMethodIsLoggedAndTheOthersStillRun()
        {
            PassRecorder.trace.Clear();
            GameObject throwing = Make<ThrowingGUI>("Throwing");
            GameObject after = Make<PassRecorder>("After");
            try
            {
                yield return 1;
                Native.ClearCapturedLog();
                PassRecorder.trace.Clear();
                yield return 1;
                int logged = 0;
                for (int i = 0; i < Native.CapturedLogCount(); ++i)
                    if (Native.CapturedLogMessage(i).Contains("the GUI method failed"))
                        ++logged;
                Assert.Equal(2, logged, "layout and repaint, each logged once");
                Assert.Equal("After:Layout After:Repaint", string.Join(" ", PassRecorder.trace.ToArray()));
            }
            finally
            {
                DestroyNow(throwing);
                DestroyNow(after);
            }
        }

        static string Trace() { return string.Join(" ", WindowScript.trace.ToArray()); }

        [CorvaTest]
        public static IEnumerator AWindowsFunctionRunsInItsLayoutAndRepaintAfterItsScript()
        {
            WindowScript.trace.Clear();
            GameObject owner = Make<WindowScript>("Owner");
            try
            {
                yield return 1;
                WindowScript.trace.Clear();
                yield return 1;
                // Layout: the script declares, then the windows' layout pass; repaint: the script,
                // then the windows in front of it.
                Assert.Equal("script:Layout window1:Layout script:Repaint window1:Repaint", Trace());
            }
            finally
            {
                DestroyNow(owner);
            }
        }

        [CorvaTest]
        public static IEnumerator DraggingAWindowMovesItByThePointersDistance()
        {
            Native.ClearTouches();
            WindowScript.trace.Clear();
            GameObject owner = Make<WindowScript>("Owner");
            WindowScript script = owner.GetComponent<WindowScript>();
            script.draggable = true;
            try
            {
                yield return 1;
                Touch(1, kBegan, 60, 40);
                yield return 1;
                Touch(1, 1, 100, 70);
                yield return 1;
                Touch(1, kEnded, 100, 70);
                yield return 1;
                Assert.Near(60, script.rect.x, 0.01, "x moved by 40: " + Trace());
                Assert.Near(50, script.rect.y, 0.01, "y moved by 30");
                Assert.Equal(200f, script.rect.width, "the size kept");
                Assert.True(Trace().Contains("window1:MouseDown"), "the press went to the window: " + Trace());
            }
            finally
            {
                Native.ClearTouches();
                DestroyNow(owner);
            }
        }

        [CorvaTest]
        public static IEnumerator AModalWindowSwallowsAPressOutsideIt()
        {
            Native.ClearTouches();
            PassRecorder.trace.Clear();
            WindowScript.trace.Clear();
            GameObject owner = Make<WindowScript>("Owner");
            owner.GetComponent<WindowScript>().modal = true;
            GameObject behind = Make<PassRecorder>("Behind");
            behind.GetComponent<PassRecorder>().recordPointer = true;
            try
            {
                yield return 1;
                Assert.True((bool)GuiInternals.StaticProperty(typeof(GUIUtility), "hasModalWindow") == false, "outside a pass the state lends no windows");
                Touch(1, kBegan, 400, 300);
                yield return 1;
                Touch(1, kEnded, 400, 300);
                yield return 1;
                string trace = string.Join(" ", PassRecorder.trace.ToArray());
                Assert.False(trace.Contains("Behind:MouseDown"), "the press outside reached a script behind: " + trace);
                Assert.True(trace.Contains("Behind:Ignore"), "it arrives ignored: " + trace);
                // The modal window takes it first, outside its own clip, so ignored there too.
                Assert.True(Trace().Contains("window1:Layout window1:Ignore script:Ignore"), "the modal window got it first: " + Trace());
            }
            finally
            {
                Native.ClearTouches();
                DestroyNow(owner);
                DestroyNow(behind);
            }
        }

        // A 32 x 32 texture of nine solid cells: columns and rows of 4, 24 and 4 texels; the cell in
        // column c and row r (from the top) has red 80c + 40, green 80r + 40, blue 200.
        static Color32 CellColour(int column, int row) { return new Color32((byte)(80 * column + 40), (byte)(80 * row + 40), 200, 255); }
        static int Band(int texel) { return texel < 4 ? 0 : texel < 28 ? 1 : 2; }

        static Texture2D NineCells()
        {
            Texture2D cells = new Texture2D(32, 32);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                {
                    Color32 c = CellColour(Band(x), Band(31 - y));
                    cells.SetPixel(x, y, new Color(c.r / 255f, c.g / 255f, c.b / 255f, 1f));
                }
            cells.filterMode = 0;
            cells.Apply();
            return cells;
        }

        internal static Texture2D Solid(Color colour)
        {
            Texture2D solid = new Texture2D(1, 1);
            solid.SetPixel(0, 0, colour);
            solid.Apply();
            return solid;
        }

        static DrawTextureArguments Draw(Rect where, Texture texture, Rect source, int border, Color32 colour)
        {
            DrawTextureArguments draw = new DrawTextureArguments();
            draw.screenRect = where;
            draw.texture = texture;
            draw.sourceRect = source;
            draw.leftBorder = draw.rightBorder = draw.topBorder = draw.bottomBorder = border;
            draw.color = colour;
            return draw;
        }

        // Grey 128 is the GUI texture shader's neutral tint (it doubles the vertex colour).
        static readonly Color32 kNeutral = new Color32(128, 128, 128, 128);

        internal static string PixelAt(byte[] frame, int width, int height, int x, int y)
        {
            int at = ((height - 1 - y) * width + x) * 4;
            return frame[at] + " " + frame[at + 1] + " " + frame[at + 2];
        }

        static bool Near(string actual, Color32 expected)
        {
            string[] parts = actual.Split(' ');
            return Math.Abs(int.Parse(parts[0]) - expected.r) <= 2 && Math.Abs(int.Parse(parts[1]) - expected.g) <= 2 &&
                   Math.Abs(int.Parse(parts[2]) - expected.b) <= 2;
        }

        // Every GUI pixel of the area against the colour the function gives; the first few misses.
        static string Misses(byte[] frame, int width, int height, Rect area, Func<int, int, Color32> expected)
        {
            var misses = new List<string>();
            for (int y = (int)area.y; y < (int)area.yMax; ++y)
                for (int x = (int)area.x; x < (int)area.xMax; ++x)
                {
                    string actual = PixelAt(frame, width, height, x, y);
                    Color32 want = expected(x, y);
                    if (!Near(actual, want) && misses.Count < 4)
                        misses.Add(x + "," + y + " is " + actual + ", expected " + want.r + " " + want.g + " " + want.b);
                }
            return string.Join("; ", misses.ToArray());
        }

        [CorvaTest]
        public static IEnumerator DrawTextureNineSlicesItsBordersCutsItsSourceAndTints()
        {
            Texture2D cells = NineCells();
            Texture2D grey = Solid(new Color(0.5f, 0.5f, 0.5f, 1f));
            GameObject owner = Make<TextureDrawer>("Drawer");
            TextureDrawer drawer = owner.GetComponent<TextureDrawer>();
            Color32 greyBytes = new Color32(128, 128, 128, 255);
            // Behind everything, a grey field; on it the cells with 4-pixel borders into 64 x 64, the
            // left half of the texture into 32 x 64, and the cells tinted red.
            drawer.draws.Add(Draw(new Rect(0, 0, 400, 200), grey, new Rect(0, 0, 1, 1), 0, kNeutral));
            Rect whole = new Rect(20, 20, 64, 64), half = new Rect(120, 20, 32, 64), tinted = new Rect(200, 20, 64, 64);
            drawer.draws.Add(Draw(whole, cells, new Rect(0, 0, 1, 1), 4, kNeutral));
            drawer.draws.Add(Draw(half, cells, new Rect(0, 0, 0.5f, 1), 0, kNeutral));
            drawer.draws.Add(Draw(tinted, cells, new Rect(0, 0, 1, 1), 4, new Color32(255, 0, 0, 255)));
            DrawTextureArguments nothing = Draw(new Rect(300, 20, 64, 64), null, new Rect(0, 0, 1, 1), 0, kNeutral);
            drawer.draws.Add(nothing);
            DrawTextureArguments wild = Draw(new Rect(float.NaN, 20, float.PositiveInfinity, 64), cells, new Rect(0, 0, 1, 1), -7, kNeutral);
            drawer.draws.Add(wild);
            Native.ClearCapturedLog();
            try
            {
                yield return 2;
                int width, height;
                byte[] frame = Native.ReadLastFrame(out width, out height);
                Assert.True(frame != null, "a frame");
                // Borders keep their texel size: 4 screen pixels of corner cell, the middle cells
                // stretched over the 56 between.
                Func<int, int> screenBand = offset => offset < 4 ? 0 : offset < 60 ? 1 : 2;
                Assert.Equal("", Misses(frame, width, height, whole, (x, y) => CellColour(screenBand(x - 20), screenBand(y - 20))), "nine-sliced");
                // The left half of the texture: texels 0..15 over 32 pixels, columns 0 and 1 only.
                Assert.Equal("", Misses(frame, width, height, half,
                    (x, y) => CellColour((x - 120) / 2 < 4 ? 0 : 1, Band((int)((y - 20) / 2f)))), "the source rectangle's half");
                Assert.Equal("", Misses(frame, width, height, tinted, (x, y) =>
                {
                    Color32 c = CellColour(screenBand(x - 200), screenBand(y - 20));
                    return new Color32((byte)Math.Min(255, 2 * c.r), 0, 0, 255);
                }), "tinted red");
                // The null texture and the rectangle that is not finite drew nothing over the grey.
                Assert.Equal("", Misses(frame, width, height, new Rect(290, 10, 100, 100), (x, y) => greyBytes), "nothing drawn");
                Assert.Equal("", Misses(frame, width, height, new Rect(0, 100, 400, 100), (x, y) => greyBytes), "nothing below");
                int nullMessages = 0;
                for (int i = 0; i < Native.CapturedLogCount(); ++i)
                    nullMessages += Native.CapturedLogMessage(i).Contains("DrawGUITexture: texture is null") ? 1 : 0;
                Assert.True(nullMessages >= 1, "the null texture is logged");
                // A destroyed texture's wrapper draws as none.
                CorvaEngine.Object.DestroyImmediate(cells);
                Native.ClearCapturedLog();
                yield return 1;
                frame = Native.ReadLastFrame(out width, out height);
                Assert.Equal("", Misses(frame, width, height, whole, (x, y) => greyBytes), "a destroyed texture draws nothing");
            }
            finally
            {
                DestroyNow(owner);
                if (cells)
                    CorvaEngine.Object.DestroyImmediate(cells);
                CorvaEngine.Object.DestroyImmediate(grey);
            }
        }

        internal static string CentreOf(Rect area)
        {
            int width, height;
            byte[] frame = Native.ReadLastFrame(out width, out height);
            return frame == null ? "no frame" : PixelAt(frame, width, height, (int)(area.x + area.width / 2), (int)(area.y + area.height / 2));
        }

        [CorvaTest]
        public static IEnumerator AStylesNormalHoverAndActiveLooksFollowThePointerAndThePress()
        {
            Native.ClearTouches();
            Texture2D red = Solid(new Color(1, 0, 0, 1)), green = Solid(new Color(0, 1, 0, 1)), blue = Solid(new Color(0, 0, 1, 1));
            GameObject owner = Make<LookBox>("Looks");
            LookBox box = owner.GetComponent<LookBox>();
            box.style = new GUIStyle();
            box.style.normal.background = red;
            box.style.hover.background = green;
            box.style.active.background = blue;
            Vector2 centre = new Vector2(LookBox.Area.x + LookBox.Area.width / 2, LookBox.Area.y + LookBox.Area.height / 2);
            try
            {
                yield return 2;
                Assert.Equal("255 0 0", CentreOf(LookBox.Area), "normal: the pointer is elsewhere");
                // A press no control takes: the pointer is over the box and nothing is hot.
                Touch(1, kBegan, centre.x, centre.y);
                yield return 1;
                Assert.Equal("0 255 0", CentreOf(LookBox.Area), "hover");
                Touch(1, kEnded, centre.x, centre.y);
                yield return 1;
                Assert.Equal("255 0 0", CentreOf(LookBox.Area), "normal again: the lifted finger's release is far away");
                // Pressed and made hot: active while the pointer stays inside.
                box.takeHot = true;
                Touch(2, kBegan, centre.x, centre.y);
                yield return 1;
                Assert.Equal("0 0 255", CentreOf(LookBox.Area), "active");
                Touch(2, kEnded, centre.x, centre.y);
                yield return 1;
                Assert.Equal("255 0 0", CentreOf(LookBox.Area), "released");
            }
            finally
            {
                Native.ClearTouches();
                DestroyNow(owner);
                foreach (Texture2D texture in new[] { red, green, blue })
                    CorvaEngine.Object.DestroyImmediate(texture);
            }
        }

        [CorvaTest]
        public static void QueuedEventsPopInTheOrderTheShellQueuedThem()
        {
            Native.ClearTouches();
            Event target = new Event();
            while (Event.PopEvent(target)) { }
            try
            {
                // A finger down and up between two frames: the pointer's move to it (it was
                // elsewhere), the press, the release where it was lifted, and the release far outside.
                Touch(5, kBegan, 30, 40);
                Touch(5, kEnded, 30, 40);
                var popped = new List<string>();
                while (Event.PopEvent(target))
                    popped.Add(target.rawType + "@" + Mathf.Round(target.mousePosition.x) + "," + Mathf.Round(target.mousePosition.y));
                Assert.Equal(4, popped.Count, string.Join(" ", popped.ToArray()));
                Assert.Equal("MouseMove@30,40 MouseDown@30,40 MouseUp@30,40", string.Join(" ", popped.GetRange(0, 3).ToArray()));
                Assert.True(popped[3].StartsWith("MouseUp@3.4"), popped[3]);
                target.commandName = "untouched";
                Assert.False(Event.PopEvent(target), "empty");
                Assert.Equal("untouched", target.commandName, "the target is left as it was");
                Assert.Equal(EventType.MouseUp, target.rawType);
            }
            finally
            {
                Native.ClearTouches();
            }
        }

        [CorvaTest]
        public static IEnumerator InsideAPassTheTypeIsTheGUIsViewAndAnEventMadeByScriptCanBeCurrent()
        {
            Native.ClearTouches();
            GameObject owner = Make<PassRecorder>("Viewer");
            var seen = new List<string>();
            owner.GetComponent<PassRecorder>().body = () =>
            {
                Event e = Event.current;
                if (e.rawType != EventType.MouseDown)
                    return;
                int id = GUIUtility.GetControlID(FocusType.Passive);
                GUI.enabled = false;
                seen.Add("disabled " + e.type + " raw " + e.rawType + " for control " + e.GetTypeForControl(id));
                GUI.enabled = true;
                GUIUtility.hotControl = id;
                seen.Add("hot " + e.GetTypeForControl(id));
                GUIUtility.hotControl = 0;
                Event made = new Event();
                made.type = EventType.KeyDown;
                made.keyCode = KeyCode.A;
                Event.current = made;
                seen.Add("made current " + Event.current.type + " " + Event.current.keyCode);
                Event.current = e;
                seen.Add("back " + Event.current.type);
            };
            try
            {
                yield return 1;
                Touch(1, kBegan, 50, 50);
                yield return 1;
                Touch(1, kEnded, 50, 50);
                yield return 1;
                Assert.Equal("disabled Ignore raw MouseDown for control Ignore|hot MouseDown|made current KeyDown A|back MouseDown",
                             string.Join("|", seen.ToArray()));
            }
            finally
            {
                Native.ClearTouches();
                DestroyNow(owner);
            }
        }

        [CorvaTest]
        public static IEnumerator WindowMisuseIsLoggedAndThePassGoesOn()
        {
            GameObject owner = Make<PassRecorder>("Misuse");
            var seen = new List<string>();
            owner.GetComponent<PassRecorder>().body = () =>
            {
                GUI.DragWindow();
                GUI.ModalWindow(5, new Rect(10, 10, 50, 50), id => { }, "first");
                GUI.ModalWindow(6, new Rect(70, 10, 50, 50), id => { }, "second");
                seen.Add(Event.current.type + " modal " + GUIUtility.hasModalWindow);
            };
            try
            {
                Native.ClearCapturedLog();
                yield return 1;
                var messages = new List<string>();
                for (int i = 0; i < Native.CapturedLogCount(); ++i)
                    messages.Add(Native.CapturedLogMessage(i));
                string log = string.Join("\n", messages.ToArray());
                Assert.True(log.Contains("Dragwindow can only be called within a window callback"), log);
                Assert.True(log.Contains("You cannot show two modal windows at once"), log);
                Assert.Equal("Layout modal True|Repaint modal True", string.Join("|", seen.ToArray()), "both passes ran to their end");
            }
            finally
            {
                DestroyNow(owner);
            }
        }

        [CorvaTest]
        public static IEnumerator TheWindowsComeBeforeTheFirstScriptOfDepthOneForInputAndAfterItForRepaint()
        {
            Native.ClearTouches();
            WindowScript.trace.Clear();
            GameObject front = Make<DepthScript>("Front");
            GameObject back = Make<DepthScript>("Back");
            back.GetComponent<DepthScript>().depth = 2;
            back.GetComponent<DepthScript>().declaresWindow = true;
            try
            {
                yield return 2;
                WindowScript.trace.Clear();
                // Pressed inside the window.
                Touch(1, kBegan, 320, 320);
                yield return 1;
                string trace = Trace();
                // The press: the layout passes in walk order, the windows' layout, then front to
                // back with the windows just before the first script of depth 1 or more; the
                // repaint: back to front with the windows right after that script.
                Assert.True(trace.StartsWith("Front:Layout Back:Layout window:Layout Front:MouseDown window:MouseDown Back:MouseDown "), trace);
                Assert.True(trace.EndsWith("Front:Layout Back:Layout window:Layout Back:Repaint window:Repaint Front:Repaint"), trace);
            }
            finally
            {
                Native.ClearTouches();
                DestroyNow(front);
                DestroyNow(back);
            }
        }

        static GUIStyle SolidStyle(Texture2D texture)
        {
            GUIStyle style = new GUIStyle();
            style.normal.background = texture;
            style.onNormal.background = texture;
            return style;
        }

        [CorvaTest]
        public static IEnumerator WindowsDrawBackToFrontAndAPressBringsTheOneBehindForward()
        {
            Native.ClearTouches();
            Texture2D red = Solid(new Color(1, 0, 0, 1)), green = Solid(new Color(0, 1, 0, 1));
            GameObject owner = Make<TwoWindows>("Windows");
            TwoWindows windows = owner.GetComponent<TwoWindows>();
            windows.red = SolidStyle(red);
            windows.green = SolidStyle(green);
            try
            {
                yield return 2;
                // New windows sort in their declaration order, the first in front.
                Assert.Equal("255 0 0", CentreOf(new Rect(160, 160, 60, 60)), "the overlap shows the first window");
                Assert.Equal("0 255 0", CentreOf(new Rect(240, 240, 20, 20)), "the second where it is alone");
                // A press on the second window where only it is: it comes to the front.
                Touch(1, kBegan, 250, 250);
                yield return 1;
                Touch(1, kEnded, 250, 250);
                yield return 1;
                Assert.Equal("0 255 0", CentreOf(new Rect(160, 160, 60, 60)), "the overlap shows the second window now");
                Assert.Equal("255 0 0", CentreOf(new Rect(100, 100, 40, 40)), "the first where it is alone");
            }
            finally
            {
                Native.ClearTouches();
                DestroyNow(owner);
                CorvaEngine.Object.DestroyImmediate(red);
                CorvaEngine.Object.DestroyImmediate(green);
            }
        }

        internal static void DestroyNow(GameObject gameObject) { CorvaEngine.Object.DestroyImmediate(gameObject); }
    }
}
