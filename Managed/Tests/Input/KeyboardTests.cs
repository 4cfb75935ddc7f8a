// The on-screen keyboard over the shell's keyboard model: the request the constructor makes, the
// text and state that follow the model, and a released keyboard's neutral answers.
using System;
using System.Collections;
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

        // The short Open is the long one without an alert and with an empty placeholder.
        [CorvaTest]
        public static void TheFiveArgumentOpenMakesTheSevenArgumentRequest()
        {
            foreach (int type in new[] { 0, 2, 7 })
                for (int flags = 0; flags < 8; ++flags)
                {
                    bool autocorrection = (flags & 1) != 0, multiline = (flags & 2) != 0, secure = (flags & 4) != 0;
                    var shortForm = TouchScreenKeyboard.Open("typed", type, autocorrection, multiline, secure);
                    string shortRequest = Values(Native.KeyboardRequestValues(shortForm));
                    string shortText = shortForm.text;
                    shortForm.Destroy();
                    var longForm = TouchScreenKeyboard.Open("typed", type, autocorrection, multiline, secure, false, "");
                    string longRequest = Values(Native.KeyboardRequestValues(longForm));
                    string longText = longForm.text;
                    longForm.Destroy();
                    string what = "type " + type + ", flags " + flags;
                    Assert.Equal(longRequest, shortRequest, what);
                    Assert.True(longRequest.EndsWith(" 0"), "no alert: " + what);
                    Assert.Equal(longText, shortText, "text of " + what);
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

        // Script text of any length, and text that would mean something to a format, reach the
        // model as they are; a null placeholder reads as empty.
        [CorvaTest]
        public static void TextOfAnyLengthIsTakenAsItIs()
        {
            var k = TouchScreenKeyboard.Open("", 0, false, false, false, false, null);
            try
            {
                string longText = new string('\u00e9', 100000);
                k.text = longText;
                Assert.Equal(longText.Length, Native.KeyboardModelText().Length, "100,000 characters reach the model");
                Assert.Equal(longText, k.text, "and read back");
                const string formatLike = "%s %n %x {0} %%";
                k.text = formatLike;
                Assert.Equal(formatLike, Native.KeyboardModelText(), "never used as a format");
            }
            finally
            {
                k.Destroy();
            }
        }

        [CorvaTest]
        public static void ActiveHidesAndShowsTheKeyboard()
        {
            var k = TouchScreenKeyboard.Open("shown", 0, false, false, false);
            try
            {
                Assert.True(Native.KeyboardModelIsShown(), "opened");
                k.active = false;
                Assert.False(Native.KeyboardModelIsShown(), "hidden by active = false");
                Assert.False(k.active, "reads as inactive");
                // The model's hide ends the input as done, never as canceled.
                Assert.True(k.done, "hiding finishes the input");
                Assert.False(k.wasCanceled, "hiding does not cancel");
                k.active = true;
                Assert.True(Native.KeyboardModelIsShown(), "shown again by active = true");
                Assert.True(k.active, "reads as active");
                Assert.False(k.done, "a shown keyboard's input is not done");
            }
            finally
            {
                k.Destroy();
            }
        }

        // Without a reference left in this frame, so that a collection finds them all unreachable.
        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.NoInlining)]
        static void DropKeyboardsAndNotifications(int count)
        {
            for (int i = 0; i < count; ++i)
            {
                TouchScreenKeyboard.Open("x", 0, false, false, false);
                new LocalNotification().applicationIconBadgeNumber = i;
            }
        }

        const int kDroppedPerRound = 1000;
        const int kRounds = 10;

        // Dropped keyboards and notifications are released by their finalisers, which hand the
        // release to the main thread, where a script's update frees them: each record once
        // (AddressSanitizer sees any second free), none off the main thread.
        [CorvaTest]
        public static IEnumerator DroppedKeyboardsAndNotificationsAreReleasedOnceOnTheMainThread()
        {
            var holder = new GameObject("Updating");
            holder.AddComponent(typeof(Updating));
            int[] before = Native.HandleRecordReleases();
            for (int round = 0; round < kRounds; ++round)
            {
                DropKeyboardsAndNotifications(kDroppedPerRound);
                GC.Collect();
                GC.WaitForPendingFinalizers();
                Native.EndInputFrame();
                yield return null;
            }
            // The collector scans stacks conservatively: a few may outlive the rounds; later
            // collections find them, and nothing is released twice.
            const int all = kRounds * kDroppedPerRound;
            int[] after = Native.HandleRecordReleases();
            for (int extra = 0; extra < 20 && (after[0] - before[0] < all || after[2] - before[2] < all); ++extra)
            {
                GC.Collect();
                GC.WaitForPendingFinalizers();
                yield return null;
                after = Native.HandleRecordReleases();
            }
            Assert.Equal(all, after[0] - before[0], "keyboard requests freed");
            Assert.Equal(all, after[2] - before[2], "notifications released");
            Assert.Equal(0, after[1] - before[1], "keyboard requests freed off the main thread");
            Assert.Equal(0, after[3] - before[3], "notifications released off the main thread");
            CorvaEngine.Object.Destroy(holder);
        }
    }

    // A script in the scene: its update is where the main thread takes the finalisers' releases.
    public class Updating : MonoBehaviour
    {
        void Update() { }
    }
}
