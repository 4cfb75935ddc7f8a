// Scroll views in real GUI passes: which bars a view shows and where, the clip's scroll offset, the
// wheel through the shell's input router, and scroll-to reaching the next BeginScrollView.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    public static class GUIScrollViewTests
    {
        static readonly Rect kArea = new Rect(10, 20, 100, 80);
        const float kBarHeight = 10, kBarTop = 2, kBarWidth = 12, kBarLeft = 3;

        static GameObject Make(Action body)
        {
            GameObject gameObject = new GameObject("ScrollViews");
            gameObject.AddComponent(typeof(PassRecorder));
            gameObject.GetComponent<PassRecorder>().body = body;
            return gameObject;
        }

        // A skin whose horizontal bar is 10 high under a top margin of 2 and whose vertical bar is
        // 12 wide after a left margin of 3; thumbs and arrows plain (no fixed size).
        static GUISkin BarSkin()
        {
            GUISkin skin = new GUISkin();
            GUIStyle h = new GUIStyle();
            h.fixedHeight = kBarHeight;
            h.margin.top = (int)kBarTop;
            GUIStyle v = new GUIStyle();
            v.fixedWidth = kBarWidth;
            v.margin.left = (int)kBarLeft;
            skin.horizontalScrollbar = h;
            skin.verticalScrollbar = v;
            return skin;
        }

        static object TopState()
        {
            Stack states = (Stack)GuiInternals.StaticProperty(typeof(GUI), "scrollViewStates");
            return states.Count == 0 ? null : states.Peek();
        }

        static object Field(object state, string name)
        {
            return state.GetType().GetField(name, BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic).GetValue(state);
        }

        static Vector2 ContentOriginOnScreen()
        {
            Type clip = GuiInternals.EngineType("GUIClip");
            return (Vector2)GuiInternals.CallStatic(clip, "Unclip", new[] { typeof(Vector2) }, Vector2.zero);
        }

        static string R(Rect r) { return r.x + "," + r.y + "," + r.width + "," + r.height; }

        [CorvaTest]
        public static IEnumerator AViewShowsTheBarsItsContentNeedsAndScrollsItsClip()
        {
            GUISkin skin = BarSkin();
            GUIStyle background = new GUIStyle();
            // view rectangle, scroll position, always shown (h, v); then what the repaint gives:
            // visible part, returned position, the clip's content origin on the screen, the bars'
            // tracks as drawn.
            var rows = new[]
            {
                new { view = new Rect(0, 0, 50, 40), at = new Vector2(5, 5), h = false, v = false,
                      visible = new Rect(0, 0, 100, 80), back = Vector2.zero, origin = new Vector2(10, 20), bars = "",
                      why = "smaller: no bars, and the skin's bars reset the position" },
                // 200 wider than 100: the bar takes 10 + 2 of the height; 40 still fits in 68.
                new { view = new Rect(0, 0, 200, 40), at = new Vector2(5, 5), h = false, v = false,
                      visible = new Rect(0, 0, 100, 68), back = new Vector2(5, 0), origin = new Vector2(5, 20), bars = "h 10,90,100,10",
                      why = "only wider: a horizontal bar" },
                // 75 fits in 80 but not in the 68 left by the horizontal bar: the vertical bar too, 12 + 3.
                new { view = new Rect(0, 0, 200, 75), at = new Vector2(0, 0), h = false, v = false,
                      visible = new Rect(0, 0, 85, 68), back = Vector2.zero, origin = new Vector2(10, 20), bars = "h 10,90,85,10 v 98,20,12,68",
                      why = "wider, then taller than what the bar leaves" },
                // 150 high: a vertical bar; 95 wide then no longer fits in 85.
                new { view = new Rect(0, 0, 95, 150), at = new Vector2(0, 0), h = false, v = false,
                      visible = new Rect(0, 0, 85, 68), back = Vector2.zero, origin = new Vector2(10, 20), bars = "h 10,90,85,10 v 98,20,12,68",
                      why = "taller, then wider than what the bar leaves" },
                new { view = new Rect(0, 0, 50, 40), at = new Vector2(0, 0), h = true, v = false,
                      visible = new Rect(0, 0, 100, 68), back = Vector2.zero, origin = new Vector2(10, 20), bars = "h 10,90,100,10",
                      why = "a horizontal bar always shown" },
                // Scrolled 3.5 into content that starts at x -10: the offset 6.5 rounds to 6 (even).
                new { view = new Rect(-10, 0, 200, 40), at = new Vector2(3.5f, 0), h = false, v = false,
                      visible = new Rect(-10, 0, 100, 68), back = new Vector2(3.5f, 0), origin = new Vector2(16, 20), bars = "h 10,90,100,10",
                      why = "the clip's offset rounds halves to even" },
            };
            int index = 0;
            string seen = null;
            GameObject owner = Make(() =>
            {
                GUI.skin = skin;
                var row = rows[index];
                Vector2 back = GUI.BeginScrollView(kArea, row.at, row.view, row.h, row.v, skin.horizontalScrollbar, skin.verticalScrollbar, null);
                if (Event.current.type == EventType.Repaint)
                {
                    object state = TopState();
                    Vector2 origin = ContentOriginOnScreen();
                    seen = "visible " + R((Rect)Field(state, "visibleRect")) + " back " + back.x + "," + back.y + " origin " + origin.x + "," + origin.y;
                }
                GUI.EndScrollView();
            });
            try
            {
                for (index = 0; index < rows.Length; ++index)
                {
                    var row = rows[index];
                    yield return 1;
                    Native.BeginStyleDrawCapture();
                    yield return 1;
                    string draws = Native.TakeStyleDraws();
                    Assert.Equal("visible " + R(row.visible) + " back " + row.back.x + "," + row.back.y + " origin " + row.origin.x + "," + row.origin.y,
                                 seen, row.why);
                    // The bars' tracks are the first draws of each scroller (the slider's).
                    var tracks = new List<string>();
                    foreach (string line in draws.Split('\n'))
                    {
                        if (line.Length == 0)
                            continue;
                        string rect = line.Substring(0, line.IndexOf('|'));
                        string[] n = rect.Split(',');
                        // The first draw of each bar's thickness is its track; its thumb and
                        // arrows follow.
                        string bar = n[3] == "10" && n[1] == "90" ? "h " : n[2] == "12" ? "v " : null;
                        if (bar != null && !tracks.Exists(t => t.StartsWith(bar)))
                            tracks.Add(bar + rect);
                    }
                    Assert.Equal(row.bars, string.Join(" ", tracks.ToArray()), row.why + ": " + draws);
                }
                // Both bars always shown: the background is drawn with its on look.
                index = 2;
                GameObject withBackground = Make(() =>
                {
                    GUI.skin = skin;
                    GUI.BeginScrollView(new Rect(200, 200, 100, 80), Vector2.zero, new Rect(0, 0, 10, 10), true, true, skin.horizontalScrollbar,
                                        skin.verticalScrollbar, background);
                    GUI.EndScrollView();
                });
                try
                {
                    yield return 1;
                    Native.BeginStyleDrawCapture();
                    yield return 1;
                    string draws = Native.TakeStyleDraws();
                    Assert.True(draws.Contains("200,200,100,80||0 0 1 0"), draws);
                }
                finally
                {
                    CorvaEngine.Object.DestroyImmediate(withBackground);
                }
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(owner);
                CorvaEngine.Object.DestroyImmediate(skin);
            }
        }

        // One notch of the wheel towards the user over GUI point (x, y), through the shell's router.
        static void Wheel(float x, float y)
        {
            Native.SetMousePosition(x, Screen.height - y);
            Native.PushSDLMouse(3, 0, -1, false);
            Native.RouteSDLEvents();
        }

        [CorvaTest]
        public static IEnumerator TheWheelScrolls20UnitsAStepClampedAndNeverPastTheOrigin()
        {
            Native.ClearTouches();
            GUISkin skin = BarSkin();
            Vector2 tall = new Vector2(0, 0), small = new Vector2(0, 0), outside = Vector2.zero;
            var smallSeen = new List<string>();
            GameObject owner = Make(() =>
            {
                GUI.skin = skin;
                // 50 x 300 in 100 x 80: a vertical bar, 220 to scroll.
                tall = GUI.BeginScrollView(kArea, tall, new Rect(0, 0, 50, 300));
                GUI.EndScrollView();
                // 50 x 40 in 100 x 80, right of it: nothing to scroll.
                small = GUI.BeginScrollView(new Rect(150, 20, 100, 80), small, new Rect(0, 0, 50, 40));
                smallSeen.Add(Event.current.type + " " + small.y);
                GUI.EndScrollView();
                // A view that does not handle the wheel.
                outside = GUI.BeginScrollView(new Rect(10, 150, 100, 80), outside, new Rect(0, 0, 50, 300));
                GUI.EndScrollView(false);
            });
            try
            {
                yield return 1;
                Wheel(50, 50);
                yield return 1;
                yield return 1;
                Assert.Equal(new Vector2(0, 60), tall, "delta (0, 3) x 20");
                for (int i = 0; i < 4; ++i)
                {
                    Wheel(50, 50);
                    yield return 1;
                }
                yield return 1;
                Assert.Equal(new Vector2(0, 220), tall, "clamped to 300 - 80");
                Wheel(50, 180);
                yield return 1;
                yield return 1;
                Assert.Equal(Vector2.zero, outside, "a view ending without the wheel keeps its place");
                smallSeen.Clear();
                Wheel(200, 50);
                yield return 1;
                yield return 1;
                // 40 - 80 would put the bound at -40: the content would move past its origin.
                Assert.Equal("", string.Join(" ", smallSeen.FindAll(s => !s.EndsWith(" 0")).ToArray()), "every event sees 0");
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(owner);
                CorvaEngine.Object.DestroyImmediate(skin);
            }
        }

        [CorvaTest]
        public static IEnumerator ScrollToInsideAViewReachesItsNextBegin()
        {
            GUISkin skin = BarSkin();
            Vector2 position = Vector2.zero;
            var notes = new List<string>();
            bool ask = false;
            GameObject owner = Make(() =>
            {
                GUI.skin = skin;
                Event e = Event.current;
                if (e.type == EventType.Repaint)
                {
                    GUI.ScrollTo(new Rect(0, 0, 10, 10));
                    notes.Add("none open " + GUI.ScrollTowards(new Rect(0, 500, 10, 10), 5f));
                }
                position = GUI.BeginScrollView(kArea, position, new Rect(0, 0, 50, 400));
                if (ask && e.type == EventType.Repaint)
                {
                    ask = false;
                    GUI.ScrollTo(new Rect(0, 10, 20, 20));
                    notes.Add("visible apply " + Field(TopState(), "apply"));
                    notes.Add("held " + GUI.ScrollTowards(new Rect(0, 200, 20, 20), 0f) + " apply " + Field(TopState(), "apply"));
                    GUI.ScrollTo(new Rect(0, 200, 20, 20));
                    notes.Add("asked apply " + Field(TopState(), "apply"));
                }
                GUI.EndScrollView();
            });
            try
            {
                yield return 1;
                notes.Clear();
                ask = true;
                yield return 1;
                Assert.Equal(Vector2.zero, position, "the repaint's own call returned before the scroll-to");
                yield return 1;
                // 220 past a visible bottom of 80.
                Assert.Equal(new Vector2(0, 140), position, "the next BeginScrollView");
                Assert.Equal("none open False|visible apply False|held True apply False|asked apply True|none open False",
                             string.Join("|", notes.ToArray()));
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(owner);
                CorvaEngine.Object.DestroyImmediate(skin);
            }
        }
        [CorvaTest]
        public static IEnumerator PositionsThatAreNotFiniteReadAsZeroAndAnUnmatchedEndRaises()
        {
            var seen = new List<string>();
            GameObject owner = Make(() =>
            {
                if (Event.current.type != EventType.Repaint)
                    return;
                Vector2 back = GUI.BeginScrollView(new Rect(float.NaN, 20, float.PositiveInfinity, 80), new Vector2(float.NaN, float.NegativeInfinity),
                                                   new Rect(0, float.NaN, 50, 40), false, false, GUIStyle.none, GUIStyle.none);
                Vector2 origin = ContentOriginOnScreen();
                seen.Add("back " + back.x + "," + back.y + " origin " + origin.x + "," + origin.y);
                GUI.EndScrollView();
                try
                {
                    GUI.EndScrollView();
                }
                catch (InvalidOperationException)
                {
                    seen.Add("unmatched end raised");
                }
            });
            try
            {
                yield return 2;
                // x and width 0; the content 50 x 40 in a view of width 0: bars of style none
                // clamp the position into 0 .. max(50 - 0, 0) and 0 .. max(40 - 80, 0).
                Assert.Equal("back 0,0 origin 0,20|unmatched end raised", string.Join("|", seen.GetRange(0, 2).ToArray()));
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(owner);
            }
        }
    }
}
