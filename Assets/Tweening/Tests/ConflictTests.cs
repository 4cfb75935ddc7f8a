// A new tween's first pass against the running tweens of its object.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace TweenTests
{
    public static class ConflictTests
    {
        static TweenArgTable Travel(float x, params object[] more)
        {
            List<object> pairs = new List<object> { "place", new Vector3(x, 0f, 0f), "seconds", 5f, "onbegin", "Began", "onbeginpayload", "p" };
            pairs.AddRange(more);
            return Tweener.BuildArgTable(pairs.ToArray());
        }

        static string Handles(GameObject target)
        {
            List<string> kinds = new List<string>();
            foreach (Component each in target.GetComponents(typeof(Tweener)))
                kinds.Add(((Tweener)each).kindWord + "/" + ((Tweener)each).variantWord + " " + ((Tweener)each).argTable["place"]);
            return string.Join(", ", kinds.ToArray());
        }

        static string Registry()
        {
            List<string> kinds = new List<string>();
            foreach (TweenArgTable table in Tweener.tweenTables)
                kinds.Add(table["kind"] + "/" + table["variant"] + " " + table["place"]);
            return string.Join(", ", kinds.ToArray());
        }

        [CorvaTest]
        public static IEnumerator ReplacedDuplicatedAndSideBySideTweens()
        {
            TweenSupport.Fresh();
            yield return 2;
            // name, what runs first, what comes second, the surviving components, the registry (newest first)
            object[][] cases =
            {
                new object[] { "duplicate", Travel(1f), Travel(1f), "travel/goal (1.0, 0.0, 0.0)", "travel/goal (1.0, 0.0, 0.0)", 2 },
                new object[] { "another value", Travel(1f), Travel(2f), "travel/goal (2.0, 0.0, 0.0)", "travel/goal (2.0, 0.0, 0.0)", 2 },
                new object[] { "another key", Travel(1f), Travel(1f, "unscaled", false), "travel/goal (1.0, 0.0, 0.0)",
                               "travel/goal (1.0, 0.0, 0.0)", 2 },
                new object[] { "another variant", Travel(1f), Tweener.BuildArgTable("extent", Vector3.up, "seconds", 5f),
                               "travel/goal (1.0, 0.0, 0.0), travel/plus ", "travel/plus , travel/goal (1.0, 0.0, 0.0)", 1 },
            };
            foreach (object[] row in cases)
            {
                TweenSupport.Fresh();
                GameObject target = TweenSupport.Make((string)row[0]);
                target.AddComponent<CallbackLog>();
                CallbackLog.Clear();
                Tweener.TravelTo(target, (TweenArgTable)row[1]);
                yield return 2;
                Tweener first = TweenSupport.Only(target);
                TweenArgTable second = (TweenArgTable)row[2];
                if (second.ContainsKey("extent"))
                    Tweener.TravelPlus(target, second);
                else
                    Tweener.TravelTo(target, second);
                yield return 2;
                Assert.Equal((string)row[3], Handles(target), row[0] + ": the components");
                Assert.Equal((string)row[4], Registry(), row[0] + ": the registry");
                Assert.Equal((int)row[5], CallbackLog.lines.FindAll(l => l.StartsWith("begin")).Count, row[0] + ": begin messages");
                bool firstKept = first != null && ((string)row[0] == "duplicate" || (string)row[0] == "another variant");
                Assert.Equal(firstKept, first != null, row[0] + ": the first tween " + (firstKept ? "stays" : "goes"));
            }
            TweenSupport.Fresh();
        }

        [CorvaTest]
        public static IEnumerator AValueTweenFirstInComponentOrderEndsTheScan()
        {
            TweenSupport.Fresh();
            yield return 2;
            GameObject target = TweenSupport.Make("feed first");
            Tweener.Launch(target, Tweener.BuildArgTable("kind", "feed", "variant", "number", "seconds", 5f, "origin", 0f, "goal", 1f));
            Tweener.TravelTo(target, Travel(1f));
            yield return 2;
            Tweener.TravelTo(target, Travel(2f));
            yield return 2;
            Assert.Equal("/ , travel/goal (1.0, 0.0, 0.0), travel/goal (2.0, 0.0, 0.0)", Handles(target).Replace("feed/number", "/"),
                         "nothing replaced behind the value tween");
            Assert.Equal(3, Tweener.tweenTables.Count, "three tables");
            TweenSupport.Fresh();
        }
    }
}
