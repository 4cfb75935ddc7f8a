// Time over the host's fake clock, which moves 1/60 s before every frame: the time manager follows
// it exactly with a time scale of 1, so each getter's value is worked from the frame step.
using System;
using System.Collections;
using CorvaEngine;

namespace CorvaTests.InputTests
{
    public static class TimeTests
    {
        const double kFrame = 1.0 / 60.0;

        [CorvaTest]
        public static IEnumerator TheGettersFollowTheTimeManagerOnTheFakeClock()
        {
            // Two frames first, so the manager's first frame and any resync are behind.
            yield return null;
            yield return null;
            int frame = Time.frameCount;
            double time = Time.time;
            double realtime = Time.realtimeSinceStartup;
            for (int i = 1; i <= 10; ++i)
            {
                yield return null;
                string at = "after " + i + " frames";
                Assert.Equal(frame + i, Time.frameCount, at + ": the frame count");
                // The manager keeps time in doubles; the getters give floats.
                Assert.Near(time + i * kFrame, Time.time, 1e-5, at + ": the time");
                Assert.Near(realtime + i * kFrame, Time.realtimeSinceStartup, 1e-5, at + ": the real time");
                Assert.Near(kFrame, Time.deltaTime, 1e-6, at + ": the frame's delta");
                // Equal deltas smooth to themselves.
                Assert.Near(kFrame, Time.smoothDeltaTime, 1e-6, at + ": the smoothed delta");
                Assert.Equal(1.0f, Time.timeScale, at + ": the time scale");
                Assert.Equal(0.02f, Time.fixedDeltaTime, at + ": the fixed step");
            }
        }
    }
}
