// The text generator's per-frame path and the text editor's key handling, each against the plain
// operation it adds to, in one run: a cached Populate of an unchanged 200-character text with
// unchanged settings against String.Equals of the same text (two equal strings, not one), and
// HandleKey of a bound key against a Dictionary lookup of the same event. Goals (guesses to
// confirm): the cached Populate within 3x and allocating nothing; HandleKey within 2x. The
// editor measures with a monospace double of its style's queries, so the figure is the key
// handling's own, not text measuring's.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.Benchmarks
{
    public static class TextBenchmark
    {
        const int kCount = 200000;

        internal static int s_Sink;

        static double Time(Action loop)
        {
            double best = double.MaxValue;
            for (int r = 0; r < Figures.kRounds; ++r)
                best = Math.Min(best, Figures.NanosecondsPer(Figures.Seconds(loop), kCount));
            return best;
        }

        static void Pair(string what, double goal, bool checkAllocation, Action measured, Action baseline)
        {
            measured();
            baseline();
            long before = GC.GetTotalMemory(false);
            measured();
            long allocated = GC.GetTotalMemory(false) - before;
            double measuredNs = Time(measured);
            double baselineNs = Time(baseline);
            Figures.Report("  " + what + " " + Figures.Format(measuredNs) + " ns, baseline " + Figures.Format(baselineNs) + " ns: " +
                           Figures.Format(measuredNs / baselineNs) + "x, " + allocated + " bytes allocated");
            Figures.Goal(measuredNs <= goal * baselineNs, what + " within " + goal + "x its baseline");
            if (checkAllocation)
                Figures.Goal(allocated <= 0, what + " allocates nothing");
        }

        static void Set(TextEditor editor, string field, object value)
        {
            typeof(TextEditor).GetField(field, BindingFlags.Instance | BindingFlags.NonPublic).SetValue(editor, value);
        }

        [CorvaTest]
        public static void CachedPopulateAndHandleKeyAgainstTheirBaselines()
        {
            Figures.Report("Text generation and editing, ns per call, best of " + Figures.kRounds + " rounds of " + kCount + ":");
            char[] letters = new char[200];
            for (int i = 0; i < letters.Length; ++i)
                letters[i] = (char)('a' + i % 26);
            string text = new string(letters);
            string same = new string(letters);
            TextGenerationSettings settings = new TextGenerationSettings();
            settings.color = Color.white;
            settings.font = Native.MakeDynamicFont(12f);
            settings.extents = new Vector2(300, 100);
            settings.pivot = new Vector2(0.5f, 0.5f);
            TextGenerator generator = new TextGenerator();
            generator.Populate(text, settings);
            Pair("cached TextGenerator.Populate", 3.0, true, () =>
            {
                int sum = 0;
                for (int i = 0; i < kCount; ++i)
                    sum += generator.Populate(same, settings) ? 1 : 0;
                s_Sink = sum;
            }, () =>
            {
                int sum = 0;
                for (int i = 0; i < kCount; ++i)
                    sum += string.Equals(text, same) ? 1 : 0;
                s_Sink = sum;
            });

            TextEditor editor = new TextEditor();
            Set(editor, "pixelQuery", (Func<Rect, GUIContent, int, Vector2>)((r, c, i) => new Vector2(10f * i, 0f)));
            Set(editor, "indexQuery", (Func<Rect, GUIContent, Vector2, int>)((r, c, p) => (int)(p.x / 10f)));
            Set(editor, "lineHeightQuery", (Func<float>)(() => 20f));
            Set(editor, "sizeQuery", (Func<GUIContent, float, Vector2>)((c, w) => new Vector2(10f * c.text.Length, 20f)));
            editor.style = new GUIStyle();
            editor.position = new Rect(0, 0, 1000, 20);
            editor.controlId = 987654;
            editor.content.text = "some text";
            Event key = Event.KeyboardEvent("home");
            var map = new Dictionary<Event, TextEditOp>();
            map[Event.KeyboardEvent("home")] = TextEditOp.CaretVisualLineStart;
            Pair("TextEditor.HandleKey of a bound key", 2.0, false, () =>
            {
                int sum = 0;
                for (int i = 0; i < kCount; ++i)
                    sum += editor.HandleKey(key) ? 1 : 0;
                s_Sink = sum;
            }, () =>
            {
                int sum = 0;
                TextEditOp op;
                for (int i = 0; i < kCount; ++i)
                    sum += map.TryGetValue(key, out op) ? 1 : 0;
                s_Sink = sum;
            });
            generator.Dispose();
            Figures.FailOnMissedGoals();
        }
    }
}
