// Suspending, resuming, cancelling and counting launched tweens.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace TweenTests
{
    public static class ControlTests
    {
        // Frames (of 1/60 s) until the tween's pass is under way, at most `limit`.
        static IEnumerator FramesUntilPass(Tweener tween, int limit, int[] frames)
        {
            frames[0] = 0;
            while (!tween.inPass && frames[0] < limit)
            {
                yield return null;
                ++frames[0];
            }
        }

        [CorvaTest]
        public static IEnumerator ASuspendedDelayResumesWithWhatWasLeftOfItOnce()
        {
            TweenSupport.Fresh();
            yield return 2;
            GameObject target = TweenSupport.Make("delayed");
            Tweener.TravelTo(target, Tweener.BuildArgTable("place", Vector3.one, "seconds", 1f, "wait", 2f));
            Tweener.TurnTo(target, Tweener.BuildArgTable("angles", new Vector3(0f, 30f, 0f), "seconds", 1f, "wait", 2f));
            Tweener.SizeTo(target, Tweener.BuildArgTable("size", Vector3.one * 2f, "seconds", 1f, "wait", 2f));
            Tweener travel = (Tweener)target.GetComponents(typeof(Tweener))[0];
            yield return 31; // the wait began in the first frame: 0.5 s of it have passed
            Tweener.Suspend(target);
            Tweener.Suspend(target);
            Tweener.SuspendAll();
            Assert.True(travel.suspended && !travel.enabled, "suspended and disabled");
            Assert.Near(1.5, travel.delayLeft, 0.02, "the delay shortened once, by the 0.5 s waited");
            Assert.Equal(2f, travel.waitSeconds, "the configured delay kept");
            yield return 60;
            Assert.False(travel.inPass, "no pass while suspended");
            Tweener.Unsuspend(target);
            int[] frames = new int[1];
            IEnumerator wait = FramesUntilPass(travel, 200, frames);
            while (wait.MoveNext())
                yield return wait.Current;
            Assert.True(frames[0] >= 89 && frames[0] <= 92, "the pass begins 1.5 s (90 frames) after the resume: " + frames[0]);
            Assert.Equal(3, Tweener.Count(target), "the three tweens run");
            TweenSupport.Fresh();
        }

        [CorvaTest]
        public static IEnumerator ATweenSuspendedMidPassKeepsItsFullDelayBeforeItsNextPass()
        {
            TweenSupport.Fresh();
            yield return 2;
            GameObject target = TweenSupport.Make("looping");
            Tweener.TravelTo(target, Tweener.BuildArgTable("place", Vector3.one, "seconds", 0.2f, "wait", 0.5f, "repeat", "restart",
                                                           "curve", "linear"));
            Tweener tween = TweenSupport.Only(target);
            int[] frames = new int[1];
            IEnumerator wait = FramesUntilPass(tween, 100, frames);
            while (wait.MoveNext())
                yield return wait.Current;
            yield return 3;
            Tweener.Suspend(target);
            yield return 40;
            Tweener.Unsuspend(target);
            Assert.True(tween.inPass, "it continues its pass");
            int passing = 0;
            while (tween.inPass && passing++ < 60)
                yield return null;
            Assert.False(tween.inPass, "the pass ends and the next waits its delay");
            wait = FramesUntilPass(tween, 100, frames);
            while (wait.MoveNext())
                yield return wait.Current;
            Assert.True(frames[0] >= 29 && frames[0] <= 32, "the next pass waits the whole 0.5 s again: " + frames[0]);
            tween.Dispose();
            TweenSupport.Fresh();
        }

        [CorvaTest]
        public static IEnumerator SuspendedInTheFrameItsDelayRunsOutItBeginsOnResume()
        {
            TweenSupport.Fresh();
            yield return 2;
            GameObject target = TweenSupport.Make("at the edge");
            Tweener.TravelTo(target, Tweener.BuildArgTable("place", Vector3.one, "seconds", 0.2f, "wait", 10f));
            Tweener tween = TweenSupport.Only(target);
            yield return 3;
            Tweener.Suspend(target);
            // As if the suspension had come in the frame the delay ran out: nothing left to wait.
            tween.delayLeft = 0f;
            yield return 5;
            Assert.False(tween.inPass, "nothing while suspended");
            Tweener.Unsuspend(target);
            Assert.True(tween.inPass, "the pass begins on resume");
            TweenSupport.Fresh();
        }

        [CorvaTest]
        public static IEnumerator KindQueriesCancelsAndCounts()
        {
            TweenSupport.Fresh();
            yield return 2;
            GameObject parent = TweenSupport.Make("parent"), child = TweenSupport.Make("child"), grandchild = TweenSupport.Make("grandchild");
            child.transform.parent = parent.transform;
            grandchild.transform.parent = child.transform;
            Tweener.TravelTo(parent, Vector3.one, 10f);
            Tweener.TravelPlus(parent, Vector3.one, 10f);
            Tweener.TurnTo(parent, new Vector3(0f, 30f, 0f), 10f);
            Tweener.SizeTo(child, Vector3.one * 2f, 10f);
            Tweener.TravelTo(grandchild, Vector3.one, 10f);
            // query, tweens of the parent it matches
            object[][] queries =
            {
                new object[] { "", 3 }, new object[] { "travel", 2 }, new object[] { "TRAVEL", 2 }, new object[] { "travelgo", 1 },
                new object[] { "TravelP", 1 }, new object[] { "turngoal", 1 }, new object[] { "turngoals", 0 }, new object[] { "size", 0 },
            };
            foreach (object[] row in queries)
                Assert.Equal((int)row[1], Tweener.CountKind(parent, (string)row[0]), "query \"" + row[0] + "\"");
            Assert.Equal(5, Tweener.CountAll(), "five tables");
            Assert.Equal(3, Tweener.CountAllOfKind("travel"), "three travel tables");
            Assert.Equal(1, Tweener.CountAllOfKind("travelplus"), "one travel/plus");

            Tweener.Cancel(parent, false);
            Assert.Equal(2, Tweener.CountAll(), "the children's tweens stay");
            yield return null;
            Assert.Equal(0, Tweener.Count(parent), "the parent's components are gone");
            Assert.Equal(1, Tweener.Count(grandchild), "the grandchild's runs");

            Tweener.TravelTo(parent, Vector3.one, 10f);
            Tweener.Cancel(parent, true);
            Assert.Equal(0, Tweener.CountAll(), "with children: down to the grandchild");

            GameObject a = TweenSupport.Make("a"), b = TweenSupport.Make("b"), doomed = TweenSupport.Make("doomed");
            Tweener.TravelTo(a, Vector3.one, 10f);
            Tweener.TurnTo(a, Vector3.one, 10f);
            Tweener.TravelTo(b, Vector3.one, 10f);
            Tweener.TravelTo(doomed, Vector3.one, 10f);
            yield return null;
            // A table whose object is gone without its component's destroy handler (as when the
            // registry was filled by hand) is skipped and removed.
            TweenArgTable orphan = Tweener.BuildArgTable("subject", doomed, "kind", "travel", "variant", "goal", "handle", "orphan");
            CorvaEngine.Object.DestroyImmediate(doomed);
            Tweener.tweenTables.Add(orphan);
            Assert.Equal(3, Tweener.CountAll(), "the orphan neither counts nor stays");
            Tweener.tweenTables.Add(orphan);
            Tweener.CancelAllOfKind("travel");
            Assert.Equal(1, Tweener.CountAll(), "the turn stays");
            Assert.Equal("turn", Tweener.tweenTables[0]["kind"], "the turn's table");
            Tweener.tweenTables.Add(orphan);
            Tweener.SuspendAll();
            Tweener.UnsuspendAll();
            Tweener.CancelAll();
            Assert.Equal(0, Tweener.CountAll(), "empty");
            Tweener.CancelAll();
            yield return null;
            Assert.Equal(0, Tweener.Count(a) + Tweener.Count(b), "every component gone");
            TweenSupport.Fresh();
        }
    }
}
