// The facing step: one smoothing step per call towards a point, against the engine's
// SmoothDampAngle worked here with the smoothing time the table gives.
using System.Collections;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

namespace TweenTests
{
    public static class FacingTests
    {
        static float Damped(float from, float to, float smoothing)
        {
            float velocity = 0f;
            return Mathf.SmoothDampAngle(from, to, ref velocity, smoothing);
        }

        [CorvaTest]
        public static IEnumerator OneFacingStepPerCallWithTheTablesSmoothingTime()
        {
            TweenSupport.Fresh();
            yield return 2;
            Vector3 east = new Vector3(5f, 0f, 0f); // a yaw of 90 from the origin
            // table, the smoothing time it gives
            object[][] rows =
            {
                new object[] { Tweener.BuildArgTable("facetarget", east, "facelag", 0f), 0.0001f },
                new object[] { Tweener.BuildArgTable("facetarget", east, "seconds", 1), 0.0075f },
                new object[] { Tweener.BuildArgTable("facetarget", east, "seconds", 4f), 0.03f },
                new object[] { Tweener.BuildArgTable("facetarget", east), 0.05f },
                new object[] { Tweener.BuildArgTable("FaceTarget", east, "FaceLag", 2f), 0.1f },
            };
            foreach (object[] row in rows)
            {
                GameObject turning = TweenSupport.Make("turning");
                Tweener.FaceToward(turning, (TweenArgTable)row[0]);
                float expected = Damped(0f, 90f, (float)row[1]);
                Assert.Near(expected, turning.transform.eulerAngles.y, 1e-3, "smoothing " + row[1]);
                Assert.True(expected > 0f && ((float)row[1] < 0.001f || expected < 89f), "a partial turn unless the time is tiny: " + expected);
                CorvaEngine.Object.DestroyImmediate(turning);
            }
            Assert.Near(90.0, Damped(0f, 90f, 0.0001f), 1e-2, "no lag: faces at once");

            // From a yaw of 10 towards 350 the short way, through 0.
            GameObject wrap = TweenSupport.Make("wrap");
            wrap.transform.eulerAngles = new Vector3(0f, 10f, 0f);
            Vector3 towards350 = new Vector3(Mathf.Sin(-10f * ((float)System.Math.PI / 180f)), 0f, Mathf.Cos(-10f * ((float)System.Math.PI / 180f))) * 10f;
            Tweener.FaceToward(wrap, towards350, 1f);
            float yaw = wrap.transform.eulerAngles.y;
            Assert.Near(Mathf.Repeat(Damped(10f, 350f, 0.0075f), 360f), yaw, 1e-2, "one step");
            Assert.True(Mathf.DeltaAngle(10f, yaw) < 0f && Mathf.DeltaAngle(10f, yaw) >= -20f, "turning down through 0: " + yaw);
            GameObject full = TweenSupport.Make("full");
            full.transform.eulerAngles = new Vector3(0f, 10f, 0f);
            Tweener.FaceToward(full, Tweener.BuildArgTable("facetarget", towards350, "facelag", 0f));
            Assert.Near(-20.0, Mathf.DeltaAngle(10f, full.transform.eulerAngles.y), 1e-2, "by -20 in all");

            // Only the yaw, pitch kept.
            GameObject kept = TweenSupport.Make("kept");
            kept.transform.eulerAngles = new Vector3(20f, 0f, 0f);
            Tweener.FaceToward(kept, Tweener.BuildArgTable("facetarget", new Vector3(5f, 5f, 0f), "facelag", 0f, "keepaxis", "yaxis"));
            TweenSupport.SameAngles(new Vector3(20f, 90f, 0f), kept.transform.eulerAngles, 1e-2f, "keepaxis yaxis");

            // A number under facetarget turns nothing; no facetarget is an error.
            GameObject still = TweenSupport.Make("still");
            still.transform.eulerAngles = new Vector3(0f, 30f, 0f);
            Tweener.FaceToward(still, Tweener.BuildArgTable("facetarget", 5f, "facelag", 0f));
            TweenSupport.SameAngles(new Vector3(0f, 30f, 0f), still.transform.eulerAngles, 1e-3f, "a number: no turn");
            LogWatch log = new LogWatch();
            Tweener.FaceToward(still, Tweener.BuildArgTable("seconds", 1f));
            Assert.True(TweenSupport.Logged(log, "\"facetarget\""), "the error: " + string.Join(" / ", log.Lines.ToArray()));
            TweenSupport.SameAngles(new Vector3(0f, 30f, 0f), still.transform.eulerAngles, 1e-3f, "no target: no turn");
            TweenSupport.Fresh();
        }

        [CorvaTest]
        public static IEnumerator AMovingTweenKeepsFacingItsTargetAfterEachFrame()
        {
            TweenSupport.Fresh();
            yield return 2;
            GameObject mover = TweenSupport.Make("mover");
            Tweener.TravelTo(mover, Tweener.BuildArgTable("place", new Vector3(0f, 0f, 4f), "seconds", 1f,
                                                          "facetarget", new Vector3(10f, 0f, 0f), "facelag", 0f));
            yield return 3;
            Vector3 toTarget = new Vector3(10f, 0f, 0f) - mover.transform.position;
            float yaw = (float)System.Math.Atan2(toTarget.x, toTarget.z) * (180f / (float)System.Math.PI);
            Assert.Near(0.0, Mathf.DeltaAngle(yaw, mover.transform.eulerAngles.y), 1e-2, "facing the target after the late update");

            // A destroyed Transform under facetarget ends that tween alone.
            GameObject mark = TweenSupport.Make("mark", new Vector3(3f, 0f, 0f));
            GameObject lost = TweenSupport.Make("lost");
            Tweener.TravelTo(lost, Tweener.BuildArgTable("place", Vector3.one, "seconds", 1f, "facetarget", mark.transform));
            yield return 2;
            LogWatch log = new LogWatch();
            CorvaEngine.Object.DestroyImmediate(mark);
            yield return 2;
            Assert.True(TweenSupport.Logged(log, "\"facetarget\""), "the error names the key: " + string.Join(" / ", log.Lines.ToArray()));
            Assert.Equal(0, Tweener.Count(lost), "that tween ended");
            Assert.Equal(1, Tweener.Count(mover), "the other goes on");
            TweenSupport.Fresh();
        }
    }
}
