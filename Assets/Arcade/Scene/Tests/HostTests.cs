// The deferred callback and the coroutine host, frame by frame.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public static class HostTests
    {
        [CorvaTest]
        public static IEnumerator ADeferredCallbackRunsTheNextFrameAndItsObjectGoesTheFrameAfter()
        {
            SceneFixture.Fresh();
            yield return null;
            GameObject host = new GameObject("deferred");
            int attached = Time.frameCount;
            int ranAt = -1;
            int runs = 0;
            DeferredCallback.Attach(host, () => { ranAt = Time.frameCount; ++runs; });
            Assert.Equal(-1, ranAt, "not at once");
            yield return null;
            Assert.Equal(attached + 1, ranAt, "the frame after the attach");
            Assert.True(host != null, "the object stays that frame");
            yield return null;
            Assert.True(host == null, "and is gone the frame after");
            Assert.Equal(1, runs, "the callback runs once");
        }

        static IEnumerator Steps(int[] counter, int frames)
        {
            for (int i = 0; i < frames; ++i)
            {
                ++counter[0];
                yield return null;
            }
        }

        [CorvaTest]
        public static IEnumerator TheHostRemovesItselfWhenTheCoroutineEndsAndGoesWithItsObject()
        {
            SceneFixture.Fresh();
            GameObject owner = SceneFixture.Make("owner");
            int[] counter = { 0 };
            CoroutineHost.Run(owner, Steps(counter, 2));
            Assert.True(owner.GetComponent<CoroutineHost>() != null, "the host is added");
            for (int i = 0; i < 5; ++i)
                yield return null;
            Assert.Equal(2, counter[0], "the coroutine ran to its end");
            Assert.True(owner.GetComponent<CoroutineHost>() == null, "and the host went with it");

            GameObject doomed = new GameObject("doomed");
            int[] second = { 0 };
            CoroutineHost.Run(doomed, Steps(second, 10));
            yield return null;
            Object.Destroy(doomed);
            for (int i = 0; i < 4; ++i)
                yield return null;
            Assert.True(doomed == null, "the object is gone");
            int reached = second[0];
            Assert.True(reached < 10, "the coroutine stopped with its object, at " + reached);
        }

        [CorvaTest]
        public static IEnumerator StoppingTheOwnersCoroutinesLeavesTheHostsRunning()
        {
            SceneFixture.Fresh();
            GameObject owner = SceneFixture.Make("owner");
            ArcadeSceneController controller = owner.AddComponent<ArcadeSceneController>();
            int[] counter = { 0 };
            CoroutineHost.Run(owner, Steps(counter, 3));
            yield return null;
            controller.StopAllCoroutines();
            for (int i = 0; i < 5; ++i)
                yield return null;
            Assert.Equal(3, counter[0], "the host's coroutine ran on");
        }
    }
}
