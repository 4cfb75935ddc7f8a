// The edges of a pass and of a tween's life: the first frame's progress, the snap at the end of a
// backward pass, the real-time clock across a delay, silenced child tweens, a callback that is no
// message name, an object destroyed under its tweens, a set-up that fails, and the resume message.
using System.Collections;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

namespace TweenTests
{
    public static class LifecycleTests
    {
        [CorvaTest]
        public static IEnumerator TheFirstFrameAppliesProgressZeroAndABackwardEndAtOneHalfSnapsToZero()
        {
            TweenSupport.Fresh();
            yield return 2;
            GameObject target = TweenSupport.Make("expo in");
            Tweener.TravelTo(target, Tweener.BuildArgTable("place", new Vector3(1024f, 0f, 0f), "seconds", 0.09f, "curve", "ExpoIn"));
            yield return null;
            // ExpoIn at 0 is d/1024 past the start: the frame the pass begins in renders progress 0.
            Assert.Equal(1f, target.transform.position.x, "s + d/1024 after the first frame");

            GameObject back = TweenSupport.Make("backward");
            Tweener.TravelTo(back, Tweener.BuildArgTable("place", new Vector3(2f, 0f, 0f), "seconds", 1f, "curve", "linear"));
            yield return 3;
            Tweener tween = TweenSupport.Only(back);
            tween.backwards = true;
            tween.progress = 0.5f;
            tween.FinishPass();
            Assert.Equal(0f, tween.progress, "0.5 snaps to 0");
            TweenSupport.Exactly(Vector3.zero, back.transform.position, "the start state");
            Assert.Equal(0, Tweener.tweenTables.FindAll(t => t["subject"] as GameObject == back).Count, "and the tween is over");
            TweenSupport.Fresh();
        }

        [CorvaTest]
        public static IEnumerator TheRealTimeClockCountsTheDelayIntoTheFirstStep()
        {
            TweenSupport.Fresh();
            yield return 2;
            GameObject real = TweenSupport.Make("unscaled");
            GameObject game = TweenSupport.Make("scaled");
            Tweener.TravelTo(real, Tweener.BuildArgTable("place", Vector3.right, "seconds", 1f, "wait", 0.5f, "curve", "linear", "unscaled", true));
            Tweener.TravelTo(game, Tweener.BuildArgTable("place", Vector3.right, "seconds", 1f, "wait", 0.5f, "curve", "linear"));
            Tweener gameTween = TweenSupport.Only(game);
            int frames = 0;
            while (!gameTween.inPass && frames++ < 60)
                yield return null;
            Assert.True(gameTween.inPass, "the delay ends");
            yield return 2;
            // The pass began after the updates of its frame; the second frame renders the first clock
            // step, which on the real-time clock holds the 0.5 s waited besides.
            float step = Time.deltaTime;
            Assert.Near(step, game.transform.position.x, 0.25 * step, "the game clock: one frame");
            Assert.True(real.transform.position.x > 0.5f + step, "the real-time clock: the delay and the frames, got " +
                        real.transform.position.x);
            TweenSupport.Fresh();
        }

        [CorvaTest]
        public static IEnumerator ChildTweensSendNothingAndANonTextCallbackDisposesTheTween()
        {
            TweenSupport.Fresh();
            yield return 2;
            GameObject child = TweenSupport.Make("child");
            child.AddComponent<CallbackLog>();
            CallbackLog.Clear();
            Tweener.TravelTo(child, Tweener.BuildArgTable("place", Vector3.one, "seconds", 0.05f, "onbegin", "Began",
                                                          "onbeginpayload", 1, "ondone", "Done", "ondonepayload", 2, "childcall", true));
            yield return 8;
            Assert.Equal(0, CallbackLog.lines.Count, "no message from a child's tween: " + string.Join(" | ", CallbackLog.lines.ToArray()));
            Assert.Equal(0, Tweener.tweenTables.Count, "and it ended");

            GameObject odd = TweenSupport.Make("odd callback");
            LogWatch log = new LogWatch();
            Tweener.TravelTo(odd, Tweener.BuildArgTable("place", Vector3.one, "seconds", 1f, "onbegin", 5f));
            Assert.Equal(1, Tweener.tweenTables.Count, "launched");
            yield return null;
            Assert.True(TweenSupport.Logged(log, "\"onbegin\"") && TweenSupport.Logged(log, "must be a message name"),
                        "the error: " + string.Join(" / ", log.Lines.ToArray()));
            Assert.Equal(0, Tweener.tweenTables.Count, "the table left the registry");
            yield return null;
            Assert.Equal(0, Tweener.Count(odd), "and the component is gone");
            TweenSupport.Fresh();
        }

        [CorvaTest]
        public static IEnumerator AnObjectDestroyedUnderItsTweensTakesTheirTablesAlong()
        {
            TweenSupport.Fresh();
            yield return 2;
            GameObject doomed = TweenSupport.Make("doomed");
            GameObject other = TweenSupport.Make("other");
            Tweener.TravelTo(doomed, Vector3.one, 5f);
            Tweener.SizeTo(doomed, Vector3.one * 2f, 5f);
            Tweener.TravelTo(other, Vector3.one, 5f);
            yield return 2;
            Assert.Equal(3, Tweener.tweenTables.Count, "three running");
            Object.Destroy(doomed);
            yield return null;
            Assert.Equal(1, Tweener.tweenTables.Count, "the destroyed object's two tables are gone");
            Assert.True(Tweener.tweenTables[0]["subject"] as GameObject == other, "the other's stays");
            TweenSupport.Fresh();
        }

        [CorvaTest]
        public static IEnumerator ASetUpThatFailsDisposesThatTweenAloneNamingKeyKindAndObject()
        {
            TweenSupport.Fresh();
            yield return 2;
            GameObject[] broken = { TweenSupport.Make("text extent"), TweenSupport.Make("null place"),
                                    TweenSupport.Make("gone place"), TweenSupport.Make("text axis") };
            GameObject fine = TweenSupport.Make("fine");
            GameObject gone = TweenSupport.Make("gone");
            Transform goneTransform = gone.transform;
            Object.DestroyImmediate(gone);
            LogWatch log = new LogWatch();
            Tweener.TravelPlus(broken[0], Tweener.BuildArgTable("extent", "far", "seconds", 1f));
            Tweener.TravelTo(broken[1], Tweener.BuildArgTable("place", null, "seconds", 1f));
            Tweener.Launch(broken[2], Tweener.BuildArgTable("kind", "travel", "variant", "goal", "place", goneTransform));
            Tweener.TurnTo(broken[3], Tweener.BuildArgTable("yaxis", "up"));
            Tweener.TravelTo(fine, new Vector3(0f, 3f, 0f), 0.05f);
            Assert.Equal(5, Tweener.tweenTables.Count, "all launched");
            GameObject otherGone = TweenSupport.Make("gone subject");
            CorvaEngine.Object.DestroyImmediate(otherGone);
            Tweener.TravelTo(fine, Tweener.BuildArgTable("place", Vector3.one, "subject", otherGone));
            Assert.Equal(5, Tweener.tweenTables.Count, "a destroyed subject launches nothing");
            Assert.True(TweenSupport.Logged(log, "\"subject\""), "and the error names the key");
            yield return null;
            string[][] expected =
            {
                new[] { "travel/plus", "\"text extent\"", "\"extent\"" }, new[] { "travel/goal", "\"null place\"", "\"place\"" },
                new[] { "travel/goal", "\"gone place\"", "\"place\"" }, new[] { "turn/goal", "\"text axis\"", "\"yaxis\"" },
            };
            foreach (string[] parts in expected)
            {
                bool found = false;
                foreach (string line in log.Lines)
                    found |= line.Contains(parts[0]) && line.Contains(parts[1]) && line.Contains(parts[2]);
                Assert.True(found, "an error naming " + string.Join(", ", parts) + ": " + string.Join(" / ", log.Lines.ToArray()));
            }
            Assert.Equal(1, Tweener.tweenTables.Count, "only the fine tween is left");
            yield return 6;
            Assert.Equal(0, Tweener.tweenTables.Count, "and it ended as usual");
            TweenSupport.Exactly(new Vector3(0f, 3f, 0f), fine.transform.position, "at its end");
            foreach (GameObject each in broken)
                Assert.Equal(0, Tweener.Count(each), each.name + ": no component left");
            TweenSupport.Fresh();
        }

        [CorvaTest]
        public static IEnumerator TheResumeMessageReachesTheDisabledTweensOfTheObject()
        {
            TweenSupport.Fresh();
            yield return 2;
            GameObject target = TweenSupport.Make("resumed");
            Tweener.TravelTo(target, new Vector3(5f, 0f, 0f), 1f);
            Tweener.TurnTo(target, new Vector3(0f, 90f, 0f), 1f);
            yield return 3;
            Component[] tweens = target.GetComponents(typeof(Tweener));
            Assert.Equal(2, tweens.Length, "two tweens");
            foreach (Component each in tweens)
            {
                ((Tweener)each).suspended = true;
                ((Tweener)each).enabled = false;
            }
            float x = target.transform.position.x;
            yield return 3;
            Assert.Equal(x, target.transform.position.x, "disabled, nothing moves");
            target.SendMessage("ResumeOwnObject", SendMessageOptions.DontRequireReceiver);
            foreach (Component each in tweens)
            {
                Assert.True(((Tweener)each).enabled, "enabled again");
                Assert.False(((Tweener)each).suspended, "no longer suspended");
            }
            yield return 2;
            Assert.True(target.transform.position.x > x, "moving on from where it stood");
            TweenSupport.Fresh();
        }
    }
}
