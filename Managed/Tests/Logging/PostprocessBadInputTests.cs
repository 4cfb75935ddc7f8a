// Exception texts carry outside data (messages, paths), so cleaning must take any text: 100,000
// seeded texts built from the trace markers and random characters, with project folders "" and
// "/", never raise, and every line the cleaning rules keep comes out, in order. Each line carries
// a tag "\u00a7n\u00a7" that no rule touches, placed where no rule cuts; which lines survive is
// worked out here from the rules alone: blank lines, native-frame lines and wrapper lines go, and
// when stripping, everything from the editor's render line on, engine frames followed by another
// engine frame, and bracket lines.
using System;
using System.Collections.Generic;
using System.Text;
using CorvaEngine;

namespace CorvaTests.LoggingTests
{
    public static class PostprocessBadInputTests
    {
        const int Texts = 100000;
        const string Tag = "\u00a7";

        static readonly string[] EnginePrefixes = {
            "CorvaEngine.", "CorvaEditor.", "System.", "CorvaScript.Lang.", "Mono.Xml.", "CorvaEditorInternal.Debug." };
        static readonly string[] Wrappers = {
            "(wrapper native-to-managed)", "(wrapper delegate-invoke)", "(wrapper delegate-end-invoke)" };
        const string NativeFrame = "in (unmanaged)";
        const string EditorRender = "CorvaEditor.EditorGUIUtility:RenderGameViewCameras";

        // xorshift32: the same texts on every runtime.
        static uint s_State = 2463534242u;
        static int Next(int bound)
        {
            s_State ^= s_State << 13;
            s_State ^= s_State >> 17;
            s_State ^= s_State << 5;
            return (int)(s_State % (uint)bound);
        }

        static readonly string[] Pieces = {
            "[0x", "]", "[0x0001f]", "(at", " (at", " (at ", "  in ", " in ", "\r", "\\", "/", "at ", ":", "(", ")",
            "  in <filename unknown>:0", "  in <0595bfdefb484c0195d49cbf37535bdd>:0", "  in <0595BFDEFB>:0",
            "(wrapper native-to-managed)", "(wrapper delegate-invoke)", "(wrapper delegate-end-invoke)", "(wrapper ",
            "(wrapper managed-to-native)",
            "CorvaEngine.", "System.", "in (unmanaged)", "Rethrow as ", "\t", " ",
        };

        static readonly string Characters =
            "abcXYZ019 \t\r[]()<>:./\\#%{}\"'\u00e9\u20ac\u00a0\u2028\u3000\ufeff\ud800\udc00\udfff\ud83d\ude00\u0000";

        static string Leading()
        {
            int kind = Next(40);
            if (kind < 10)
                return "";
            if (kind < 16)
                return "at ";
            if (kind < 28)
                return EnginePrefixes[Next(EnginePrefixes.Length)];
            if (kind < 32)
                return "[";
            if (kind < 34)
                return NativeFrame;
            if (kind < 39)
                return Wrappers[Next(Wrappers.Length)];
            return Next(10) == 0 ? EditorRender : "";
        }

        static string Body()
        {
            var text = new StringBuilder();
            int count = Next(8);
            for (int i = 0; i < count; ++i)
            {
                if (Next(2) == 0)
                    text.Append(Pieces[Next(Pieces.Length)]);
                else
                    text.Append(Characters[Next(Characters.Length)]);
            }
            return text.ToString();
        }

        static string Blank()
        {
            string[] blanks = { "", " ", "\r", "\t \r" };
            return blanks[Next(blanks.Length)];
        }

        static bool Engine(string line)
        {
            foreach (string prefix in EnginePrefixes)
                if (line.StartsWith(prefix, StringComparison.Ordinal))
                    return true;
            return false;
        }

        // The indices of the lines that survive cleaning, from the rules alone.
        static List<int> Survivors(string[] raw, bool strip)
        {
            var survivors = new List<int>();
            for (int i = 0; i < raw.Length; ++i)
            {
                string line = raw[i].Trim();
                if (line.Length == 0 || line.StartsWith(NativeFrame, StringComparison.Ordinal))
                    continue;
                if (strip && line.StartsWith(EditorRender, StringComparison.Ordinal))
                    break;
                if (strip && i + 1 < raw.Length && Engine(line))
                {
                    if (Engine(raw[i + 1].Trim()))
                        continue;
                    int location = line.IndexOf(" (at", StringComparison.Ordinal);
                    if (location >= 0)
                        line = line.Substring(0, location);
                }
                bool wrapper = false;
                foreach (string marker in Wrappers)
                    wrapper |= line.IndexOf(marker, StringComparison.Ordinal) >= 0;
                if (wrapper)
                    continue;
                if (strip && line.StartsWith("[", StringComparison.Ordinal) && line.EndsWith("]", StringComparison.Ordinal))
                    continue;
                survivors.Add(i);
            }
            return survivors;
        }

        [CorvaTest]
        public static void AnyTextIsCleanedWithoutLosingALineTheRulesKeep()
        {
            int keptLines = 0, droppedLines = 0;
            for (int t = 0; t < Texts; ++t)
            {
                var raw = new List<string>();
                int lines = 1 + Next(10);
                for (int i = 0; i < lines; ++i)
                {
                    if (Next(8) == 0)
                        raw.Add(Blank());
                    else
                        raw.Add(Blank() + Leading() + Tag + i + Tag + Body());
                }
                if (Next(3) == 0)
                    raw.Add("");
                string text = string.Join("\n", raw.ToArray());
                bool strip = Next(4) != 0;
                string folder = Next(2) == 0 ? "" : "/";
                string cleaned = null;
                ProjectFolder.With(folder, () => cleaned = StackTraceUtility.PostprocessStacktrace(text, strip));

                List<int> survivors = Survivors(raw.ToArray(), strip);
                string problem = Compare(cleaned, survivors);
                if (problem != null)
                    Assert.Fail(problem + " in text " + t + " (strip " + strip + ", folder '" + folder + "'): " + Escaped(text) +
                                " gave " + Escaped(cleaned));
                keptLines += survivors.Count;
                droppedLines += raw.Count - survivors.Count;
            }
            // The texts reach both outcomes often.
            Assert.True(keptLines > Texts && droppedLines > Texts, "kept " + keptLines + ", dropped " + droppedLines);
        }

        // Null when the cleaned text holds exactly the surviving lines, in order, each ended by a
        // line break; else what is wrong.
        static string Compare(string cleaned, List<int> survivors)
        {
            if (cleaned.Length != 0 && cleaned[cleaned.Length - 1] != '\n')
                return "the last line has no line break";
            string[] lines = cleaned.Length == 0 ? new string[0] : cleaned.Substring(0, cleaned.Length - 1).Split('\n');
            if (lines.Length != survivors.Count)
                return lines.Length + " lines where " + survivors.Count + " survive";
            for (int k = 0; k < lines.Length; ++k)
                if (!lines[k].Contains(Tag + survivors[k] + Tag))
                    return "line " + k + " is not line " + survivors[k];
            return null;
        }

        static string Escaped(string text)
        {
            var escaped = new StringBuilder("\"");
            foreach (char c in text)
            {
                if (c == '\n') escaped.Append("\\n");
                else if (c == '\r') escaped.Append("\\r");
                else if (c < ' ' || c > '~') escaped.Append("\\u").Append(((int)c).ToString("x4"));
                else escaped.Append(c);
            }
            return escaped.Append('"').ToString();
        }
    }
}
