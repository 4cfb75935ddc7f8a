// A scroll view's state on its own: the scroll that brings a rectangle into sight (kept inside the
// content, a rectangle larger than the visible part centred in it) and the steps towards it.
using System;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    public static class ScrollViewStateTests
    {
        const BindingFlags Instances = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic;

        static Type StateType { get { return typeof(GUI).GetNestedType("ScrollViewState", BindingFlags.NonPublic); } }

        // A view 100 x 80 seen of content viewRect, scrolled to (sx, sy).
        static object State(Rect viewRect, float sx, float sy)
        {
            object state = Activator.CreateInstance(StateType, true);
            Set(state, "viewRect", viewRect);
            Set(state, "visibleRect", new Rect(viewRect.x, viewRect.y, 100, 80));
            Set(state, "position", new Rect(0, 0, 100, 80));
            Set(state, "scrollPosition", new Vector2(sx, sy));
            return state;
        }

        static void Set(object state, string field, object value) { StateType.GetField(field, Instances).SetValue(state, value); }
        static object Get(object state, string field) { return StateType.GetField(field, Instances).GetValue(state); }

        static object Call(object state, string method, params object[] args)
        {
            try
            {
                return StateType.GetMethod(method, Instances).Invoke(state, args);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        [CorvaTest]
        public static void TheScrollNeededKeepsTheRectangleInSightAndTheViewInsideItsContent()
        {
            Rect content = new Rect(0, 0, 300, 400);
            // visible part (scroll + (0, 0, 100, 80)); target; expected scroll change
            var rows = new[]
            {
                new { sx = 0f, sy = 0f, r = new Rect(10, 10, 20, 20), v = new Vector2(0, 0), why = "already visible" },
                new { sx = 0f, sy = 0f, r = new Rect(0, 200, 20, 20), v = new Vector2(0, 140), why = "below: its bottom 220 to the visible bottom 80" },
                new { sx = 0f, sy = 0f, r = new Rect(150, 0, 20, 20), v = new Vector2(70, 0), why = "right: 170 - 100" },
                new { sx = 50f, sy = 100f, r = new Rect(10, 40, 20, 20), v = new Vector2(-40, -60), why = "above and left: to its left and top edges" },
                // 200 high in a part 80 high: shrunk to 80 about its centre (y 160), bottom 240 - 80.
                new { sx = 0f, sy = 0f, r = new Rect(0, 100, 20, 200), v = new Vector2(0, 160), why = "taller than the visible part" },
                new { sx = 0f, sy = 0f, r = new Rect(0, 500, 20, 20), v = new Vector2(0, 320), why = "past the content's end: to 400 - 80" },
                new { sx = 0f, sy = 10f, r = new Rect(-50, -50, 10, 10), v = new Vector2(0, -10), why = "before the content's start: to 0" },
            };
            foreach (var row in rows)
                Assert.Equal(row.v, (Vector2)Call(State(content, row.sx, row.sy), "ScrollNeeded", row.r), row.why);
            // Content smaller than the visible part counts as the visible part's size: nothing to
            // scroll, though the rectangle lies below what shows.
            Assert.Equal(Vector2.zero, (Vector2)Call(State(new Rect(0, 0, 50, 40), 0, 0), "ScrollNeeded", new Rect(0, 90, 10, 10)));
        }

        [CorvaTest]
        public static void ScrollTowardsStepsAtMostMaxDeltaAndAnswersWhetherScrollingWasNeeded()
        {
            Rect content = new Rect(0, 0, 300, 400);
            object visible = State(content, 0, 0);
            Assert.False((bool)Call(visible, "ScrollTowards", new Rect(10, 10, 20, 20), 5f), "nothing needed");
            Assert.False((bool)Get(visible, "apply"));
            object held = State(content, 0, 0);
            Assert.True((bool)Call(held, "ScrollTowards", new Rect(0, 200, 20, 20), 0f), "needed, but maxDelta 0 does not move");
            Assert.Equal(Vector2.zero, (Vector2)Get(held, "scrollPosition"));
            Assert.False((bool)Get(held, "apply"));
            // (0, 140) needed: a step of 50 along it.
            object stepped = State(content, 0, 0);
            Assert.True((bool)Call(stepped, "ScrollTowards", new Rect(0, 200, 20, 20), 50f));
            Assert.Equal(new Vector2(0, 50), (Vector2)Get(stepped, "scrollPosition"));
            Assert.True((bool)Get(stepped, "apply"));
            // (70, 140) needed, length 156.5: the step keeps its direction.
            object diagonal = State(content, 0, 0);
            Call(diagonal, "ScrollTowards", new Rect(150, 200, 20, 20), 10f);
            Vector2 d = (Vector2)Get(diagonal, "scrollPosition");
            Assert.True(Math.Abs(d.magnitude - 10f) < 1e-4f && Math.Abs(d.y - 2 * d.x) < 1e-4f, d.ToString());
            object all = State(content, 0, 0);
            Call(all, "ScrollTo", new Rect(150, 200, 20, 20));
            Assert.Equal(new Vector2(70, 140), (Vector2)Get(all, "scrollPosition"), "scroll-to goes the whole way");
            Assert.True((bool)Get(all, "apply"));
        }
    }
}
