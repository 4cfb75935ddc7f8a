// Destroy never destroys inside the call: the destruction is a delayed call due t seconds on the
// time manager's clock, run by the first delayed-call pass whose clock has reached it. The passes
// that run destructions follow the frame's time update (after each fixed step and after the
// scripts' updates), so an object is gone after the first frame whose time is at or past
// the call's time plus t. A delay of 0 first disables the behaviours at once.
using System.Collections;
using CorvaEngine;

namespace CorvaTests.Objects
{
    public static class DestroyTests
    {
        // The host's fake clock moves 1/60 s a frame.
        const double kFrameSeconds = 1.0 / 60.0;

        [CorvaTest]
        public static IEnumerator ADelayedDestroyKeepsTheObjectUntilItsDueFrame()
        {
            GameObject target = new GameObject("Delayed");
            Counter counter = (Counter)target.AddComponent(typeof(Counter));
            // Past the time manager's first two frames (no step, then a fixed resync step of 0.02 s),
            // so that every frame from here on moves the clock by the fake clock's 1/60 s.
            yield return 2;
            // 2.5 is exact in float and in double: the due time is the clock plus 2.5.
            double due = Native.DelayedCallClock() + 2.5;
            CorvaEngine.Object.Destroy(target, 2.5f);
            Assert.True(target && counter && counter.enabled, "fully active after the call");
            int updates = counter.updates;
            int frames = 0;
            for (;;)
            {
                yield return null;
                ++frames;
                if (frames > 200)
                    Assert.Fail("still alive 200 frames after a delay of 2.5 s");
                double now = Native.DelayedCallClock();
                if (now < due)
                {
                    Assert.True(target && counter.enabled, "alive and enabled at frame " + frames + ", " + (due - now) + " s before due");
                    Assert.Equal(updates + 1, counter.updates, "updated at frame " + frames);
                    updates = counter.updates;
                    continue;
                }
                Assert.False(target, "gone in frame " + frames + ", the first at or past the due time");
                Assert.False(counter, "with its script");
                break;
            }
            // 2.5 s at 60 frames a second is frame 150, or 151 when the clock's sums of 1/60 round
            // the 150th a hair below the due time.
            Assert.True(frames == 150 || frames == 151, "destroyed at frame " + frames + " after " + frames * kFrameSeconds + " s");
        }

        [CorvaTest]
        public static IEnumerator AnImmediateDestroyDisablesTheBehavioursAtOnce()
        {
            GameObject parent = new GameObject("Parent");
            Counter first = (Counter)parent.AddComponent(typeof(Counter));
            Counter second = (Counter)parent.AddComponent(typeof(Counter));
            GameObject child = new GameObject("Child");
            child.transform.parent = parent.transform;
            Counter onChild = (Counter)child.AddComponent(typeof(Counter));
            GameObject grandchild = new GameObject("Grandchild");
            grandchild.transform.parent = child.transform;
            Counter onGrandchild = (Counter)grandchild.AddComponent(typeof(Counter));
            GameObject bystander = new GameObject("Bystander");
            Counter unrelated = (Counter)bystander.AddComponent(typeof(Counter));
            yield return null;

            CorvaEngine.Object.Destroy(parent);
            Assert.True(parent && child && grandchild, "nothing is destroyed inside the call");
            Assert.False(first.enabled || second.enabled, "the game object's behaviours are disabled at once");
            Assert.False(onChild.enabled, "and those of its direct children");
            Assert.True(onGrandchild.enabled, "but not those further down");
            Assert.True(unrelated.enabled, "nor anyone else's");
            int updates = first.updates + second.updates + onChild.updates;

            yield return null;
            Assert.Equal(updates, first.updates + second.updates + onChild.updates, "no update after the call");
            Assert.False(parent || child || grandchild, "the hierarchy is gone after one frame");
            Assert.False(first || second || onChild || onGrandchild, "with its scripts");
            Assert.True(bystander && unrelated && unrelated.enabled, "the bystander stays");
        }

        [CorvaTest]
        public static IEnumerator DestroyingABehaviourDisablesItAndKeepsItsGameObject()
        {
            GameObject holder = new GameObject("Holder");
            Counter doomed = (Counter)holder.AddComponent(typeof(Counter));
            Counter kept = (Counter)holder.AddComponent(typeof(Counter));
            yield return null;
            CorvaEngine.Object.Destroy(doomed);
            Assert.True(doomed, "still there inside the call");
            Assert.False(doomed.enabled, "but disabled");
            Assert.True(kept.enabled, "its neighbour is not");
            int updates = doomed.updates;
            yield return null;
            Assert.False(doomed, "gone after a frame");
            Assert.Equal(updates, doomed.updates, "without another update");
            Assert.True(holder && kept && kept.enabled, "the game object and the other script stay");
        }
    }
}
