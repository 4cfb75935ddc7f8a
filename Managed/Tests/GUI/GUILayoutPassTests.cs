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
        static GUIStyle Fixed(float width, float height, int margin)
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
    }
}
