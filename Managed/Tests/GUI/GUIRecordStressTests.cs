// Native records of the GUI's handle objects made and dropped by the hundred thousand while GUI
// passes run, with forced collections: events, styles, style states and offsets, and the views a
// style hands out into its own record. Each finaliser hands its free to the main thread; a view
// frees nothing. Run under AddressSanitizer (detect_leaks=0) a record freed twice, or used after
// its free, stops the run; here the survivors must still read what they were given.
using System;
using System.Collections;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    public static class GUIRecordStressTests
    {
        const int kPerFrame = 10000;
        const int kFrames = 10;

        static int s_Made;

        static void MakeAndDrop()
        {
            for (int i = 0; i < kPerFrame; ++i)
            {
                Event e = new Event();
                e.commandName = "c";
                GUIStyle style = new GUIStyle();
                // Views into the style's own record, dropped with it.
                style.padding.left = i;
                style.normal.textColor = Color.red;
                new GUIStyleState().textColor = Color.blue;
                RectOffset offset = new RectOffset();
                offset.left = i;
                if (i % 7 == 0)
                    new Event(e);
                ++s_Made;
            }
        }

        [CorvaTest]
        public static IEnumerator AHundredThousandOfEachMadeAndDroppedDuringPassesAreFreedOnce()
        {
            GameObject owner = new GameObject("Stress");
            owner.AddComponent(typeof(PassRecorder));
            PassRecorder recorder = owner.GetComponent<PassRecorder>();
            GUIStyle kept = new GUIStyle();
            kept.padding.left = 17;
            RectOffset keptOffset = kept.margin;
            keptOffset.top = 23;
            Event keptEvent = new Event();
            keptEvent.commandName = "kept";
            s_Made = 0;
            int passes = 0;
            recorder.body = () =>
            {
                ++passes;
                if (Event.current.type == EventType.Repaint)
                    MakeAndDrop();
            };
            try
            {
                for (int frame = 0; frame < kFrames; ++frame)
                {
                    yield return 1;
                    GC.Collect();
                    GC.WaitForPendingFinalizers();
                }
                recorder.body = null;
                GC.Collect();
                GC.WaitForPendingFinalizers();
                // The frame after the collections runs the main thread's queue of frees.
                yield return 1;
                Assert.True(s_Made >= kFrames * kPerFrame, "made " + s_Made);
                Assert.True(passes >= 2 * kFrames, "passes ran meanwhile: " + passes);
                Assert.Equal(17, kept.padding.left, "a kept style reads what it was given");
                Assert.Equal(23, kept.margin.top, "its offset view too");
                Assert.Equal("kept", keptEvent.commandName, "a kept event too");
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(owner);
            }
        }
    }
}
