// Gradients over their native gradients: keys stored as bytes and 16-bit times and read back
// converted, colour keys always with alpha 1, the evaluated colour worked from the integer blend,
// the time clamped, refused key arrays logged and changing nothing, a gradient without its native
// value raising "GetRef", and each native gradient freed once, on the main thread, however the
// managed one goes.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.Serialization;
using CorvaEngine;

namespace CorvaTests.GraphicsTests
{
    public static class GradientTests
    {
        static string Text(float f) { return f.ToString("R", CultureInfo.InvariantCulture); }

        static string Text(Color c) { return "(" + Text(c.r) + ", " + Text(c.g) + ", " + Text(c.b) + ", " + Text(c.a) + ")"; }

        static string Text(GradientColorKey[] keys)
        {
            List<string> texts = new List<string>();
            foreach (GradientColorKey key in keys)
                texts.Add(Text(key.color) + "@" + Text(key.time));
            return string.Join(" ", texts.ToArray());
        }

        static string Text(GradientAlphaKey[] keys)
        {
            List<string> texts = new List<string>();
            foreach (GradientAlphaKey key in keys)
                texts.Add(Text(key.alpha) + "@" + Text(key.time));
            return string.Join(" ", texts.ToArray());
        }

        static string Keys(Gradient gradient) { return Text(gradient.colorKeys) + " | " + Text(gradient.alphaKeys); }

        [CorvaTest]
        public static void NewGradientIsOpaqueWhiteFromZeroToOne()
        {
            Gradient gradient = new Gradient();
            Assert.Equal("(1, 1, 1, 1)@0 (1, 1, 1, 1)@1 | 1@0 1@1", Keys(gradient));
            Assert.Equal("(1, 1, 1, 1)", Text(gradient.Evaluate(0.5f)));
        }

        // Channels go to bytes rounded (0.2 is 51 of 255, 0.5 rounds up to 128) and come back over
        // 255; times go to 16 bits rounded (0.25 is 16384 of 65535, 0.5 is 32768) and come back over 65535. The
        // colour keys' own alphas (0.25, 0.75) are not kept: they read back as 1.
        [CorvaTest]
        public static void ColorKeysReadBackConvertedWithAlphaOne()
        {
            Gradient gradient = new Gradient();
            gradient.colorKeys = new GradientColorKey[] {
                new GradientColorKey(new Color(0.2f, 0.5f, 0f, 0.25f), 0f),
                new GradientColorKey(new Color(1f, 0f, 0.2f, 0.75f), 0.25f),
            };
            string expected = "(" + Text(51f / 255f) + ", " + Text(128f / 255f) + ", 0, 1)@0 (1, 0, " + Text(51f / 255f) +
                              ", 1)@" + Text(16384f / 65535f);
            Assert.Equal(expected, Text(gradient.colorKeys), "colour keys");
            Assert.Equal("1@0 1@1", Text(gradient.alphaKeys), "alpha keys untouched");

            gradient.alphaKeys = new GradientAlphaKey[] { new GradientAlphaKey(0.2f, 0.5f), new GradientAlphaKey(1f, 1f) };
            Assert.Equal(Text(51f / 255f) + "@" + Text(32768f / 65535f) + " 1@1", Text(gradient.alphaKeys), "alpha keys");
            Assert.Equal(expected, Text(gradient.colorKeys), "colour keys still with alpha 1");
        }

        // Red to blue, transparent to opaque: the ends are the keys, and times outside [0, 1] are
        // the ends.
        [CorvaTest]
        public static void EvaluateClampsTheTimeToTheEnds()
        {
            Gradient gradient = new Gradient();
            gradient.SetKeys(new GradientColorKey[] { new GradientColorKey(Color.red, 0f), new GradientColorKey(Color.blue, 1f) },
                             new GradientAlphaKey[] { new GradientAlphaKey(0f, 0f), new GradientAlphaKey(1f, 1f) });
            Assert.Equal("(1, 0, 0, 0)", Text(gradient.Evaluate(0f)), "at 0");
            Assert.Equal("(0, 0, 1, 1)", Text(gradient.Evaluate(1f)), "at 1");
            float[] below = { -1f, -0.001f, float.NegativeInfinity };
            float[] above = { 2f, 1.001f, float.PositiveInfinity };
            foreach (float t in below)
                Assert.Equal(Text(gradient.Evaluate(0f)), Text(gradient.Evaluate(t)), "at " + Text(t));
            foreach (float t in above)
                Assert.Equal(Text(gradient.Evaluate(1f)), Text(gradient.Evaluate(t)), "at " + Text(t));
        }

        static GradientColorKey[] ColorKeys(int count)
        {
            GradientColorKey[] keys = new GradientColorKey[count];
            for (int i = 0; i < count; ++i)
                keys[i] = new GradientColorKey(new Color(0f, 1f, 0f), i / 8f);
            return keys;
        }

        static GradientAlphaKey[] AlphaKeys(int count)
        {
            GradientAlphaKey[] keys = new GradientAlphaKey[count];
            for (int i = 0; i < count; ++i)
                keys[i] = new GradientAlphaKey(0.2f, i / 8f);
            return keys;
        }

        // Each refused array logs one error and leaves both kinds of key as they were; SetKeys
        // checks both arrays before it changes either.
        [CorvaTest]
        public static void RefusedKeyArraysAreLoggedAndChangeNothing()
        {
            Action<Gradient>[] refusals = {
                g => g.SetKeys(ColorKeys(9), AlphaKeys(2)),
                g => g.colorKeys = ColorKeys(9),
                g => g.SetKeys(ColorKeys(2), AlphaKeys(9)),
                g => g.alphaKeys = AlphaKeys(9),
                g => g.SetKeys(null, AlphaKeys(2)),
                g => g.colorKeys = null,
                g => g.SetKeys(ColorKeys(2), null),
                g => g.alphaKeys = null,
                g => g.colorKeys = ColorKeys(100),
                g => g.SetKeys(ColorKeys(2), AlphaKeys(100)),
            };
            string[] messages = {
                "Max number of color keys is 8 (given 9)", "Max number of color keys is 8 (given 9)",
                "Max number of alpha keys is 8 (given 9)", "Max number of alpha keys is 8 (given 9)",
                "SetKeys: Invalid input ColorKey array", "SetKeys: Invalid input ColorKey array",
                "SetKeys: Invalid input AlphaKey array", "SetKeys: Invalid input AlphaKey array",
                "Max number of color keys is 8 (given 100)", "Max number of alpha keys is 8 (given 100)",
            };
            for (int i = 0; i < refusals.Length; ++i)
            {
                Gradient gradient = new Gradient();
                gradient.SetKeys(new GradientColorKey[] { new GradientColorKey(Color.red, 0.5f) },
                                 new GradientAlphaKey[] { new GradientAlphaKey(0.5f, 0.5f) });
                string before = Keys(gradient);
                Native.ClearCapturedLog();
                refusals[i](gradient);
                Assert.Equal(before, Keys(gradient), "case " + i + ": keys unchanged");
                Assert.Equal(1, Native.CapturedLogCount(), "case " + i + ": one entry");
                Assert.Equal(messages[i], Native.CapturedLogMessage(0), "case " + i);
                Assert.True((Native.CapturedLogMode(0) & 1) != 0, "case " + i + ": logged as an error");
            }
        }

        // Eight of each is the most a gradient keeps, and is taken whole.
        [CorvaTest]
        public static void EightKeysOfEachKindAreKept()
        {
            Gradient gradient = new Gradient();
            Native.ClearCapturedLog();
            gradient.SetKeys(ColorKeys(8), AlphaKeys(8));
            Assert.Equal(0, Native.CapturedLogCount(), "nothing logged");
            Assert.Equal(8, gradient.colorKeys.Length, "colour keys");
            Assert.Equal(8, gradient.alphaKeys.Length, "alpha keys");
            Assert.Equal(Text(57343f / 65535f), Text(gradient.colorKeys[7].time), "last time: 7/8 of 65535 is 57343.125");
        }

        // A gradient made without its constructor has no native value: every call that reads it
        // raises, a refused array is logged before the gradient is read.
        [CorvaTest]
        public static void GradientWithoutNativeValueRaisesGetRef()
        {
            Gradient gradient = (Gradient)FormatterServices.GetUninitializedObject(typeof(Gradient));
            Action[] calls = {
                () => gradient.Evaluate(0.5f),
                () => { GradientColorKey[] keys = gradient.colorKeys; },
                () => { GradientAlphaKey[] keys = gradient.alphaKeys; },
                () => gradient.colorKeys = ColorKeys(2),
                () => gradient.alphaKeys = AlphaKeys(2),
                () => gradient.SetKeys(ColorKeys(2), AlphaKeys(2)),
            };
            for (int i = 0; i < calls.Length; ++i)
                Assert.Equal("GetRef", Assert.Throws<NullReferenceException>(calls[i], "call " + i).Message, "call " + i);
            Native.ClearCapturedLog();
            gradient.colorKeys = ColorKeys(9);
            Assert.Equal(1, Native.CapturedLogCount(), "a refused array is only logged");

            int live = Native.LiveGradientCount();
            Cleanup(gradient);
            Assert.Equal(live, Native.LiveGradientCount(), "Cleanup without a native gradient frees nothing");
        }

        static readonly MethodInfo s_Cleanup = typeof(Gradient).GetMethod("Cleanup", BindingFlags.NonPublic | BindingFlags.Instance);

        // The release the finaliser makes, made by hand.
        static void Cleanup(Gradient gradient) { s_Cleanup.Invoke(gradient, null); }

        static string Bytes(int r, int g, int b, int a)
        {
            return Text(new Color(r / 255f, g / 255f, b / 255f, a / 255f));
        }

        static string Text(float[] times)
        {
            List<string> texts = new List<string>();
            foreach (float t in times)
                texts.Add(Text(t));
            return string.Join(", ", texts.ToArray());
        }

        // Worked from the integer rules: the time becomes t * 65535 rounded (0.25 is 16384, 0.5 is
        // 32768, 0.625 is 40959; NaN is 0), is held to the first and last key, and the segment's
        // weight is ((x - t0) << 16) / (t1 - t0) >> 8 out of 256; each byte is c0 + floor((c1 - c0) *
        // weight / 256), alpha over the alpha keys alike.
        [CorvaTest]
        public static void EvaluateBlendsTheBytesOfTheSegment()
        {
            // (255, 0, 51) at 0 to (0, 255, 204) at 1, alpha 0 to 255. Weights: 64 at 0.25
            // (16384 * 65536 / 65535 = 16384), 128 at 0.5 (32768.5 cut to 32768).
            Gradient two = new Gradient();
            two.SetKeys(new GradientColorKey[] { new GradientColorKey(new Color(1f, 0f, 0.2f), 0f),
                                                 new GradientColorKey(new Color(0f, 1f, 0.8f), 1f) },
                        new GradientAlphaKey[] { new GradientAlphaKey(0f, 0f), new GradientAlphaKey(1f, 1f) });
            float[] times = { -3f, 0f, 0.25f, 0.5f, 1f, 7f, float.NaN };
            string[] twoExpected = {
                Bytes(255, 0, 51, 0), Bytes(255, 0, 51, 0),
                Bytes(191, 63, 89, 63),    // 255 - 64, floor(63.75), 51 + floor(38.25), floor(63.75)
                Bytes(127, 127, 127, 127), // 255 - 128 (floor(-127.5)), floor(127.5), 51 + floor(76.5)
                Bytes(0, 255, 204, 255), Bytes(0, 255, 204, 255), Bytes(255, 0, 51, 0),
            };
            for (int i = 0; i < times.Length; ++i)
                Assert.Equal(twoExpected[i], Text(two.Evaluate(times[i])), "two keys at " + Text(times[i]));

            // Five keys of each kind at 0, 0.25, 0.5, 0.75 (49151) and 1. At 0.625 the segment is
            // 32768 to 49151: 8191 << 16 / 16383 = 32765, weight 127: red 100 + floor(-49.6) = 50,
            // blue floor(24.8) = 24, alpha floor(75.9) = 75.
            Gradient five = new Gradient();
            five.SetKeys(new GradientColorKey[] {
                             new GradientColorKey(new Color(0f, 0f, 0f), 0f),
                             new GradientColorKey(new Color(100f / 255f, 0f, 0f), 0.25f),
                             new GradientColorKey(new Color(100f / 255f, 200f / 255f, 0f), 0.5f),
                             new GradientColorKey(new Color(0f, 200f / 255f, 50f / 255f), 0.75f),
                             new GradientColorKey(new Color(1f, 1f, 1f), 1f) },
                         new GradientAlphaKey[] {
                             new GradientAlphaKey(0.2f, 0f), new GradientAlphaKey(1f, 0.25f), new GradientAlphaKey(0f, 0.5f),
                             new GradientAlphaKey(0.6f, 0.75f), new GradientAlphaKey(1f, 1f) });
            float[] fiveTimes = { -3f, 0f, 0.25f, 0.5f, 0.625f, 1f, 7f, float.NaN };
            string[] fiveExpected = {
                Bytes(0, 0, 0, 51), Bytes(0, 0, 0, 51), Bytes(100, 0, 0, 255), Bytes(100, 200, 0, 0),
                Bytes(50, 200, 24, 75), Bytes(255, 255, 255, 255), Bytes(255, 255, 255, 255), Bytes(0, 0, 0, 51),
            };
            for (int i = 0; i < fiveTimes.Length; ++i)
                Assert.Equal(fiveExpected[i], Text(five.Evaluate(fiveTimes[i])), "five keys at " + Text(fiveTimes[i]));
        }

        // No keys leave the first key's colour (alpha) constant from 0 to 1; channels and times
        // outside [0, 1], NaN among them, are held to it as they are stored (NaN as 0).
        [CorvaTest]
        public static void EmptyAndOutOfRangeKeysAreStoredClamped()
        {
            Gradient gradient = new Gradient();
            gradient.SetKeys(new GradientColorKey[] { new GradientColorKey(new Color(0.2f, 0.4f, 0.6f), 0.3f) },
                             new GradientAlphaKey[] { new GradientAlphaKey(0.4f, 0.3f) });
            Native.ClearCapturedLog();
            gradient.SetKeys(new GradientColorKey[0], new GradientAlphaKey[0]);
            Assert.Equal(0, Native.CapturedLogCount(), "no keys is not refused");
            Assert.Equal("(0.2, 0.4, 0.6, 1)@0 (0.2, 0.4, 0.6, 1)@1 | 0.4@0 0.4@1", Keys(gradient), "the first keys, constant");

            gradient.SetKeys(new GradientColorKey[] { new GradientColorKey(new Color(float.NaN, -1f, 2f), float.NaN),
                                                      new GradientColorKey(new Color(0.5f, float.PositiveInfinity, float.NegativeInfinity), 5f),
                                                      new GradientColorKey(Color.red, -1f) },
                             new GradientAlphaKey[] { new GradientAlphaKey(float.NaN, 2f), new GradientAlphaKey(-3f, float.NaN) });
            // Sorted by stored time, equal times in the given order: NaN and -1 both store 0.
            Assert.Equal("(0, 0, 1, 1)@0 (1, 0, 0, 1)@0 (" + Text(128f / 255f) + ", 1, 0, 1)@1 | 0@0 0@1", Keys(gradient));
            foreach (float t in new[] { 0f, 0.5f, 1f, float.NaN })
            {
                Color c = gradient.Evaluate(t);
                foreach (float channel in new[] { c.r, c.g, c.b, c.a })
                    Assert.True(channel >= 0f && channel <= 1f, "a stored channel in [0, 1] at " + Text(t) + ": " + Text(c));
            }
        }

        // Cleanup frees the native gradient and forgets it: a second call (the finaliser's, after an
        // explicit one) frees nothing, and the readers then raise "GetRef".
        [CorvaTest]
        public static void CleanupTwiceFreesOnce()
        {
            Gradient gradient = new Gradient();
            int live = Native.LiveGradientCount();
            Cleanup(gradient);
            Assert.Equal(live - 1, Native.LiveGradientCount(), "freed at once on the main thread");
            Cleanup(gradient);
            Assert.Equal(live - 1, Native.LiveGradientCount(), "the second call frees nothing");
            Assert.Equal("GetRef", Assert.Throws<NullReferenceException>(() => gradient.Evaluate(0f), "after Cleanup").Message);
        }

        const int kDropped = 10000;
        const int kFrames = 10;

        [MethodImpl(MethodImplOptions.NoInlining)]
        static void DropGradients(int count)
        {
            for (int i = 0; i < count; ++i)
                new Gradient().Evaluate(0.5f);
        }

        // Gradients dropped while frames run, the collector forced every frame: the finaliser thread's
        // releases wait for the main thread (nothing is freed while the collection runs), and by the
        // end every native gradient has been freed exactly once.
        [CorvaTest]
        public static IEnumerator DroppedGradientsAreFreedOnceOnTheMainThread()
        {
            GC.Collect();
            GC.WaitForPendingFinalizers();
            yield return null;
            int baseline = Native.LiveGradientCount();
            int freedWhileCollecting = 0;
            for (int frame = 0; frame < kFrames; ++frame)
            {
                DropGradients(kDropped / kFrames);
                int before = Native.LiveGradientCount();
                GC.Collect();
                GC.WaitForPendingFinalizers();
                if (Native.LiveGradientCount() != before)
                    ++freedWhileCollecting;
                yield return null;
            }
            for (int frame = 0; frame < kFrames; ++frame)
            {
                GC.Collect();
                GC.WaitForPendingFinalizers();
                yield return null;
            }
            Assert.Equal(0, freedWhileCollecting, "frames whose collection freed gradients off the main thread");
            Assert.Equal(baseline, Native.LiveGradientCount(), "every dropped gradient freed once");
        }
    }
}
