// The style's own arithmetic: line heights in whole pixels and the cursor's blink phase.
using System;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    public static class StyleArithmeticTests
    {
        static float Round(float height) { return (float)GuiInternals.CallStatic(typeof(GUIStyle), "RoundLineHeight", new[] { typeof(float) }, height); }

        static bool Shown(float elapsed, float speed)
        {
            return (bool)GuiInternals.CallStatic(typeof(GUIStyle), "CursorShown", new[] { typeof(float), typeof(float) }, elapsed, speed);
        }

        [CorvaTest]
        public static void LineHeightsRoundToWholePixelsHalvesToEven()
        {
            var cases = new[] {
                new { native = 14.5f, reads = 14f }, new { native = 15.5f, reads = 16f }, new { native = 14.4f, reads = 14f },
                new { native = 14.6f, reads = 15f }, new { native = 0.5f, reads = 0f }, new { native = 13f, reads = 13f },
            };
            foreach (var c in cases)
                Assert.Equal(c.reads, Round(c.native), "line height " + c.native);
        }

        [CorvaTest]
        public static void TheCursorShowsForTheFirstHalfOfEachBlink()
        {
            var cases = new[] {
                // Speed 2: 1.2 s is phase 0.6, hidden; 2.9 s is phase 0.45, shown.
                new { elapsed = 1.2f, speed = 2f, shown = false }, new { elapsed = 2.9f, speed = 2f, shown = true },
                new { elapsed = 0f, speed = 2f, shown = true }, new { elapsed = 0.999f, speed = 2f, shown = true },
                new { elapsed = 1f, speed = 2f, shown = false }, new { elapsed = 5f, speed = 0f, shown = true },
                // A flash offset after the clock (input noted later than the read): the phase still wraps into [0, 1).
                new { elapsed = -0.5f, speed = 2f, shown = false }, new { elapsed = -1.5f, speed = 2f, shown = true },
            };
            foreach (var c in cases)
                Assert.Equal(c.shown, Shown(c.elapsed, c.speed), c.elapsed + " s at speed " + c.speed);
        }
    }
}
