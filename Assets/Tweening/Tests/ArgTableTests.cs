// Building and normalising argument tables, as one table of cases.
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

namespace TweenTests
{
    public static class ArgTableTests
    {
        [CorvaTest]
        public static void BuildingPairsKeysAndRefusesOddListsAndRepeatedKeys()
        {
            TweenArgTable empty = Tweener.BuildArgTable();
            Assert.True(empty != null && empty.Count == 0, "no values: an empty table");

            object[][] refused = { new object[] { "seconds" }, new object[] { "seconds", 1f, "wait" },
                                   new object[] { "seconds", 1f, "wait", 2f, "seconds", 3f } };
            string[] named = { "pairs", "pairs", "\"seconds\" is given twice" };
            for (int i = 0; i < refused.Length; ++i)
            {
                LogWatch log = new LogWatch();
                Assert.True(Tweener.BuildArgTable(refused[i]) == null, "case " + i + ": no table");
                Assert.True(TweenSupport.Logged(log, named[i]), "case " + i + ": the error says " + named[i] + ": " +
                            string.Join(" / ", log.Lines.ToArray()));
            }

            TweenArgTable table = Tweener.BuildArgTable("place", Vector3.one, "Seconds", 2, "curve", CurveKind.Linear);
            Assert.Equal(3, table.Count, "three pairs");
            Assert.True(table["place"] is Vector3 && table["Seconds"] is int && table["curve"] is CurveKind, "values as given");
            Assert.Throws<System.ArgumentException>(() => table.Add("place", Vector3.zero), "the table's add refuses a key it has");
        }

        [CorvaTest]
        public static void NormalisingLowersKeysAndMakesFloatsOfIntegersAndDoubles()
        {
            TweenArgTable caller = Tweener.BuildArgTable("Seconds", 2, "WAIT", 0.25, "curve", CurveKind.BackOut,
                                                         "OnDone", "Done", "onDoneSubject", "x", "count", (long)3, "loop", true);
            TweenArgTable normal = Tweener.NormalizeArgs(caller);
            Assert.True(normal != caller, "a new table");
            object[][] cases =
            {
                new object[] { "seconds", 2f }, new object[] { "wait", 0.25f }, new object[] { "curve", CurveKind.BackOut },
                new object[] { "ondone", "Done" }, new object[] { "ondonesubject", "x" }, new object[] { "count", (long)3 },
                new object[] { "loop", true },
            };
            Assert.Equal(cases.Length, normal.Count, "every key once");
            foreach (object[] row in cases)
            {
                object value = normal[row[0]];
                Assert.True(value != null && value.GetType() == row[1].GetType() && value.Equals(row[1]),
                            row[0] + ": expected " + row[1].GetType().Name + " " + row[1] + ", got " +
                            (value == null ? "nothing" : value.GetType().Name + " " + value));
            }
            Assert.True(caller["Seconds"] is float && (float)caller["Seconds"] == 2f, "the caller's table holds the float under its own key");
            Assert.True(caller["WAIT"] is float && (float)caller["WAIT"] == 0.25f, "and the double as a float");
            Assert.True(caller.ContainsKey("OnDone") && !caller.ContainsKey("ondone"), "the caller keeps its keys");

            LogWatch log = new LogWatch();
            TweenArgTable twice = new TweenArgTable();
            twice.Add("Wait", 1f);
            twice.Add("WAIT", 2f);
            TweenArgTable kept = Tweener.NormalizeArgs(twice);
            Assert.Equal(1, kept.Count, "one of the two");
            Assert.True(kept["wait"] is float, "under the lowered key");
            Assert.True(TweenSupport.Logged(log, "\"Wait\"") && TweenSupport.Logged(log, "\"WAIT\""),
                        "the warning names both: " + string.Join(" / ", log.Lines.ToArray()));
        }
    }
}
