// The hosting page's call texts as the engine logs them ("External Call: %s"): arguments become
// literals of the page's script language, however the strings look and however lists nest.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.ApplicationTests
{
    public static class ExternalCallTests
    {
        const string kPrefix = "External Call: ";

        // The one text the call logged.
        static string Logged(Action call)
        {
            CapturedLog.Clear();
            call();
            List<string> calls = new List<string>();
            foreach (string entry in CapturedLog.Entries())
                if (entry.StartsWith(kPrefix))
                    calls.Add(entry.Substring(kPrefix.Length));
            Assert.Equal(1, calls.Count, "external calls logged");
            return calls[0];
        }

        [CorvaTest]
        public static void InvocationTexts()
        {
            var rows = new[] {
                new { name = "no arguments", call = (Action)(() => Application.ExternalCall("f")), text = "f();" },
                new { name = "numbers", call = (Action)(() => Application.ExternalCall("g", 1, -2, (short)3, (ushort)4, (byte)5, 6u)), text = "g(1,-2,3,4,5,6);" },
                new { name = "floating", call = (Action)(() => Application.ExternalCall("h", 1.5f, -0.25, 1e-7f)), text = "h(1.5,-0.25,1E-07);" },
                new { name = "null and bool", call = (Action)(() => Application.ExternalCall("i", null, true)), text = "i(null,\"True\");" },
                new { name = "characters", call = (Action)(() => Application.ExternalCall("j", 'a', '"', '\\')), text = "j(\"a\",\"\\\"\",\"\\\\\");" },
                new { name = "lists", call = (Action)(() => Application.ExternalCall("k", (object)new object[] { 1, new int[] { 2, 3 }, new List<string> { "x" } })), text = "k([1,[2,3],[\"x\"]]);" },
                new { name = "anything else", call = (Action)(() => Application.ExternalCall("l", 5L, new Vector2(1, 2))), text = "l(\"5\",\"(1.0, 2.0)\");" },
                new { name = "eval adds one ;", call = (Action)(() => Application.ExternalEval("a()")), text = "a();" },
                new { name = "eval keeps a ;", call = (Action)(() => Application.ExternalEval("a();")), text = "a();" },
                new { name = "eval of nothing", call = (Action)(() => Application.ExternalEval("")), text = "" },
            };
            foreach (var row in rows)
                Assert.Equal(row.text, Logged(row.call), row.name);
        }

        // Quotes, backslashes and line breaks are escaped; NUL and the two separators a literal cannot
        // hold are dropped.
        [CorvaTest]
        public static void StringsBecomeValidLiterals()
        {
            string text = "say \"hi\"\\ now\nand\r\nthen\0end\u2028\u2029!";
            Assert.Equal("f(\"say \\\"hi\\\"\\\\ now\\nand\\r\\nthen" + "end!\");",
                         Logged(() => Application.ExternalCall("f", text)));
        }

        // A list that holds itself is cut at the 32nd level with the null literal and one warning.
        [CorvaTest]
        public static void ASelfContainingListIsCutWithOneWarning()
        {
            ArrayList list = new ArrayList();
            list.Add(1);
            list.Add(list);
            string logged = Logged(() => Application.ExternalCall("f", list, list));
            string one = "";
            for (int depth = 0; depth < 32; ++depth)
                one += "[1,";
            one += "null";
            for (int depth = 0; depth < 32; ++depth)
                one += "]";
            Assert.Equal("f(" + one + "," + one + ");", logged);
            Assert.Equal(1, CapturedLog.CountContaining("nests lists more than 32 deep"), "warnings");
        }

        [CorvaTest]
        public static void ANullArgumentArrayRaises()
        {
            CapturedLog.Clear();
            Assert.Throws<NullReferenceException>(() => Application.ExternalCall("f", (object[])null));
            Assert.Equal(0, CapturedLog.CountContaining(kPrefix), "nothing is called");
        }
    }
}
