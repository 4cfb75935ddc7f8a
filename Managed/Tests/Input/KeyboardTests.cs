// The on-screen keyboard over the shell's keyboard model: the request the constructor makes, the
// text and state that follow the model, and a released keyboard's neutral answers.
using System;
using CorvaEngine;

namespace CorvaTests.InputTests
{
    public static class KeyboardTests
    {
        static string Values(int[] v)
        {
            return v == null ? "none" : string.Join(" ", Array.ConvertAll(v, x => x.ToString()));
        }

        [CorvaTest]
        public static void FlagsAreNormalisedAndTypesChecked()
        {
            var k = new TouchScreenKeyboard("", 3, false, true, false, true, "hint");
            try
            {
                Assert.Equal("3 0 1 0 1", Values(Native.KeyboardRequestValues(k)), "type and flags");
            }
            finally
            {
                k.Destroy();
            }
            // A type outside 0..7 opens the default keyboard.
            foreach (int type in new[] { 8, -1, int.MaxValue })
            {
                var other = TouchScreenKeyboard.Open("", type, true, false, true);
                Assert.Equal("0 1 0 1 0", Values(Native.KeyboardRequestValues(other)), "type " + type);
                other.Destroy();
            }
        }

        [CorvaTest]
        public static void TextAndStateFollowTheModel()
        {
            var k = TouchScreenKeyboard.Open("start", 0, true, false, false);
            try
            {
                Assert.True(k.active, "open");
                Assert.False(k.done || k.wasCanceled, "neither done nor canceled");
                k.text = "caf\u00e9 \u65e5";
                Assert.Equal("caf\u00e9 \u65e5", Native.KeyboardModelText(), "text set from C#");
                Native.KeyboardModelType("!");
                Assert.Equal(Native.KeyboardModelText(), k.text, "the model's text");
                k.text = null;
                Assert.Equal("", k.text, "null reads as empty");
                Native.FinishKeyboard();
                Assert.True(k.done, "done when finished");
                Assert.False(k.wasCanceled, "not canceled when finished");
                Assert.False(k.active, "finished keyboard is closed");
            }
            finally
            {
                k.Destroy();
            }
            var c = TouchScreenKeyboard.Open("", 0, false, false, false);
            Native.CancelKeyboard();
            Assert.True(c.wasCanceled, "canceled");
            c.Destroy();
        }

        [CorvaTest]
        public static void HideInputReachesTheModel()
        {
            var k = TouchScreenKeyboard.Open("", 0, false, false, false);
            try
            {
                TouchScreenKeyboard.hideInput = true;
                Assert.True(Native.KeyboardModelInputHidden(), "hidden");
                TouchScreenKeyboard.hideInput = false;
                Assert.False(Native.KeyboardModelInputHidden(), "shown");
            }
            finally
            {
                k.Destroy();
            }
        }

        [CorvaTest]
        public static void DestroyedKeyboardAnswersNeutralValues()
        {
            var k = TouchScreenKeyboard.Open("kept", 0, false, false, false);
            k.Destroy();
            k.Destroy();
            Assert.Equal("none", Values(Native.KeyboardRequestValues(k)), "no request");
            Assert.Equal("", k.text, "text");
            Assert.False(k.active || k.done || k.wasCanceled, "state");
            string before = Native.KeyboardModelText();
            k.text = "ignored";
            k.active = true;
            Assert.Equal(before, Native.KeyboardModelText(), "setters do nothing");
        }

        // Dropped keyboards are released by their finalisers, which hand the release to the main
        // thread; none is released twice (AddressSanitizer).
        [CorvaTest]
        public static void DroppedKeyboardsAndNotificationsAreReleasedOnce()
        {
            for (int round = 0; round < 10; ++round)
            {
                for (int i = 0; i < 1000; ++i)
                {
                    TouchScreenKeyboard.Open("x", 0, false, false, false);
                    new LocalNotification().applicationIconBadgeNumber = i;
                }
                GC.Collect();
                GC.WaitForPendingFinalizers();
                Native.EndInputFrame();
            }
        }
    }
}
