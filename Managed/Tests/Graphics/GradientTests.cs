// Gradients over a real native gradient: keys stored as bytes and 16-bit times and read back
// converted, colour keys always with alpha 1, the evaluated time clamped, refused key arrays logged
// and changing nothing, and a gradient without its native value raising "GetRef". While the
// gradient calls are pending they run on the host's doubles of them; the marked tests repeat the
// owner's checks on the real side.
using System;
using System.Collections.Generic;
using System.Globalization;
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
        static void ColorKeysReadBackConvertedWithAlphaOne()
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

        [CorvaTest]
        public static void ColorKeysReadBackWithAlphaOne()
        {
            ColorKeysReadBackConvertedWithAlphaOne();
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.Gradient::get_colorKeys")]
        [NeedsInternalCall("CorvaEngine.Gradient::set_colorKeys")]
        [NeedsInternalCall("CorvaEngine.Gradient::get_alphaKeys")]
        [NeedsInternalCall("CorvaEngine.Gradient::set_alphaKeys")]
        public static void ColorKeysReadBackWithAlphaOneOnTheNativeSide()
        {
            ColorKeysReadBackConvertedWithAlphaOne();
        }

        // Red to blue, transparent to opaque: the ends are the keys, and times outside [0, 1] are
        // the ends.
        static void EvaluateClampsTheTime()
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

        [CorvaTest]
        public static void EvaluateClampsTheTimeToTheEnds()
        {
            EvaluateClampsTheTime();
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.Gradient::Evaluate")]
        [NeedsInternalCall("CorvaEngine.Gradient::SetKeys")]
        public static void EvaluateClampsTheTimeToTheEndsOnTheNativeSide()
        {
            EvaluateClampsTheTime();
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
        static void RefusedKeyArraysChangeNothing()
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
            };
            string[] messages = {
                "Max number of color keys is 8 (given 9)", "Max number of color keys is 8 (given 9)",
                "Max number of alpha keys is 8 (given 9)", "Max number of alpha keys is 8 (given 9)",
                "SetKeys: Invalid input ColorKey array", "SetKeys: Invalid input ColorKey array",
                "SetKeys: Invalid input AlphaKey array", "SetKeys: Invalid input AlphaKey array",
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

        [CorvaTest]
        public static void RefusedKeyArraysAreLoggedAndChangeNothing()
        {
            RefusedKeyArraysChangeNothing();
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.Gradient::SetKeys")]
        [NeedsInternalCall("CorvaEngine.Gradient::set_colorKeys")]
        [NeedsInternalCall("CorvaEngine.Gradient::set_alphaKeys")]
        public static void RefusedKeyArraysAreLoggedAndChangeNothingOnTheNativeSide()
        {
            RefusedKeyArraysChangeNothing();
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
        }
    }
}
