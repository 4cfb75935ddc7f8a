// The debug console's state in the engine, with taps scripted through the fake touch screen: a
// double tap toggles the log window, the log hook captures every engine log line while enabled,
// toggles start on, and the layout follows the screen.
using System.Collections;
using CorvaEngine;
using CorvaTests;
using Vantrel;

namespace VantrelTests
{
    public class TestDebugScreen : DebugConsoleBase
    {
        public void Layout()
        {
            UpdateLayout();
        }
    }

    public static class DebugConsoleTests
    {
        static int s_Finger = 1;

        // A finger down for one frame, then up; the frame of the press is the one asked for.
        static void Press()
        {
            Native.TouchEvent(s_Finger, 0, 100f, 100f, 1);
            Native.EndTouchFrame();
        }

        static void Release()
        {
            Native.TouchEvent(s_Finger, 3, 100f, 100f, 1);
            Native.EndTouchFrame();
            ++s_Finger;
        }

        // Taps the given number of frames apart (1/60 s each on the fake clock).
        static IEnumerator Taps(int count, int framesApart)
        {
            for (int i = 0; i < count; ++i)
            {
                Press();
                yield return 1;
                Release();
                yield return framesApart - 1;
            }
        }

        [CorvaTest]
        public static IEnumerator DoubleTapsToggleTheLogWindow()
        {
            Native.ClearTouches();
            TestDebugScreen screen = new GameObject("Debug screen").AddComponent<TestDebugScreen>();
            yield return 30;
            Assert.False(screen.LogWindowShown, "hidden at first");
            IEnumerator taps = Taps(2, 6);
            while (taps.MoveNext())
                yield return taps.Current;
            Assert.True(screen.LogWindowShown, "two taps 0.1 s apart show it");
            yield return 30;
            taps = Taps(2, 12);
            while (taps.MoveNext())
                yield return taps.Current;
            Assert.True(screen.LogWindowShown, "two taps 0.2 s apart change nothing");
            yield return 30;
            taps = Taps(2, 6);
            while (taps.MoveNext())
                yield return taps.Current;
            Assert.False(screen.LogWindowShown, "another double tap hides it");
            yield return 30;
            taps = Taps(3, 3);
            while (taps.MoveNext())
                yield return taps.Current;
            Assert.False(screen.LogWindowShown, "three quick taps toggle it twice");
            Native.ClearTouches();
            Object.Destroy(screen.gameObject);
        }

        [CorvaTest]
        public static IEnumerator TheLogHookCapturesWhileEnabledAndIsInstalledAgainAfterAnEnable()
        {
            TestDebugScreen screen = new GameObject("Logging screen").AddComponent<TestDebugScreen>();
            yield return 1;
            Debug.Log("first line");
            Debug.LogWarning("second line");
            Assert.Equal("first line\nsecond line\n", screen.LogText, "one message a line");
            screen.enabled = false;
            Debug.Log("while disabled");
            Assert.Equal("first line\nsecond line\n", screen.LogText, "the hook is removed on disable");
            screen.enabled = true;
            yield return 1;
            Debug.Log("after the enable");
            Assert.Equal("first line\nsecond line\nafter the enable\n", screen.LogText, "and installed again");
            screen.ClearLog();
            Assert.Equal("", screen.LogText, "cleared");
            Object.Destroy(screen.gameObject);
            yield return 1;
        }

        [CorvaTest]
        public static void TogglesStartOnAndTheLayoutFollowsTheScreen()
        {
            TestDebugScreen screen = new GameObject("Layout screen").AddComponent<TestDebugScreen>();
            Assert.True(screen.GetToggleState("Sound on"), "a new toggle is on");
            Assert.True(screen.GetToggleState("Sound on"), "and stays so");
            screen.Layout();
            Assert.Equal((float)(Screen.width / 2 - 15), screen.ColumnWidth, "half the screen less 15 at " + Screen.width + " x " + Screen.height);
            bool large = Screen.width >= 960 || Screen.height >= 960;
            Assert.Equal(large, screen.IsLargeScreen(), "large from 960 pixels on a side");
            Assert.Equal(large ? 70f : 30f, screen.ButtonHeight, "the button height");
            Object.Destroy(screen.gameObject);
        }
    }
}
