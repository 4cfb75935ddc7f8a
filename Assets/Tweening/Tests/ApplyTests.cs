// The apply steps over a linear pass of 0.075 s: five frames render progress 0, 2/9, 4/9, 6/9
// and 8/9 (elapsed k/60 over 0.075 s), the sixth ends the pass at 1. The expected value of
// every frame is worked here from the frames' own delta times.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace TweenTests
{
    public static class ApplyTests
    {
        const float kSeconds = 0.075f;

        sealed class Step
        {
            public string name;
            public Action<GameObject> prepare = o => { };
            public Action<GameObject> launch;
            public Func<Transform, Vector3> read;
            public Func<float, Vector3> expected; // the value at a progress
            public bool angles;
        }

        static TweenArgTable Linear(params object[] pairs)
        {
            List<object> all = new List<object>(pairs) { "seconds", kSeconds, "curve", CurveKind.Linear };
            return Tweener.BuildArgTable(all.ToArray());
        }

        // Runs the tween and checks every frame against the value at the progress of the previous
        // clock step; the pass ends on the exact end value.
        static IEnumerator RunAndCheck(Step step)
        {
            GameObject target = TweenSupport.Make(step.name);
            step.prepare(target);
            step.launch(target);
            float elapsed = 0f, progress = 0f;
            for (int frame = 0; frame < 7; ++frame)
            {
                yield return null;
                bool ended = frame == 5;
                float shown = ended ? 1f : progress;
                Vector3 actual = step.read(target.transform);
                string what = step.name + ", frame " + (frame + 1) + " at progress " + shown.ToString("R");
                if (frame == 6)
                {
                    Assert.Equal(0, Tweener.Count(target), step.name + ": the tween is gone after its last pass");
                    break;
                }
                if (step.angles)
                    TweenSupport.SameAngles(step.expected(shown), actual, 2e-3f, what);
                else
                    TweenSupport.Near(step.expected(shown), actual, 2e-5f, what);
                elapsed += Time.deltaTime;
                progress = elapsed / kSeconds;
            }
            CorvaEngine.Object.DestroyImmediate(target);
        }

        static Vector3 Lerp(Vector3 a, Vector3 b, float t)
        {
            return new Vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
        }

        [CorvaTest]
        public static IEnumerator EveryStepRendersEachFrameOfALinearPass()
        {
            TweenSupport.Fresh();
            yield return 2;
            Vector3 from = new Vector3(1f, 2f, 3f);
            Step[] steps =
            {
                new Step { name = "travel/goal", prepare = o => o.transform.position = from,
                           launch = o => Tweener.TravelTo(o, Linear("place", new Vector3(5f, -2f, 3f))),
                           read = t => t.position, expected = p => Lerp(from, new Vector3(5f, -2f, 3f), p) },
                new Step { name = "travel/plus in world space on a turned object",
                           prepare = o => { o.transform.position = from; o.transform.eulerAngles = new Vector3(0f, 90f, 0f); },
                           launch = o => Tweener.TravelPlus(o, Linear("extent", new Vector3(4f, 0f, 0f), "refspace", Space.World)),
                           read = t => t.position, expected = p => from + new Vector3(4f * p, 0f, 0f) },
                // Turned a quarter about y, the object's own x axis is the world's -z.
                new Step { name = "travel/plus in its own space on a turned object",
                           prepare = o => { o.transform.position = from; o.transform.eulerAngles = new Vector3(0f, 90f, 0f); },
                           launch = o => Tweener.TravelPlus(o, Linear("extent", new Vector3(4f, 0f, 0f))),
                           read = t => t.position, expected = p => from + new Vector3(0f, 0f, -4f * p) },
                new Step { name = "size/goal", launch = o => Tweener.SizeTo(o, Linear("size", new Vector3(3f, 1f, 0.5f))),
                           read = t => t.localScale, expected = p => Lerp(Vector3.one, new Vector3(3f, 1f, 0.5f), p) },
                new Step { name = "turn/goal", prepare = o => o.transform.eulerAngles = new Vector3(0f, 20f, 0f),
                           launch = o => Tweener.TurnTo(o, Linear("angles", new Vector3(0f, 110f, 0f))), angles = true,
                           read = t => t.eulerAngles, expected = p => new Vector3(0f, 20f + 90f * p, 0f) },
                new Step { name = "turn/plus", prepare = o => o.transform.eulerAngles = new Vector3(0f, 20f, 0f),
                           launch = o => Tweener.TurnPlus(o, Linear("extent", new Vector3(0f, 60f, 0f))), angles = true,
                           read = t => t.eulerAngles, expected = p => new Vector3(0f, 20f + 60f * p, 0f) },
                new Step { name = "turn/times", prepare = o => o.transform.eulerAngles = new Vector3(0f, 20f, 0f),
                           launch = o => Tweener.TurnTimes(o, Linear("yaxis", 0.25f)), angles = true,
                           read = t => t.eulerAngles, expected = p => new Vector3(0f, 20f + 90f * p, 0f) },
                // Looking at a point on +x from the origin is a yaw of 90.
                new Step { name = "face/goal", launch = o => Tweener.FaceTo(o, Linear("facetarget", new Vector3(5f, 0f, 0f))), angles = true,
                           read = t => t.eulerAngles, expected = p => new Vector3(0f, 90f * p, 0f) },
                new Step { name = "kick/place", prepare = o => o.transform.position = from,
                           launch = o => Tweener.KickPlace(o, Linear("extent", new Vector3(2f, 0f, -1f))),
                           read = t => t.position, expected = p => from + new Vector3(Tweener.KickCurve(2f, p), 0f, -Tweener.KickCurve(1f, p)) },
                new Step { name = "kick/angles", prepare = o => o.transform.eulerAngles = new Vector3(0f, 40f, 0f),
                           launch = o => Tweener.KickAngles(o, Linear("extent", new Vector3(0f, 30f, 0f))), angles = true,
                           read = t => t.eulerAngles, expected = p => new Vector3(0f, 40f + Tweener.KickCurve(30f, p), 0f) },
                new Step { name = "kick/size", launch = o => Tweener.KickSize(o, Linear("extent", new Vector3(0f, 0.5f, 0f))),
                           read = t => t.localScale, expected = p => Vector3.one + new Vector3(0f, Tweener.KickCurve(0.5f, p), 0f) },
            };
            foreach (Step step in steps)
            {
                IEnumerator run = RunAndCheck(step);
                while (run.MoveNext())
                    yield return run.Current;
            }
            TweenSupport.Fresh();
        }

        [CorvaTest]
        public static IEnumerator WithTheDefaultCurveEveryStepEndsExactlyOnItsEndValue()
        {
            TweenSupport.Fresh();
            yield return 2;
            // ExpoOut stops 1/1024 short at t = 1: 8/1024 of these amounts, far above the rounding
            // the incremental steps may add.
            Vector3 from = new Vector3(1f, 2f, 3f);
            GameObject goal = TweenSupport.Make("goal", from), plus = TweenSupport.Make("plus", from),
                       times = TweenSupport.Make("times", from), size = TweenSupport.Make("size"),
                       turn = TweenSupport.Make("turn"), turnPlus = TweenSupport.Make("turn plus"),
                       turnTimes = TweenSupport.Make("turn times"), face = TweenSupport.Make("face");
            Tweener.TravelTo(goal, new Vector3(9f, 2f, 3f), 0.1f);
            Tweener.TravelPlus(plus, new Vector3(8f, 0f, 0f), 0.1f);
            Tweener.TravelTimes(times, new Vector3(0f, 8f, 0f), 0.1f);
            Tweener.SizeTo(size, new Vector3(9f, 1f, 1f), 0.1f);
            Tweener.TurnTo(turn, new Vector3(0f, 80f, 0f), 0.1f);
            Tweener.TurnPlus(turnPlus, new Vector3(0f, 80f, 0f), 0.1f);
            Tweener.TurnTimes(turnTimes, new Vector3(0f, 0.25f, 0f), 0.1f);
            Tweener.FaceTo(face, new Vector3(5f, 0f, 0f), 0.1f);
            yield return 10;
            Assert.Equal(0, Tweener.tweenTables.Count, "all ended");
            TweenSupport.Exactly(new Vector3(9f, 2f, 3f), goal.transform.position, "travel/goal");
            TweenSupport.Near(new Vector3(9f, 2f, 3f), plus.transform.position, 1e-5f, "travel/plus");
            TweenSupport.Near(new Vector3(1f, 10f, 3f), times.transform.position, 1e-5f, "travel/times");
            TweenSupport.Exactly(new Vector3(9f, 1f, 1f), size.transform.localScale, "size/goal");
            TweenSupport.SameAngles(new Vector3(0f, 80f, 0f), turn.transform.eulerAngles, 1e-3f, "turn/goal");
            TweenSupport.SameAngles(new Vector3(0f, 80f, 0f), turnPlus.transform.eulerAngles, 1e-3f, "turn/plus");
            TweenSupport.SameAngles(new Vector3(0f, 90f, 0f), turnTimes.transform.eulerAngles, 1e-3f, "turn/times");
            TweenSupport.SameAngles(new Vector3(0f, 90f, 0f), face.transform.eulerAngles, 1e-3f, "face");
            TweenSupport.Fresh();
        }

        [CorvaTest]
        public static IEnumerator IncrementalStepsAddToOtherMovementAndRestartsMoveBackByTheWholeAmount()
        {
            TweenSupport.Fresh();
            yield return 2;
            GameObject pushed = TweenSupport.Make("pushed");
            Tweener.TravelPlus(pushed, Linear("extent", new Vector3(4f, 0f, 0f)));
            yield return 2;
            pushed.transform.position += new Vector3(10f, 0f, 1f);
            yield return 6;
            Assert.Equal(0, Tweener.Count(pushed), "ended");
            TweenSupport.Near(new Vector3(14f, 0f, 1f), pushed.transform.position, 1e-5f, "the tween's 4 on top of the push");

            GameObject looped = TweenSupport.Make("looped");
            Tweener.TravelPlus(looped, Linear("extent", new Vector3(0f, 3f, 0f), "repeat", LoopMode.Restart));
            Tweener loop = TweenSupport.Only(looped);
            float highest = 0f;
            bool wentBack = false;
            for (int frame = 0; frame < 14; ++frame)
            {
                yield return null;
                float y = looped.transform.position.y;
                // The end of the pass (3) and the jump back come in one frame: back at 0, not 3 - 3 * 8/9.
                if (highest > 2.5f && Mathf.Abs(y) < 1e-4f)
                    wentBack = true;
                highest = Mathf.Max(highest, y);
                Assert.True(y > -1e-4f && y < 3f + 1e-4f, "within one amount, frame " + frame + ": " + y);
            }
            Assert.True(wentBack && highest > 2.6f, "back by the whole amount at the loop (highest " + highest + ")");
            loop.Dispose();
            TweenSupport.Fresh();
        }

        [CorvaTest]
        public static IEnumerator AHeldRotationMovesAlongTheStartAxesWhileTheObjectFacesItsTarget()
        {
            TweenSupport.Fresh();
            yield return 2;
            GameObject held = TweenSupport.Make("held");
            held.transform.eulerAngles = new Vector3(0f, 90f, 0f);
            Tweener.TravelPlus(held, Linear("extent", new Vector3(4f, 0f, 0f), "facetarget", new Vector3(0f, 0f, 10f), "facelag", 0f));
            yield return 2;
            // Own x axis at the start: world -z. Facing with no lag turns it to the target at once.
            Vector3 position = held.transform.position;
            Assert.True(Mathf.Abs(position.x) < 1e-4f && position.z < -0.5f, "moving along -z: " + TweenSupport.Text(position));
            TweenSupport.SameAngles(new Vector3(0f, 0f, 0f), held.transform.eulerAngles, 0.5f, "facing +z, where the target is");
            yield return 6;
            TweenSupport.Near(new Vector3(0f, 0f, -4f), held.transform.position, 1e-4f, "the whole move along the start axes");
            TweenSupport.Fresh();
        }

        [CorvaTest]
        public static IEnumerator JitterStaysWithinItsShrinkingBoundsAndEndsAtRest()
        {
            TweenSupport.Fresh();
            yield return 2;
            CorvaEngine.Random.seed = 1234;
            Vector3 rest = new Vector3(2f, 2f, 2f);
            GameObject place = TweenSupport.Make("jitter place", rest), size = TweenSupport.Make("jitter size"),
                       angles = TweenSupport.Make("jitter angles");
            Tweener.JitterPlace(place, Linear("extent", new Vector3(1f, 0.5f, 0f)));
            Tweener.JitterSize(size, Linear("extent", new Vector3(0.5f, 0.5f, 0.5f)));
            Tweener.JitterAngles(angles, Linear("yaxis", 20f));
            float elapsed = 0f, progress = 0f;
            bool movedAway = false;
            for (int frame = 0; frame < 5; ++frame)
            {
                yield return null;
                float d = 1f - progress;
                Vector3 offset = place.transform.position - rest;
                Assert.True(Mathf.Abs(offset.x) <= 1f * d + 1e-5f && Mathf.Abs(offset.y) <= 0.5f * d + 1e-5f && offset.z == 0f,
                            "place within " + d + ": " + TweenSupport.Text(offset));
                Vector3 grown = size.transform.localScale - Vector3.one;
                Assert.True(Mathf.Abs(grown.x) <= 0.5f * d + 1e-5f && Mathf.Abs(grown.z) <= 0.5f * d + 1e-5f, "size within bounds");
                float yaw = Mathf.DeltaAngle(0f, angles.transform.eulerAngles.y);
                Assert.True(Mathf.Abs(yaw) <= 20f * d + 1e-3f, "angles within bounds: " + yaw);
                movedAway |= offset.magnitude > 1e-3f;
                elapsed += Time.deltaTime;
                progress = elapsed / kSeconds;
            }
            Assert.True(movedAway, "the shake moved the object");
            yield return 2;
            Assert.Equal(0, Tweener.tweenTables.Count, "ended");
            TweenSupport.Exactly(rest, place.transform.position, "at rest at progress 1");
            TweenSupport.Exactly(Vector3.one, size.transform.localScale, "scale at rest");
            TweenSupport.SameAngles(Vector3.zero, angles.transform.eulerAngles, 1e-4f, "angles at rest");

            // Ending backwards in an alternate loop, the final draw is at full amplitude.
            GameObject shaking = TweenSupport.Make("backwards", rest);
            Tweener.JitterPlace(shaking, Linear("extent", new Vector3(1f, 1f, 1f), "repeat", LoopMode.Alternate));
            Tweener back = TweenSupport.Only(shaking);
            while (!back.backwards)
                yield return null;
            back.progress = 0f;
            back.FinishPass();
            Assert.True((shaking.transform.position - rest).magnitude > 1e-3f, "a full draw at progress 0, not the rest");
            back.Dispose();
            TweenSupport.Fresh();
        }
    }
}
