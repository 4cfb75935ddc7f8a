// The button grids' layout and hit tests: element rectangles with x and width snapped to whole
// pixels (halves to even), rows, margins between elements, and the nearest element for a point
// outside every one.
using System;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    public static class GUIButtonGridTests
    {
        static Rect[] Rects(Rect position, int count, int xCount, float w, float h, GUIStyle style, GUIStyle first, GUIStyle mid, GUIStyle last)
        {
            return (Rect[])GuiInternals.CallStatic(typeof(GUI), "CalcMouseRects", new[] { typeof(Rect), typeof(int), typeof(int), typeof(float),
                typeof(float), typeof(GUIStyle), typeof(GUIStyle), typeof(GUIStyle), typeof(GUIStyle), typeof(bool) },
                position, count, xCount, w, h, style, first, mid, last, false);
        }

        static int Pick(Rect[] rects, Vector2 p, bool nearest)
        {
            return (int)GuiInternals.CallStatic(typeof(GUI), "GetButtonGridMouseSelection", new[] { typeof(Rect[]), typeof(Vector2), typeof(bool) },
                                                rects, p, nearest);
        }

        static int Spacing(int n, GUIStyle style, GUIStyle first, GUIStyle mid, GUIStyle last)
        {
            return (int)GuiInternals.CallStatic(typeof(GUI), "CalcTotalHorizSpacing", new[] { typeof(int), typeof(GUIStyle), typeof(GUIStyle),
                typeof(GUIStyle), typeof(GUIStyle) }, n, style, first, mid, last);
        }

        [CorvaTest]
        public static void ElementsAreLaidOutSnappedInRowsWithTheirMargins()
        {
            GUIStyle plain = new GUIStyle();
            Rect[] three = Rects(new Rect(0, 0, 300, 20), 3, 3, 100, 20, plain, plain, plain, plain);
            Assert.Equal(new Rect(0, 0, 100, 20), three[0]);
            Assert.Equal(new Rect(100, 0, 100, 20), three[1]);
            Assert.Equal(new Rect(200, 0, 100, 20), three[2]);
            Rect[] halves = Rects(new Rect(0, 0, 67, 20), 2, 2, 33.5f, 20, plain, plain, plain, plain);
            Assert.Equal(new Rect(0, 0, 34, 20), halves[0], "0..33.5: width 34");
            Assert.Equal(new Rect(34, 0, 33, 20), halves[1], "33.5..67: x 34 (to even), width 67 - 34");
            // Five in two columns: three rows, y and height unrounded.
            Rect[] grid = Rects(new Rect(10, 5, 100, 50), 5, 2, 50, 16.5f, plain, plain, plain, plain);
            Assert.Equal(new Rect(60, 5, 50, 16.5f), grid[1]);
            Assert.Equal(new Rect(10, 38, 50, 16.5f), grid[4], "third row");
            // Margins between elements: the larger of the facing ones.
            GUIStyle first = new GUIStyle(), mid = new GUIStyle(), last = new GUIStyle();
            first.margin.right = 4;
            mid.margin.left = 2;
            mid.margin.right = 6;
            last.margin.left = 7;
            Assert.Equal(0, Spacing(1, plain, first, mid, last));
            Assert.Equal(7, Spacing(2, plain, first, mid, last), "max(4, 7)");
            Assert.Equal(4 + 7 + 6 * 2, Spacing(5, plain, first, mid, last), "max(4, 2) + max(6, 7) + max(2, 6) x 2");
            Rect[] spaced = Rects(new Rect(0, 0, 200, 20), 3, 3, 50, 20, plain, first, mid, last);
            Assert.Equal(54f, spaced[1].x, "50 + max(4, 2)");
            Assert.Equal(111f, spaced[2].x, "54 + 50 + max(6, 7)");
        }

        [CorvaTest]
        public static void APointOutsidePicksTheNearestElementWhenAsked()
        {
            GUIStyle plain = new GUIStyle();
            Rect[] rects = Rects(new Rect(0, 0, 300, 20), 3, 3, 100, 20, plain, plain, plain, plain);
            Assert.Equal(1, Pick(rects, new Vector2(150, 10), false));
            Assert.Equal(-1, Pick(rects, new Vector2(150, 40), false), "below, not nearest");
            Assert.Equal(1, Pick(rects, new Vector2(150, 40), true), "below the middle one");
            Assert.Equal(2, Pick(rects, new Vector2(900, -30), true), "far right");
            Assert.Equal(-1, Pick(rects, new Vector2(5000, 10), true), "nothing nearer than the start distance");
            Assert.Equal(0, Pick(rects, new Vector2(100, 40), true), "a tie goes to the first");
        }
    }
}
