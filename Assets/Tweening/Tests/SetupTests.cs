// The transform set-ups: what each leaves in the working slots (start in slot 0, end or
// amplitude in slot 1) and the duration, read once the tween has begun its pass.
using System;
using System.Collections;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

namespace TweenTests
{
    public static class SetupTests
    {
        // A case: its name, what it launches (on a fresh object), and the slots and duration it must leave.
        sealed class Case
        {
            public string name;
            public Action<GameObject> launch;
            public Vector3 start, end;
            public float duration = 10f;
            public Case(string name, Action<GameObject> launch, Vector3 start, Vector3 end)
            {
                this.name = name; this.launch = launch; this.start = start; this.end = end;
            }
        }

        static TweenArgTable T(params object[] pairs)
        {
            return Tweener.BuildArgTable(pairs);
        }

        [CorvaTest]
        public static IEnumerator TheSetUpsEdgeCases()
        {
            TweenSupport.Fresh();
            yield return 2;
            GameObject marker = TweenSupport.Make("marker", new Vector3(5f, 5f, 5f));
            GameObject parent = TweenSupport.Make("parent", new Vector3(10f, 0f, 0f));
            Case[] cases =
            {
                new Case("turn/goal 350 to 10 goes through 360", o => { o.transform.eulerAngles = new Vector3(0f, 350f, 0f);
                         Tweener.TurnTo(o, T("angles", new Vector3(0f, 10f, 0f), "seconds", 10f)); },
                         new Vector3(0f, 350f, 0f), new Vector3(0f, 370f, 0f)),
                new Case("turn/goal 10 to 350 goes through 0", o => { o.transform.eulerAngles = new Vector3(0f, 10f, 0f);
                         Tweener.TurnTo(o, T("angles", new Vector3(0f, 350f, 0f), "seconds", 10f)); },
                         new Vector3(0f, 10f, 0f), new Vector3(0f, -10f, 0f)),
                new Case("size/times multiplies", o => { o.transform.localScale = new Vector3(1f, 4f, 2f);
                         Tweener.SizeTimes(o, new Vector3(2f, 1f, 0.5f), 10f); }, new Vector3(1f, 4f, 2f), new Vector3(2f, 4f, 1f)),
                new Case("size/plus adds", o => { o.transform.localScale = new Vector3(1f, 4f, 2f);
                         Tweener.SizePlus(o, new Vector3(2f, 1f, 0.5f), 10f); }, new Vector3(1f, 4f, 2f), new Vector3(3f, 5f, 2.5f)),
                new Case("turn/times in whole turns", o => { o.transform.eulerAngles = new Vector3(0f, 10f, 0f);
                         Tweener.TurnTimes(o, T("yaxis", 0.5f, "seconds", 10f)); }, new Vector3(0f, 10f, 0f), new Vector3(0f, 190f, 0f)),
                new Case("turn/plus in degrees", o => { o.transform.eulerAngles = new Vector3(0f, 10f, 0f);
                         Tweener.TurnPlus(o, T("yaxis", 30f, "seconds", 10f)); }, new Vector3(0f, 10f, 0f), new Vector3(0f, 40f, 0f)),
                new Case("an axis key beside a vector is ignored", o => Tweener.TravelTo(o, T("place", new Vector3(1f, 2f, 3f), "xaxis", 9f, "seconds", 10f)),
                         Vector3.zero, new Vector3(1f, 2f, 3f)),
                new Case("axis keys alone", o => Tweener.TravelTo(o, T("yaxis", 4f, "seconds", 10f)), Vector3.zero, new Vector3(0f, 4f, 0f)),
                new Case("a Transform under place with localcoords: local start, world end",
                         o => { o.transform.parent = parent.transform; o.transform.localPosition = new Vector3(1f, 0f, 0f);
                                Tweener.Launch(o, T("kind", "travel", "variant", "goal", "place", marker.transform, "localcoords", true, "seconds", 10f)); },
                         new Vector3(1f, 0f, 0f), new Vector3(5f, 5f, 5f)),
                new Case("rule T with a text value: no move, axis keys ignored",
                         o => Tweener.TravelTo(o, T("place", "there", "yaxis", 3f, "seconds", 10f)), Vector3.zero, Vector3.zero),
                new Case("travel/plus with only yaxis", o => Tweener.TravelPlus(o, T("yaxis", 2f, "seconds", 10f)),
                         new Vector3(1f, 1f, 1f), new Vector3(1f, 3f, 1f)),
                new Case("travel/times adds alike", o => Tweener.TravelTimes(o, T("yaxis", 2f, "seconds", 10f)),
                         new Vector3(1f, 1f, 1f), new Vector3(1f, 3f, 1f)),
                new Case("rule P: distance over pace", o => Tweener.TravelTo(o, T("place", new Vector3(3f, 4f, 0f), "pace", 2f, "seconds", 10f)),
                         Vector3.zero, new Vector3(3f, 4f, 0f)) { duration = 2.5f },
                new Case("rule P for sizes", o => Tweener.SizeTo(o, T("size", new Vector3(1f, 1f, 4f), "pace", 0.5f)),
                         Vector3.one, new Vector3(1f, 1f, 4f)) { duration = 6f },
                new Case("jitter amplitude from one axis key", o => Tweener.JitterPlace(o, T("xaxis", 1f, "seconds", 10f)),
                         new Vector3(1f, 1f, 1f), new Vector3(1f, 0f, 0f)),
                new Case("kick amplitude from extent", o => Tweener.KickAngles(o, T("extent", new Vector3(0f, 5f, 0f), "seconds", 10f)),
                         Vector3.zero, new Vector3(0f, 5f, 0f)),
            };
            foreach (Case c in cases)
            {
                GameObject target = TweenSupport.Make(c.name, c.name.StartsWith("travel/") || c.name.StartsWith("jitter") ? Vector3.one : Vector3.zero);
                c.launch(target);
                yield return null;
                Tweener tween = TweenSupport.Only(target);
                Assert.True(tween.vectorSlots != null, c.name + ": set up");
                TweenSupport.Near(c.start, tween.vectorSlots[0], 1e-3f, c.name + ": slot 0");
                TweenSupport.Near(c.end, tween.vectorSlots[1], 1e-3f, c.name + ": slot 1");
                Assert.Near(c.duration, tween.duration, 1e-5, c.name + ": duration");
                CorvaEngine.Object.DestroyImmediate(target);
            }
            TweenSupport.Fresh();
        }

        [CorvaTest]
        public static IEnumerator FacingWithoutATargetIsDisposedAndABadPaceIsIgnored()
        {
            TweenSupport.Fresh();
            yield return 2;
            GameObject blind = TweenSupport.Make("blind");
            LogWatch log = new LogWatch();
            Tweener.Launch(blind, T("kind", "face", "variant", "goal", "seconds", 1f));
            yield return null;
            Assert.True(TweenSupport.Logged(log, "\"facetarget\""), "the error names the key: " + string.Join(" / ", log.Lines.ToArray()));
            Assert.Equal(0, Tweener.tweenTables.Count, "disposed");

            GameObject along = TweenSupport.Make("along");
            Tweener.TravelTo(along, T("place", new Vector3(0f, 0f, 6f), "alongroute", true, "seconds", 10f));
            yield return null;
            Tweener tween = TweenSupport.Only(along);
            Assert.True(tween.argTable["facetarget"] is Vector3 && (Vector3)tween.argTable["facetarget"] == new Vector3(0f, 0f, 6f),
                        "alongroute faces the end position");

            foreach (float pace in new[] { 0f, -1f, float.NaN, float.PositiveInfinity })
            {
                GameObject slow = TweenSupport.Make("pace " + pace);
                LogWatch paceLog = new LogWatch();
                Tweener.TravelTo(slow, T("place", Vector3.one, "pace", pace, "seconds", 3f));
                yield return null;
                Assert.Equal(3f, TweenSupport.Only(slow).duration, "pace " + pace + ": the seconds stay");
                Assert.True(TweenSupport.Logged(paceLog, "travel") && TweenSupport.Logged(paceLog, "pace"),
                            "pace " + pace + ": a warning naming the kind: " + string.Join(" / ", paceLog.Lines.ToArray()));
            }

            // Kinds and variants nobody lists run their passes with nothing applied.
            GameObject odd = TweenSupport.Make("odd", new Vector3(1f, 2f, 3f));
            Tweener.Launch(odd, T("kind", "jitter", "variant", "goal", "seconds", 0.05f, "place", Vector3.zero));
            Tweener.Launch(odd, T("kind", "Travel", "variant", "goal", "seconds", 0.05f, "place", Vector3.zero));
            yield return 6;
            Assert.Equal(0, Tweener.Count(odd), "both ended");
            TweenSupport.Exactly(new Vector3(1f, 2f, 3f), odd.transform.position, "and moved nothing");
            TweenSupport.Fresh();
        }
    }
}
