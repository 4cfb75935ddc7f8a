// The slider's event logic on events made current one at a time: jumps, thumb drags, paging and
// its repeats on a replaced step clock, reversed ranges, releases and inert cases; values worked
// from the slider's geometry by hand.
using System;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    public static class GUISliderTests
    {
        const int kId = 4711;
        static long s_Now;

        static Type SliderType { get { return GuiInternals.EngineType("GUISlider"); } }

        static object Slider(Rect position, float value, float size, float start, float end, GUIStyle track, GUIStyle thumb, bool horizontal = true)
        {
            return Activator.CreateInstance(SliderType, BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic, null,
                new object[] { position, value, size, start, end, track, thumb, horizontal, kId }, null);
        }

        static float Run(object slider, EventType type, float x, float y)
        {
            Event e = new Event();
            e.type = type;
            e.mousePosition = new Vector2(x, y);
            Event.current = e;
            try
            {
                return (float)SliderType.GetMethod("ProcessEvent").Invoke(slider, null);
            }
            catch (TargetInvocationException ex)
            {
                throw ex.InnerException;
            }
        }

        static Rect Thumb(object slider)
        {
            return (Rect)SliderType.GetMethod("ThumbArea", BindingFlags.Instance | BindingFlags.NonPublic).Invoke(slider, null);
        }

        static GUIStyle ThumbOfLength(int length)
        {
            GUIStyle thumb = new GUIStyle();
            thumb.padding.left = length / 2;
            thumb.padding.right = length - length / 2;
            return thumb;
        }

        static void Fresh()
        {
            GUIUtility.hotControl = 0;
            GUI.changed = false;
        }

        static void WithClock(Action body)
        {
            Type clock = GuiInternals.EngineType("GUIRepeatClock");
            GuiInternals.CallStatic(clock, "Replace", new[] { typeof(Func<long>) }, (Func<long>)(() => s_Now));
            try
            {
                body();
            }
            finally
            {
                GuiInternals.CallStatic(clock, "Replace", new[] { typeof(Func<long>) }, new object[] { null });
                GUIUtility.hotControl = 0;
                Event.current = null;
            }
        }

        [CorvaTest]
        public static void APressOnTheTrackJumpsAndADragFollows()
        {
            WithClock(() =>
            {
                GUIStyle track = new GUIStyle(), thumb = ThumbOfLength(10);
                Rect r = new Rect(0, 0, 100, 20);
                Fresh();
                // 9 pixels a value: (100 - 10) / 10; at 0 the thumb is x 0..10.
                Assert.Equal(new Rect(0, 0, 10, 20), Thumb(Slider(r, 0, 0, 0, 10, track, thumb)));
                Assert.Equal(5f, Run(Slider(r, 0, 0, 0, 10, track, thumb), EventType.MouseDown, 50, 10), "(50 - 5) / 9");
                Assert.Equal(kId, GUIUtility.hotControl);
                Assert.True(GUI.changed, "a press on the track sets the flag");
                Assert.Equal(EventType.Used, Event.current.type);
                Assert.Equal(6f, Run(Slider(r, 5, 0, 0, 10, track, thumb), EventType.MouseDrag, 59, 10), "5 + 9 / 9");
                Assert.Equal(10f, Run(Slider(r, 6, 0, 0, 10, track, thumb), EventType.MouseDrag, 500, 10), "clamped");
                Assert.Equal(6f, Run(Slider(r, 6, 0, 0, 10, track, thumb), EventType.MouseUp, 500, 300), "a release outside still releases");
                Assert.Equal(0, GUIUtility.hotControl);
                Assert.Equal(6f, Run(Slider(r, 6, 0, 0, 10, track, thumb), EventType.MouseDrag, 80, 10), "not hot: drags do nothing");

                // At 0 a press at x 3 hits the thumb widened to 12 (x -1 to 11): no move, no flag.
                Fresh();
                Assert.Equal(0f, Run(Slider(r, 0, 0, 0, 10, track, thumb), EventType.MouseDown, 3, 10));
                Assert.False(GUI.changed, "a press on the thumb leaves the flag");
                Assert.Equal(kId, GUIUtility.hotControl, "a drag started");
                Assert.Equal(1f, Run(Slider(r, 0, 0, 0, 10, track, thumb), EventType.MouseDrag, 12, 10), "0 + 9 / 9");
                // x 10.5 is past the drawn thumb but inside the widened one.
                Fresh();
                Assert.Equal(0f, Run(Slider(r, 0, 0, 0, 10, track, thumb), EventType.MouseDown, 10.5f, 10), "the widened hit rectangle");
                Assert.False(GUI.changed);
                // A value out of range is given back unclamped by a press on its thumb.
                Fresh();
                Assert.Equal(-4f, Run(Slider(r, -4, 0, 0, 10, track, thumb), EventType.MouseDown, 5, 10));
                // Outside the track, an empty range or a missing style: nothing.
                Fresh();
                Assert.Equal(3f, Run(Slider(r, 3, 0, 0, 10, track, thumb), EventType.MouseDown, 150, 10));
                Assert.Equal(3f, Run(Slider(r, 3, 0, 4, 4, track, thumb), EventType.MouseDown, 50, 10));
                Assert.Equal(3f, Run(Slider(r, 3, 0, 0, 10, null, thumb), EventType.MouseDown, 50, 10));
                Assert.Equal(0, GUIUtility.hotControl);
                Assert.True(float.IsNaN(Run(Slider(r, float.NaN, float.NaN, 0, 10, track, thumb), EventType.MouseMove, 50, 10)), "NaN given back");
                // Another control's release leaves this one's hot control alone.
                GUIUtility.hotControl = kId + 1;
                Run(Slider(r, 3, 0, 0, 10, track, thumb), EventType.MouseUp, 50, 10);
                Assert.Equal(kId + 1, GUIUtility.hotControl);
            });
        }

        [CorvaTest]
        public static void TrackPressesPageAndRepeatOnTheStepClock()
        {
            WithClock(() =>
            {
                GUIStyle track = new GUIStyle(), thumb = ThumbOfLength(10);
                Rect r = new Rect(0, 0, 100, 20);
                Fresh();
                s_Now = 1000;
                // 0.9 pixels a value; at 0 the thumb is x 0..19.
                float v = Run(Slider(r, 0, 10, 0, 100, track, thumb), EventType.MouseDown, 80, 10);
                Assert.Near(9f, v, 1e-4, "one page, 0.9 of the size, at once");
                Assert.True(GUI.changed);
                // repaint time, value expected
                var steps = new[] { new object[] { 1100L, 9f }, new object[] { 1249L, 9f }, new object[] { 1250L, 18f }, new object[] { 1279L, 18f },
                                    new object[] { 1280L, 27f }, new object[] { 1311L, 36f } };
                foreach (object[] step in steps)
                {
                    s_Now = (long)step[0];
                    v = Run(Slider(r, v, 10, 0, 100, track, thumb), EventType.Repaint, 80, 10);
                    Assert.Near((float)step[1], v, 1e-3, "repaint at " + s_Now);
                }
                Assert.Equal(36f, Run(Slider(r, 36, 10, 0, 100, track, thumb), EventType.MouseDrag, 90, 10), "drags do not move a paging slider");
                // The thumb reaching the pointer ends the paging.
                s_Now = 5000;
                Run(Slider(r, 72, 10, 0, 100, track, thumb), EventType.Repaint, 80, 10);
                Assert.Equal(0, GUIUtility.hotControl, "thumb at x 64.8..83.8 holds the pointer");
                // At most 90: the maximum is the end less the size.
                Fresh();
                Assert.Near(90f, Run(Slider(r, 85, 10, 0, 100, track, thumb), EventType.MouseDown, 99, 10), 1e-4, "clamped to 90");

                // Range 10 down to 0 and size 2: -9 pixels a value; at 5 the thumb is x 27..55.
                Fresh();
                object reversed = Slider(r, 5, 2, 10, 0, track, thumb);
                Assert.Equal(new Rect(27, 0, 28, 20), Thumb(reversed));
                Assert.Near(3.2f, Run(reversed, EventType.MouseDown, 80, 10), 1e-4, "1.8 down beyond the thumb");
                Fresh();
                Assert.Near(6.8f, Run(Slider(r, 5, 2, 10, 0, track, thumb), EventType.MouseDown, 10, 10), 1e-4, "1.8 up before it");
                // From 100 down to 0 with size 10 the values clamp into [0, 90].
                Fresh();
                Assert.Near(86f, Run(Slider(r, 95, 10, 100, 0, track, thumb), EventType.MouseDown, 99, 10), 1e-4, "95 - 9: past the thumb at x 0..19 lowers it");
                Fresh();
                Assert.Near(90f, Run(Slider(r, 120, 10, 100, 0, track, thumb), EventType.MouseDown, 99, 10), 1e-4, "120 - 9 clamped into [0, 90]");
            });
        }

        [CorvaTest]
        public static void VerticalThumbsFollowTheHeight()
        {
            GUIStyle track = new GUIStyle(), thumb = new GUIStyle();
            thumb.padding.top = 4;
            thumb.padding.bottom = 6;
            track.padding.left = 1;
            track.padding.top = 2;
            track.padding.bottom = 2;
            // (100 - 4 - 10) / 10 = 8.6 pixels a value; at 5: y = 5 x 8.6 + 10 + 2.
            Rect thumbArea = Thumb(Slider(new Rect(0, 10, 30, 100), 5, 0, 0, 10, track, thumb, false));
            Assert.Near(55f, thumbArea.y, 1e-4);
            Assert.Equal(10f, thumbArea.height);
            Assert.Equal(1f, thumbArea.x);
            Assert.Equal(29f, thumbArea.width);
            // An empty range: not finite, without raising.
            Rect empty = Thumb(Slider(new Rect(0, 0, 30, 100), 5, 0, 3, 3, track, thumb, false));
            Assert.True(float.IsInfinity(empty.y) || float.IsNaN(empty.y), "not finite: " + empty);
        }
    }
}
