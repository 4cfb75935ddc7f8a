// Automatic layout through real GUI passes: a behaviour's GUI method makes layout calls, the GUI
// manager sends the layout event and the repaint, and the rectangles the controls were given are read
// from the style draws of the repaint. Styles have fixed sizes, so no font metric enters; expected
// rectangles are worked by hand from the layout's rules.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    public static class GUILayoutPassTests
    {
        static GameObject Make(Action body)
        {
            GameObject gameObject = new GameObject("Layout");
            gameObject.AddComponent(typeof(PassRecorder));
            gameObject.GetComponent<PassRecorder>().body = body;
            return gameObject;
        }

        // A style of a fixed size with the same margin on every side.
        internal static GUIStyle Fixed(float width, float height, int margin)
        {
            GUIStyle style = new GUIStyle();
            style.fixedWidth = width;
            style.fixedHeight = height;
            style.margin = new RectOffset(margin, margin, margin, margin);
            return style;
        }

        static Type Utility { get { return GuiInternals.EngineType("GUILayoutUtility"); } }

        static Rect ReserveRect(float width, float height, GUIStyle style)
        {
            return (Rect)GuiInternals.CallStatic(Utility, "ReserveRect", new[] { typeof(float), typeof(float), typeof(GUIStyle), typeof(GUILayoutOption[]) },
                                                 width, height, style, null);
        }

        static string Log()
        {
            var lines = new List<string>();
            for (int i = 0; i < Native.CapturedLogCount(); ++i)
                lines.Add(Native.CapturedLogMessage(i));
            return string.Join("\n", lines.ToArray());
        }

        static void Destroy(params CorvaEngine.Object[] objects)
        {
            foreach (CorvaEngine.Object o in objects)
                if (o != null)
                    CorvaEngine.Object.DestroyImmediate(o);
        }

        [CorvaTest]
        public static IEnumerator ControlsGetTheRectanglesWorkedFromTheLayoutRules()
        {
            GUIStyle button = Fixed(100, 30, 4);
            GUIStyle plain = new GUIStyle();
            plain.stretchWidth = false;
            var reserved = new List<string>();
            GameObject owner = Make(() =>
            {
                GUILayout.Button("a", button);
                GUILayout.Space(20);
                GUILayout.BeginHorizontal();
                GUILayout.Button("b", button);
                GUILayout.Button("c", button);
                GUILayout.EndHorizontal();
                reserved.Add(Event.current.type + " " + ReserveRect(10, 10, plain));
                GUILayout.BeginArea(new Rect(300, 400, 200, 100));
                GUILayout.Button("in area", button);
                GUILayout.EndArea();
            });
            try
            {
                Assert.Equal(new Vector2(100, 30), button.CalcSize(new GUIContent("a")), "the fixed size is the measured size");
                yield return 1;
                reserved.Clear();
                Native.BeginStyleDrawCapture();
                yield return 1;
                string draws = Native.TakeStyleDraws();
                // The root column: its last cell has no margin, so the column's common left
                // margin is 0 and a keeps its own 4; below a the space's 20; the row 4 lower (the
                // larger of a's bottom margin and the row's top margin, adopted from b and c) and
                // 4 in (its adopted left margin); c 4 after b.
                foreach (string expected in new[] { "4,0,100,30|a|", "4,54,100,30|b|", "108,54,100,30|c|" })
                    Assert.True(draws.Contains(expected), expected + " in " + draws);
                // The area keeps its corner and size; inside it the button is laid out from its
                // own origin, its margin lent back by the style-less area.
                Assert.True(draws.Contains("300,400,100,30|in area|"), draws);
                // The last cell: 4 below the row (its bottom margin), at the column's left edge.
                Assert.Equal("Layout Rect(x 0.00, y 0.00, width 1.00, height 1.00)|Repaint Rect(x 0.00, y 88.00, width 10.00, height 10.00)",
                             string.Join("|", reserved.ToArray()));
            }
            finally
            {
                Destroy(owner);
            }
        }
        // The rectangle of the style draw that shows this text, from a repaint's captured draws.
        static Rect DrawnRect(string draws, string text)
        {
            foreach (string line in draws.Split('\n'))
            {
                string[] parts = line.Split('|');
                if (parts.Length < 2 || parts[1] != text)
                    continue;
                string[] n = parts[0].Split(',');
                return new Rect(float.Parse(n[0], System.Globalization.CultureInfo.InvariantCulture),
                                float.Parse(n[1], System.Globalization.CultureInfo.InvariantCulture),
                                float.Parse(n[2], System.Globalization.CultureInfo.InvariantCulture),
                                float.Parse(n[3], System.Globalization.CultureInfo.InvariantCulture));
            }
            Assert.True(false, "no draw of \"" + text + "\" in " + draws);
            return new Rect();
        }

        // Two laid-out fields in a row: each cell is as wide as its text; once the first has the
        // keyboard focus, its cell is measured with the input method's composition after the text
        // (the second field moves right by what the composition adds), while the field still edits
        // and returns its text alone.
        [CorvaTest]
        public static IEnumerator ALaidOutTextFieldMeasuresTheCompositionOnlyWhileFocused()
        {
            GUIStyle style = new GUIStyle();
            style.stretchWidth = false;
            string first = "ab", returned = null;
            GameObject owner = Make(() =>
            {
                // The laid-out field draws in the skin's text field style: a plain one for the pass.
                GUIStyle skinField = GUI.skin.textField;
                GUI.skin.textField = style;
                GUILayout.BeginHorizontal();
                returned = GUILayout.TextField(first);
                GUILayout.TextField("cd");
                GUILayout.EndHorizontal();
                GUI.skin.textField = skinField;
            });
            try
            {
                GUIUtility.keyboardControl = 0;
                Native.SetInputStrings("", "xyz");
                yield return 1;
                Native.BeginStyleDrawCapture();
                yield return 1;
                string draws = Native.TakeStyleDraws();
                Rect a = DrawnRect(draws, "ab"), b = DrawnRect(draws, "cd");
                float plain = style.CalcSize(new GUIContent("ab")).x, composed = style.CalcSize(new GUIContent("abxyz")).x;
                Assert.True(composed > plain, "the composition makes the text wider");
                Assert.Near(a.x + plain, b.x, 0.01, "unfocused, the first cell is the text's width");

                GUIPassTests.Touch(1, GUIPassTests.kBegan, a.x + a.width / 2, a.y + a.height / 2);
                yield return 1;
                GUIPassTests.Touch(1, GUIPassTests.kEnded, a.x + a.width / 2, a.y + a.height / 2);
                yield return 2;
                Assert.True(GUIUtility.keyboardControl != 0, "the press gave the first field the focus");
                Native.BeginStyleDrawCapture();
                yield return 1;
                draws = Native.TakeStyleDraws();
                Assert.Near(a.x + composed, DrawnRect(draws, "cd").x, 0.01, "focused, the composition widens the first cell");
                Assert.Equal("ab", returned, "the field returns its text without the composition");
            }
            finally
            {
                Native.SetInputStrings("", "");
                Native.ClearTouches();
                GUIUtility.keyboardControl = 0;
                Destroy(owner);
            }
        }

        [CorvaTest]
        public static IEnumerator CallsThatDifferFromTheLayoutEventRaiseAndTheNextFrameStartsClean()
        {
            GUIStyle button = Fixed(100, 30, 0);
            int fault = 0;
            GameObject owner = Make(() =>
            {
                bool repaint = Event.current.type == EventType.Repaint;
                if (fault == 3 && repaint)
                    GUILayout.BeginVertical();
                GUILayout.Button("x", button);
                if (fault == 1 && repaint)
                    GUILayout.Button("only on repaint", button);
                if (fault == 2)
                    GUILayout.EndVertical();
            });
            try
            {
                // A control only on the repaint: the root's one child is handed out, then none is
                // left at cursor 1 (raw type 7).
                // An extra end: the root is popped and the stack is empty.
                // A group only on the repaint: the root's first recorded cell is the button.
                var rows = new[]
                {
                    new { fault = 1, text = "Getting the position of control 1 in a group of 1 controls on event type 7" },
                    new { fault = 2, text = "InvalidOperationException" },
                    new { fault = 3, text = "no group was recorded here, on event Repaint" },
                };
                foreach (var row in rows)
                {
                    fault = row.fault;
                    Native.ClearCapturedLog();
                    yield return 1;
                    string log = Log();
                    Assert.True(log.Contains(row.text), "fault " + row.fault + ": " + log);
                    fault = 0;
                    Native.ClearCapturedLog();
                    Native.BeginStyleDrawCapture();
                    yield return 1;
                    string draws = Native.TakeStyleDraws();
                    Assert.Equal("", Log(), "the next frame runs clean after fault " + row.fault);
                    Assert.True(draws.StartsWith("0,0,100,30|x|") && draws.Split('\n').Length == 2, "and lays out again after fault " + row.fault + ": " + draws);
                }
            }
            finally
            {
                Destroy(owner);
            }
        }

        [CorvaTest]
        public static IEnumerator ASecondOrdinaryEventWithoutALayoutEventReadsTheTreeFromItsStart()
        {
            GUIStyle button = Fixed(100, 30, 0);
            var seen = new List<string>();
            GameObject owner = Make(() =>
            {
                GUILayout.Button("x", button);
                Rect second = ReserveRect(50, 20, button);
                if (Event.current.type != EventType.Repaint)
                    return;
                // The pass begun again on the same event, as a callback the GUI manager does not
                // drive would be.
                GuiInternals.CallStatic(Utility, "BeginOwnerLayout", new[] { typeof(int) }, GuiInternals.Field(typeof(GUIUtility), "s_OriginalID"));
                GUILayout.Button("x", button);
                seen.Add(second + " then " + ReserveRect(50, 20, button));
            });
            try
            {
                Native.ClearCapturedLog();
                yield return 2;
                Assert.Equal("", Log());
                Assert.True(seen.Count > 0 && seen[0] == "Rect(x 0.00, y 30.00, width 50.00, height 20.00) then Rect(x 0.00, y 30.00, width 50.00, height 20.00)",
                            string.Join("|", seen.ToArray()));
            }
            finally
            {
                Destroy(owner);
            }
        }

        // A window of this style, declared every pass through the automatic layout, holding one
        // fixed-size button; its rectangle is kept as Window returns it.
        public class LayoutWindow : MonoBehaviour
        {
            public Rect rect;
            public GUIStyle style, button;
            public bool drag;
            public readonly List<Rect> returned = new List<Rect>();
            public Rect listed;

            void OnGUI()
            {
                rect = GUILayout.Window(3, rect, id =>
                {
                    GUILayout.Button("inside", button);
                    if (drag)
                        GUI.DragWindow();
                }, GUIContent.none, style);
                if (Event.current.type == EventType.Repaint)
                {
                    returned.Add(rect);
                    listed = (Rect)GuiInternals.CallStatic(Utility, "Internal_GetWindowRect", new[] { typeof(int) }, 3);
                }
            }
        }

        [CorvaTest]
        public static IEnumerator ALayoutWindowGrowsToItsContentWithinItsOptions()
        {
            GUIStyle frame = new GUIStyle();
            var rows = new[]
            {
                // Fixed to 100 x 40 by its rectangle, the content needs 150 x 30: the minimum wins
                // (150), the height stays 40.
                new { rect = new Rect(50, 60, 100, 40), grown = new Rect(50, 60, 150, 40), why = "too small: grows to the content" },
                // 300 x 200 for a 150-wide content: min = max = 300 from the options.
                new { rect = new Rect(50, 200, 300, 200), grown = new Rect(50, 200, 300, 200), why = "large enough: keeps its size" },
            };
            foreach (var row in rows)
            {
                GameObject holder = new GameObject("LayoutWindow");
                LayoutWindow window = holder.AddComponent(typeof(LayoutWindow)) as LayoutWindow;
                window.rect = row.rect;
                window.style = frame;
                window.button = Fixed(150, 30, 0);
                try
                {
                    yield return 1;
                    Native.BeginStyleDrawCapture();
                    yield return 1;
                    string draws = Native.TakeStyleDraws();
                    Assert.Equal(row.grown, window.rect, row.why + ": the rectangle Window returns");
                    Assert.Equal(row.grown, window.listed, row.why + ": the window list's");
                    string at = row.grown.x + "," + row.grown.y + ",150,30|inside|";
                    Assert.True(draws.Contains(at), at + " in " + draws);
                }
                finally
                {
                    Destroy(holder);
                }
                yield return 1;
            }
        }

        [CorvaTest]
        public static IEnumerator AScriptedDragMovesTheWindowAndTheNextWindowCallReturnsIt()
        {
            Native.ClearTouches();
            GameObject holder = new GameObject("Dragged");
            LayoutWindow window = holder.AddComponent(typeof(LayoutWindow)) as LayoutWindow;
            window.rect = new Rect(100, 300, 200, 80);
            window.style = new GUIStyle();
            window.button = Fixed(150, 30, 0);
            window.drag = true;
            try
            {
                yield return 1;
                // Pressed below the button (DragWindow() makes the whole window a handle), moved
                // by (40, 50), released.
                Native.TouchEvent(1, 0, 150 * 320f / Screen.width, 360 * 480f / Screen.height, 1);
                Native.EndTouchFrame();
                yield return 1;
                Native.TouchEvent(1, 1, 190 * 320f / Screen.width, 410 * 480f / Screen.height, 1);
                Native.EndTouchFrame();
                yield return 1;
                Native.TouchEvent(1, 3, 190 * 320f / Screen.width, 410 * 480f / Screen.height, 1);
                Native.EndTouchFrame();
                yield return 1;
                Rect moved = window.rect;
                Assert.True(Math.Abs(moved.x - 140) < 1 && Math.Abs(moved.y - 350) < 1 && moved.width == 200 && moved.height == 80, moved.ToString());
                Assert.Equal(moved, window.returned[window.returned.Count - 1], "the script's next Window call returned it");
            }
            finally
            {
                Native.ClearTouches();
                Destroy(holder);
            }
        }

        static void CallWindowDelegate(GUI.WindowFunction func, int id, GUISkin skin, int forceRect, float width, float height, GUIStyle style)
        {
            GuiInternals.CallStatic(typeof(GUI), "CallWindowDelegate", new[] { typeof(GUI.WindowFunction), typeof(int), typeof(GUISkin), typeof(int),
                typeof(float), typeof(float), typeof(GUIStyle) }, func, id, skin, forceRect, width, height, style);
        }

        [CorvaTest]
        public static IEnumerator TheWindowDispatchGivesTheCallerItsSkinLayoutAndMatrixBack()
        {
            GUISkin mine = new GUISkin(), windows = new GUISkin(), other = new GUISkin();
            var seen = new List<string>();
            GameObject owner = Make(() =>
            {
                if (Event.current.type != EventType.Repaint)
                    return;
                GUI.skin = mine;
                // The window function sets another skin and fails: the failure goes on, the skin
                // comes back.
                try
                {
                    CallWindowDelegate(id =>
                    {
                        seen.Add("inside " + (GUI.skin == windows));
                        GUI.skin = other;
                        throw new InvalidOperationException("the window failed");
                    }, 41, windows, 1, 10, 10, GUIStyle.none);
                }
                catch (InvalidOperationException e)
                {
                    seen.Add(e.Message);
                }
                seen.Add("after " + (GUI.skin == mine));
                // The windows' passes select their own caches and may change the matrix.
                object current = GuiInternals.StaticProperty(Utility, "current");
                Func<string, object> field = name => current.GetType().GetField(name, BindingFlags.Instance | BindingFlags.NonPublic).GetValue(current);
                object group = field("activeGroup"), stack = field("groupStack"), holder = field("windowGroups");
                Matrix4x4 before = GUI.matrix;
                GUI.Window(42, new Rect(0, 0, 50, 50), id =>
                {
                    GUILayout.Button("w", Fixed(10, 10, 0));
                    GUI.matrix = Matrix4x4.TRS(Vector3.zero, Quaternion.identity, new Vector3(2, 2, 1));
                }, "w");
                GuiInternals.CallStatic(typeof(GUI), "BeginWindows", new[] { typeof(int), typeof(int) }, 0, 0);
                seen.Add("begin " + (field("activeGroup") == group && field("groupStack") == stack && field("windowGroups") == holder) + " " + GUI.matrix.Equals(before));
                GuiInternals.CallStatic(typeof(GUI), "EndWindows", Type.EmptyTypes);
                seen.Add("end " + (field("activeGroup") == group && field("groupStack") == stack && field("windowGroups") == holder));
            });
            try
            {
                yield return 2;
                Assert.True(seen.Count >= 5, string.Join("|", seen.ToArray()));
                Assert.Equal("inside True|the window failed|after True|begin True True|end True", string.Join("|", seen.GetRange(0, 5).ToArray()));
            }
            finally
            {
                Destroy(owner, mine, windows, other);
            }
        }

        public class FailingWindows : MonoBehaviour
        {
            public bool exit;

            void OnGUI()
            {
                GUI.Window(51, new Rect(10, 10, 60, 60), id =>
                {
                    if (exit)
                        GUIUtility.ExitGUI();
                    throw new InvalidOperationException("window 51 failed");
                }, "failing");
            }
        }

        [CorvaTest]
        public static IEnumerator AWindowsFailureReachesTheEngineAndItsExitEndsThePassQuietly()
        {
            GameObject holder = new GameObject("Failing");
            FailingWindows failing = holder.AddComponent(typeof(FailingWindows)) as FailingWindows;
            try
            {
                yield return 1;
                Native.ClearCapturedLog();
                yield return 1;
                Assert.True(Log().Contains("window 51 failed"), "logged: " + Log());
                failing.exit = true;
                yield return 1;
                Native.ClearCapturedLog();
                yield return 1;
                Assert.Equal("", Log(), "the GUI's own exit is handled by EndGUIFromException");
            }
            finally
            {
                Destroy(holder);
            }
        }
        static object CurrentField(string name)
        {
            object current = GuiInternals.StaticProperty(Utility, "current");
            return current.GetType().GetField(name, BindingFlags.Instance | BindingFlags.NonPublic).GetValue(current);
        }

        [CorvaTest]
        public static IEnumerator GroupsBoxesWrappedTextScrollBarsAndTheScreensWidth()
        {
            GUIStyle boxed = Fixed(0, 0, 0);
            boxed.normal.textColor = Color.white;
            GUIStyle wrapping = new GUIStyle();
            wrapping.wordWrap = true;
            const string words = "a label of several words that wraps in a narrow column";
            GUIStyle hBar = new GUIStyle(), vBar = new GUIStyle();
            hBar.fixedHeight = 10;
            vBar.fixedWidth = 12;
            vBar.margin.left = 3;
            float wrappedHeight = wrapping.CalcHeight(new GUIContent(words), 120);
            Assert.True(wrappedHeight > wrapping.CalcHeight(new GUIContent(words), 1000), "the text wraps at 120: " + wrappedHeight);
            Rect rootRect = new Rect();
            var rows = new[]
            {
                // A row's content is boxed with or without a style; a column's only with one.
                new { body = (Action)(() =>
                      {
                          GUILayout.BeginHorizontal(new GUIContent("row"), GUIStyle.none);
                          GUILayout.Button("b", Fixed(50, 20, 0));
                          GUILayout.EndHorizontal();
                          GUILayout.BeginVertical(new GUIContent("bare column"), GUIStyle.none);
                          GUILayout.Button("c", Fixed(50, 20, 0));
                          GUILayout.EndVertical();
                          GUILayout.BeginVertical(new GUIContent("styled column"), boxed);
                          GUILayout.Button("d", Fixed(50, 20, 0));
                          GUILayout.EndVertical();
                      }),
                      draws = "0,0,50,20|row|0 0 0 0\n0,0,50,20|b|0 0 0 0\n0,20,50,20|c|0 0 0 0\n0,40,50,20|styled column|0 0 0 0\n0,40,50,20|d|0 0 0 0\n",
                      why = "boxes" },
                // A column fixed 120 wide: the wrapping label stretches to it and takes the text's
                // height at 120.
                new { body = (Action)(() =>
                      {
                          GUILayout.BeginVertical(GUILayout.Width(120));
                          GUI.skin.label = wrapping;
                          GUILayout.Label(words);
                          GUILayout.EndVertical();
                      }),
                      draws = "0,0,120," + wrappedHeight + "|" + words + "|0 0 0 0\n",
                      why = "a wrapped label" },
                // A view fixed 200 x 100 round content 100 x 300: too tall once heights are placed,
                // so its widths are placed again 200 - (12 + 3) = 185 wide and the vertical bar
                // stands at 185 + 3.
                new { body = (Action)(() =>
                      {
                          GUILayout.BeginScrollView(Vector2.zero, false, false, hBar, vBar, GUIStyle.none, GUILayout.Width(200), GUILayout.Height(100));
                          GUILayout.Button("tall", Fixed(100, 300, 0));
                          GUILayout.EndScrollView();
                      }),
                      draws = "188,0,12,100||0 0 0 0\n",
                      why = "a layout scroll view's bar" },
                // A root whose content is 2000 wide is placed the screen's width.
                new { body = (Action)(() =>
                      {
                          GUILayout.Button("wide", Fixed(2000, 20, 0));
                          if (Event.current.type == EventType.Repaint)
                              { object root = CurrentField("activeGroup"); rootRect = (Rect)root.GetType().GetField("rect").GetValue(root); }
                      }),
                      draws = "0,0,2000,20|wide|0 0 0 0\n",
                      why = "a wide root" },
            };
            foreach (var row in rows)
            {
                GUISkin skin = new GUISkin();
                var body = row.body;
                GameObject owner = Make(() =>
                {
                    GUI.skin = skin;
                    body();
                });
                try
                {
                    Native.SetMousePosition(Screen.width - 1, 1);
                    yield return 1;
                    Native.BeginStyleDrawCapture();
                    yield return 1;
                    string draws = Native.TakeStyleDraws();
                    if (row.why == "a layout scroll view's bar")
                        Assert.True(draws.Contains(row.draws) && draws.Contains("0,0,100,300|tall|"), row.why + ": " + draws);
                    else
                        Assert.Equal(row.draws, draws, row.why);
                }
                finally
                {
                    Destroy(owner, skin);
                }
            }
            Assert.Equal(new Rect(0, 0, Screen.width, 20), rootRect, "the root placed the screen's width");
        }
        // Two overlapping windows, 1 declared first; window calls asked for by the test run in the
        // script's next repaint; the windows note the presses they get.
        public class OrderedWindows : MonoBehaviour
        {
            public static readonly Rect First = new Rect(100, 100, 120, 120), Second = new Rect(160, 160, 120, 120);
            public readonly List<string> presses = new List<string>();
            public Action ask;
            public GUIStyle frame = new GUIStyle();

            void OnGUI()
            {
                GUI.Window(1, First, Note, "first", frame);
                GUI.Window(2, Second, Note, "second", frame);
                // IDs at the ends of the range are windows like any other.
                GUILayout.Window(int.MinValue, new Rect(400, 10, 30, 30), id => GUILayout.Button("min", Fixed(10, 10, 0)), "");
                GUILayout.Window(int.MaxValue, new Rect(450, 10, 30, 30), id => GUILayout.Button("max", Fixed(10, 10, 0)), "");
                if (ask != null && Event.current.type == EventType.Repaint)
                {
                    ask();
                    ask = null;
                }
            }

            void Note(int id)
            {
                if (Event.current.type == EventType.MouseDown)
                    presses.Add("window " + id);
                // The window's layout has its rectangle's size as fixed options: a stretching
                // button spans its 120 width.
                if (id == 1)
                    GUILayout.Button("in", stretching);
            }

            readonly GUIStyle stretching = Fixed(0, 10, 0);
        }

        static void Press(int finger, float x, float y)
        {
            Native.TouchEvent(finger, 0, x * 320f / Screen.width, y * 480f / Screen.height, 1);
            Native.EndTouchFrame();
        }

        static void Release(int finger, float x, float y)
        {
            Native.TouchEvent(finger, 3, x * 320f / Screen.width, y * 480f / Screen.height, 1);
            Native.EndTouchFrame();
        }

        [CorvaTest]
        public static IEnumerator FrontBackAndFocusDecideWhichWindowTakesAPressAndWhichLooksFocused()
        {
            Native.ClearTouches();
            GameObject holder = new GameObject("Ordered");
            OrderedWindows windows = holder.AddComponent(typeof(OrderedWindows)) as OrderedWindows;
            const float x = 190, y = 190;
            try
            {
                Native.BeginStyleDrawCapture();
                yield return 2;
                string draws = Native.TakeStyleDraws();
                Assert.True(draws.Contains("|min|") && draws.Contains("|max|"), "windows of the range's end IDs: " + draws);
                Assert.True(draws.Contains("100,100,120,10|in|"), "a plain window's layout takes its size: " + draws);
                // The first declared is in front: it takes a press in the overlap.
                Press(1, x, y);
                yield return 1;
                Release(1, x, y);
                yield return 1;
                windows.ask = () => GUI.BringWindowToBack(1);
                yield return 1;
                Press(2, x, y);
                yield return 1;
                Release(2, x, y);
                yield return 1;
                windows.ask = () => GUI.BringWindowToFront(1);
                yield return 1;
                Press(3, x, y);
                yield return 1;
                Release(3, x, y);
                yield return 1;
                Assert.Equal("window 1|window 2|window 1", string.Join("|", windows.presses.ToArray()));
                // Focus: the focused window draws its frame with the on look; none after unfocusing.
                windows.ask = () => GUI.FocusWindow(2);
                yield return 1;
                Native.SetMousePosition(Screen.width - 1, 1);
                Native.BeginStyleDrawCapture();
                yield return 1;
                draws = Native.TakeStyleDraws();
                Assert.True(draws.Contains("160,160,120,120|second|0 0 1 0") && draws.Contains("100,100,120,120|first|0 0 0 0"), draws);
                windows.ask = () => GUI.UnfocusWindow();
                yield return 1;
                Native.BeginStyleDrawCapture();
                yield return 1;
                draws = Native.TakeStyleDraws();
                Assert.True(draws.Contains("160,160,120,120|second|0 0 0 0"), draws);
            }
            finally
            {
                Native.ClearTouches();
                Destroy(holder);
            }
        }

        [CorvaTest]
        public static IEnumerator AnAreaEndedOnAUsedEventStaysOpen()
        {
            Native.ClearTouches();
            var seen = new List<string>();
            GameObject owner = Make(() =>
            {
                GUILayout.BeginArea(new Rect(300, 400, 200, 100));
                GUILayout.Button("in area", Fixed(100, 30, 0));
                EventType type = Event.current.type;
                GUILayout.EndArea();
                if (type == EventType.Used)
                {
                    seen.Add("stack " + ((Stack)CurrentField("groupStack")).Count);
                    // The area's group and clip are still open; the script closes them itself.
                    GUI.EndGroup();
                    GuiInternals.CallStatic(Utility, "CloseGroup", Type.EmptyTypes);
                }
                else if (type == EventType.MouseDown || type == EventType.Repaint)
                {
                    seen.Add(type + " stack " + ((Stack)CurrentField("groupStack")).Count);
                }
            });
            try
            {
                yield return 1;
                seen.Clear();
                Press(1, 350, 415);
                yield return 1;
                Release(1, 350, 415);
                yield return 1;
                Assert.True(seen.Contains("stack 2"), "the used press left the area on the stack: " + string.Join("|", seen.ToArray()));
                Assert.True(seen.Contains("Repaint stack 1"), string.Join("|", seen.ToArray()));
            }
            finally
            {
                Native.ClearTouches();
                Destroy(owner);
            }
        }
        [CorvaTest]
        public static IEnumerator TheFullScreenPassPlacesTheRootOverTheWholeScreen()
        {
            var seen = new List<string>();
            GameObject owner = Make(() =>
            {
                GUILayout.Button("small", Fixed(50, 20, 0));
                if (Event.current.type != EventType.Repaint)
                    return;
                object root = CurrentField("activeGroup");
                Func<Rect> rect = () => (Rect)root.GetType().GetField("rect").GetValue(root);
                seen.Add("screen pass " + rect());
                GuiInternals.CallStatic(Utility, "RunScreenLayoutPass", Type.EmptyTypes);
                seen.Add("full screen " + rect());
            });
            try
            {
                yield return 2;
                // The screen pass gives the root the smaller of the screen and its maximum (50 x 20);
                // the full-screen pass the whole screen.
                Assert.Equal("screen pass " + new Rect(0, 0, 50, 20) + "|full screen " + new Rect(0, 0, Screen.width, Screen.height),
                             string.Join("|", seen.GetRange(0, 2).ToArray()));
            }
            finally
            {
                Destroy(owner);
            }
        }
    }
}
