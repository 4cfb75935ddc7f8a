// What the GUI class and the GUI utility keep and decide in managed code alone: the control hints,
// the scroll state, the repeat clock, the engine's end-from-exception entry and the draw records'
// layout native code reads.
using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    public static class GUIStateTests
    {
        static readonly string[] HintNames = { "boxHint", "repeatButtonHint", "toggleHint", "buttonGridHint", "sliderHint", "groupHint", "scrollViewHint" };

        [CorvaTest]
        public static void TheSevenHintsAreDistinctAndStable()
        {
            var seen = new Dictionary<int, string>();
            foreach (string name in HintNames)
            {
                int hint = (int)GuiInternals.StaticProperty(typeof(GUI), name);
                string other;
                Assert.False(seen.TryGetValue(hint, out other), name + " equals " + other);
                seen[hint] = name;
                Assert.Equal(hint, (int)GuiInternals.StaticProperty(typeof(GUI), name), name + " read again");
                Assert.NotEqual(0, hint, name + " is no hint of 0, which callers without one pass");
            }
        }

        [CorvaTest]
        public static void ScrollStateStartsAsTheClassInitialisesIt()
        {
            Assert.Equal(10f, (float)GuiInternals.StaticProperty(typeof(GUI), "scrollStepSize"));
            Assert.Equal(-1, (int)GuiInternals.StaticProperty(typeof(GUI), "hotTextField"), "no text field pressed yet");
            Assert.Equal(0, (int)GuiInternals.StaticProperty(typeof(GUI), "scrollTroughSide"));
            ObjectStack states = (ObjectStack)GuiInternals.StaticProperty(typeof(GUI), "scrollViewStates");
            Assert.True(states != null && states.Count == 0, "an empty scroll-view stack");
            Assert.True(ReferenceEquals(states, GuiInternals.StaticProperty(typeof(GUI), "scrollViewStates")), "one stack");
        }

        [CorvaTest]
        public static void TheRepeatClockIsMonotonicAndTestsCanReplaceIt()
        {
            Type clock = GuiInternals.EngineType("GUIRepeatClock");
            long previous = (long)GuiInternals.StaticProperty(clock, "now");
            for (int i = 0; i < 1000; ++i)
            {
                long now = (long)GuiInternals.StaticProperty(clock, "now");
                Assert.True(now >= previous, "never backwards");
                previous = now;
            }
            // The step time starts at the clock's reading, not at a time of day.
            long start = (long)GuiInternals.StaticProperty(typeof(GUI), "nextScrollStepTime");
            Assert.True(start <= previous, "initialised from the same clock");
            long fake = 5000;
            GuiInternals.CallStatic(clock, "Replace", new[] { typeof(Func<long>) }, new Func<long>(() => fake));
            try
            {
                Assert.Equal(5000L, (long)GuiInternals.StaticProperty(clock, "now"));
                fake = 5250;
                Assert.Equal(5250L, (long)GuiInternals.StaticProperty(clock, "now"));
            }
            finally
            {
                GuiInternals.CallStatic(clock, "Replace", new[] { typeof(Func<long>) }, new object[] { null });
            }
            Assert.True((long)GuiInternals.StaticProperty(clock, "now") >= previous, "the monotonic clock is back");
        }

        [CorvaTest]
        public static void AnExceptionThatIsNoGUIExitIsTheEnginesToReport()
        {
            Assert.False(GuiInternals.EndGUIFromException(null), "null");
            Assert.False(GuiInternals.EndGUIFromException(new InvalidOperationException("x")), "another exception");
            Assert.False(GuiInternals.EndGUIFromException(new InvalidOperationException("x", new ArgumentException("y"))), "wrapping another");
            // Only one level is looked at.
            Exception twoDown = new Exception("outer", new Exception("inner", new GUIExitException()));
            Assert.False(GuiInternals.EndGUIFromException(twoDown), "two levels down");
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.GUIUtility::Internal_ExitGUI")]
        public static void TheGUIsExitDirectlyOrWrappedOnceEndsThePass()
        {
            Assert.True(GuiInternals.EndGUIFromException(new GUIExitException()), "direct");
            Assert.True(GuiInternals.EndGUIFromException(new InvalidOperationException("x", new GUIExitException())), "wrapped once");
        }

        [CorvaTest]
        public static void ExitGUIRaisesTheGUIsOwnException()
        {
            Assert.Throws<GUIExitException>(() => GUIUtility.ExitGUI());
        }

        // Pointer-sized records (64-bit): native code reads them at these offsets.
        [CorvaTest]
        public static void TheDrawRecordsHaveTheLayoutNativeCodeReads()
        {
            Assert.Equal(8, IntPtr.Size, "a 64-bit runtime");
            var plain = new[] {
                new { field = "target", offset = 0 }, new { field = "position", offset = 8 },
                new { field = "isHover", offset = 24 }, new { field = "isActive", offset = 28 },
                new { field = "on", offset = 32 }, new { field = "hasKeyboardFocus", offset = 36 },
            };
            Type draw = GuiInternals.EngineType("GUIStyleDrawArguments");
            Assert.Equal(40, Marshal.SizeOf(draw), "GUIStyleDrawArguments size");
            foreach (var f in plain)
                Assert.Equal(f.offset, (int)Marshal.OffsetOf(draw, f.field), "GUIStyleDrawArguments." + f.field);

            var selection = new[] {
                new { field = "target", offset = 0 }, new { field = "position", offset = 8 },
                new { field = "firstPos", offset = 24 }, new { field = "lastPos", offset = 28 },
                new { field = "cursorColor", offset = 32 }, new { field = "selectionColor", offset = 48 },
                new { field = "isHover", offset = 64 }, new { field = "isActive", offset = 68 },
                new { field = "on", offset = 72 }, new { field = "hasKeyboardFocus", offset = 76 },
                new { field = "drawSelectionAsComposition", offset = 80 },
            };
            Type select = GuiInternals.EngineType("GUIStyleSelectionDrawArguments");
            Assert.Equal(88, Marshal.SizeOf(select), "GUIStyleSelectionDrawArguments size");
            foreach (var f in selection)
                Assert.Equal(f.offset, (int)Marshal.OffsetOf(select, f.field), "GUIStyleSelectionDrawArguments." + f.field);
        }
    }
}
