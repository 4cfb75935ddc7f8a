// Web request text, URL escaping and touches against their class-library or empty-call floor, in
// one run: WWW.text of a 4 MiB UTF-8 body (read from a Caches file through a file URL, so no
// transfer is timed) against Encoding.UTF8.GetString of the same bytes; WWW.EscapeUrlText of a
// 1 MiB text against Uri.EscapeDataString of it in the chunks that method takes; Input.GetTouch
// with five fingers down against an empty internal call of the same shape. Goals: 1.5x, 3x, 1.5x.
using System;
using System.Collections;
using System.Diagnostics;
using System.IO;
using System.Text;
using CorvaEngine;

namespace CorvaTests.Benchmarks
{
    public static class InputWebBenchmark
    {
        const int kBodyBytes = 4 << 20;
        const int kEscapeChars = 1 << 20;
        // The longest text Uri.EscapeDataString takes at once.
        const int kEscapeChunk = 32000;
        const int kTouchCalls = 1000000;
        const double kTextGoal = 1.5;
        const double kEscapeGoal = 3.0;
        const double kTouchGoal = 1.5;

        static string BodyText()
        {
            // Mostly ASCII with two- and three-byte characters among it, as a page's text is.
            var random = new System.Random(83);
            StringBuilder text = new StringBuilder(kBodyBytes);
            while (text.Length < kBodyBytes / 2)
            {
                int pick = random.Next(20);
                text.Append(pick == 0 ? '\u00e9' : pick == 1 ? '\u20ac' : pick == 2 ? ' ' : (char)('a' + random.Next(26)));
            }
            return text.ToString();
        }

        [CorvaTest]
        public static IEnumerator TextOfA4MiBBodyAgainstTheDecoderAlone()
        {
            byte[] body = Encoding.UTF8.GetBytes(BodyText());
            Array.Resize(ref body, kBodyBytes);
            for (int i = body.Length - 8; i < body.Length; ++i)
                body[i] = (byte)'z';
            string path = Path.Combine(Application.temporaryCachePath, "benchmark body.txt");
            File.WriteAllBytes(path, body);
            WWW request = new WWW("file://" + path.Replace(" ", "%20"));
            for (Stopwatch clock = Stopwatch.StartNew(); !request.isDone;)
            {
                Assert.True(clock.Elapsed.TotalSeconds < 20, "the file is read in time");
                yield return null;
            }
            Assert.Equal(null, request.error, "the body was read");
            string expected = Encoding.UTF8.GetString(body);
            Assert.True(request.text == expected, "WWW.text decodes the same");
            string sink = null;
            double text = double.MaxValue, decode = double.MaxValue;
            for (int round = 0; round < Figures.kRounds; ++round)
            {
                text = Math.Min(text, Figures.Seconds(() => sink = request.text));
                decode = Math.Min(decode, Figures.Seconds(() => sink = Encoding.UTF8.GetString(body, 0, body.Length)));
            }
            Assert.True(sink.Length == expected.Length, "both decoded the whole body");
            double textMs = text * 1e3, decodeMs = decode * 1e3;
            Figures.Report("web text, ms per 4 MiB read, best of " + Figures.kRounds + " rounds:");
            Figures.Report("  WWW.text " + Figures.Format(textMs) + ", Encoding.UTF8.GetString " + Figures.Format(decodeMs) + ": " +
                           Figures.Format(textMs / decodeMs) + "x");
            Figures.Goal(textMs <= kTextGoal * decodeMs, "WWW.text within " + kTextGoal + "x the decoder alone");
            request.Dispose();
            File.Delete(path);
            Figures.FailOnMissedGoals();
        }

        [CorvaTest]
        public static void EscapingA1MiBTextAgainstTheClassLibrary()
        {
            var random = new System.Random(6502);
            StringBuilder built = new StringBuilder(kEscapeChars);
            for (int i = 0; i < kEscapeChars; ++i)
            {
                int pick = random.Next(16);
                built.Append(pick == 0 ? ' ' : pick == 1 ? '/' : pick == 2 ? '\u00e9' : (char)('a' + random.Next(26)));
            }
            string text = built.ToString();
            string escaped = null;
            int escapedLength = 0;
            Action ours = () => escaped = WWW.EscapeUrlText(text);
            Action library = () =>
            {
                escapedLength = 0;
                for (int start = 0; start < text.Length; start += kEscapeChunk)
                    escapedLength += Uri.EscapeDataString(text.Substring(start, Math.Min(kEscapeChunk, text.Length - start))).Length;
            };
            ours();
            library();
            // The two differ only in the blank, "+" against "%20".
            Assert.Equal(escapedLength, escaped.Length + 2 * (text.Length - text.Replace(" ", "").Length), "the same escaping");
            double mine = double.MaxValue, theirs = double.MaxValue;
            for (int round = 0; round < Figures.kRounds; ++round)
            {
                mine = Math.Min(mine, Figures.Seconds(ours));
                theirs = Math.Min(theirs, Figures.Seconds(library));
            }
            double mineMs = mine * 1e3, theirsMs = theirs * 1e3;
            Figures.Report("URL escaping, ms per 1 MiB text, best of " + Figures.kRounds + " rounds:");
            Figures.Report("  WWW.EscapeUrlText " + Figures.Format(mineMs) + ", Uri.EscapeDataString " + Figures.Format(theirsMs) +
                           ": " + Figures.Format(mineMs / theirsMs) + "x");
            Figures.Goal(mineMs <= kEscapeGoal * theirsMs, "EscapeUrlText within " + kEscapeGoal + "x Uri.EscapeDataString");
            Figures.FailOnMissedGoals();
        }

        static float Touches(int count)
        {
            float sum = 0;
            for (int i = 0; i < count; ++i)
                sum += Input.GetTouch(i % 5).position.x;
            return sum;
        }

        static float EmptyTouches(int count)
        {
            float sum = 0;
            for (int i = 0; i < count; ++i)
                sum += Native.EmptyTouchCall(i % 5).position.x;
            return sum;
        }

        [CorvaTest]
        public static void GetTouchWithFiveFingersAgainstAnEmptyCall()
        {
            Native.ClearTouches();
            try
            {
                for (int finger = 0; finger < 5; ++finger)
                    Native.TouchEvent(100 + finger, 0, 10f * finger, 20f, 1);
                Native.EndTouchFrame();
                Assert.Equal(5, Input.touchCount, "five fingers");
                for (int finger = 1; finger < 5; ++finger)
                    Assert.True(Input.GetTouch(finger).position.x > Input.GetTouch(finger - 1).position.x, "finger " + finger + " read");
                double touch = double.MaxValue, empty = double.MaxValue;
                for (int round = 0; round < Figures.kRounds; ++round)
                {
                    touch = Math.Min(touch, Figures.Seconds(() => Touches(kTouchCalls)));
                    empty = Math.Min(empty, Figures.Seconds(() => EmptyTouches(kTouchCalls)));
                }
                double touchNs = Figures.NanosecondsPer(touch, kTouchCalls), emptyNs = Figures.NanosecondsPer(empty, kTouchCalls);
                Figures.Report("touches, ns per call, best of " + Figures.kRounds + " rounds of " + kTouchCalls + ":");
                Figures.Report("  Input.GetTouch " + Figures.Format(touchNs) + ", empty call " + Figures.Format(emptyNs) + ": " +
                               Figures.Format(touchNs / emptyNs) + "x");
                Figures.Goal(touchNs <= kTouchGoal * emptyNs, "GetTouch within " + kTouchGoal + "x the empty call");
            }
            finally
            {
                Native.ClearTouches();
            }
            Figures.FailOnMissedGoals();
        }
    }
}
