// The pump's timing seen through a linear LocalPositionAnimation from (0, 0, 0) to (10, 0, 0), so
// the position's x is ten times the pass's progress; the frame passes are driven with exact deltas
// through the pump's Tick, and the frame loop itself through the real player loop.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;

namespace SpriteKitTests.PumpTests
{
    // Counts its own ticks; may throw on one.
    public class CountingAnimation : QuibAnimation
    {
        public int ticks;
        public bool throwOnTick;
        public List<CountingAnimation> order;

        public CountingAnimation() { type = ANIM_TYPE.SCALE_RECOIL; }

        public void Begin(float signedDur)
        {
            m_SignedDuration = signedDur;
            delay = 0f;
            StartTiming();
            QuibAnimationPump.Instance.AddAnimation(this);
        }

        public override bool Tick(float elapsed)
        {
            ++ticks;
            if (order != null)
                order.Add(this);
            if (throwOnTick)
                throw new InvalidOperationException("a broken animation");
            return base.Tick(elapsed);
        }

        public override object GetSubject() { return null; }
        public override void Apply() { }
        public override bool StartFromParams(GameObject subject, AnimationParams parms) { return false; }
    }

    public static class PumpTests
    {
        static readonly Vector3 kTen = new Vector3(10f, 0f, 0f);

        static LocalPositionAnimation Move(GameObject subject, float duration, float delay, Calls calls)
        {
            subject.transform.localPosition = Vector3.zero;
            return LocalPositionAnimation.Do(subject, QuibAnimation.ANIM_MODE.TO, kTen, AnimationStage.Linear, duration, delay,
                                             calls == null ? null : new AnimationCallback(calls.Started),
                                             calls == null ? null : new AnimationCallback(calls.Completed));
        }

        static float X(GameObject subject) { return subject.transform.localPosition.x; }

        [CorvaTest]
        public static void TheStartedCallbackRunsAtOnceWithoutADelay()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                Calls calls = new Calls();
                LocalPositionAnimation a = Move(stage.Made("Mover"), 1f, 0f, calls);
                Assert.Equal(1, calls.started, "started inside the start, before any tick");
                Assert.True(a.running, "running");
                Assert.Equal(1, QuibAnimationPump.Instance.RunningCount, "in the running list");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void ADelayOfHalfASecondOverFramesOfPointThree()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                Calls calls = new Calls();
                GameObject subject = stage.Made("Delayed");
                LocalPositionAnimation a = Move(subject, 1f, 0.5f, calls);
                Assert.Equal(0, calls.started, "not started while the delay runs");
                QuibAnimationPump.Tick(0.3f);
                Assert.Near(0.2, a.waitLeft, 1e-6, "0.2 s left to wait after the first frame");
                Assert.Equal(0f, X(subject), "nothing written while waiting");
                QuibAnimationPump.Tick(0.3f);
                Assert.Equal(1, calls.started, "started when the delay ran out");
                Assert.Near(0.1, a.time, 1e-6, "only the part of the frame after the delay counts");
                Assert.Near(1.0, X(subject), 1e-5, "at a tenth of the way");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void AOneShotEndsOnceAndIsRecycledInTheSameFrame()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                Calls calls = new Calls();
                GameObject subject = stage.Made("One shot");
                LocalPositionAnimation a = Move(subject, 1f, 0f, calls);
                QuibAnimationPump.Tick(0.6f);
                Assert.Near(6.0, X(subject), 1e-5, "at 0.6");
                QuibAnimationPump.Tick(0.6f);
                Assert.Equal(10f, X(subject), "the end value written");
                Assert.Equal(1, calls.completed, "completed once");
                Assert.False(a.running, "no longer running");
                Assert.Equal(0, QuibAnimationPump.Instance.RunningCount, "out of the running list");
                QuibAnimationPump.Tick(0.6f);
                Assert.Equal(1, calls.completed, "never again");
                Assert.True(ReferenceEquals(a, QuibAnimationPump.Instance.GetAnimation(QuibAnimation.ANIM_TYPE.LOCAL_POSITION)),
                            "back in its kind's free list");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void AnEndlessPingPongReflectsTheOvershoot()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                Calls calls = new Calls();
                GameObject subject = stage.Made("Ping pong");
                LocalPositionAnimation a = Move(subject, -1f, 0f, calls);
                QuibAnimationPump.Tick(0.5f);
                QuibAnimationPump.Tick(1.25f);
                Assert.Near(0.25, a.time, 1e-6, "1.75 reflected at 1");
                Assert.Equal(-1f, a.direction, "running backwards");
                Assert.Near(2.5, X(subject), 1e-5, "written at 0.25");
                QuibAnimationPump.Tick(0.5f);
                Assert.Near(0.25, a.time, 1e-6, "-0.25 reflected at 0");
                Assert.Equal(1f, a.direction, "forwards again");
                Assert.Equal(2, calls.started, "started again at the return to the start");
                Assert.Equal(0, calls.completed, "an endless animation never completes by itself");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void ThePingPongRepeatDelayWaitsTheDelayLessTheOvershoot()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                Calls calls = new Calls();
                GameObject subject = stage.Made("Repeat delay");
                LocalPositionAnimation a = Move(subject, -1f, 0.25f, calls);
                a.repeatDelay = true;
                QuibAnimationPump.Tick(0.3f);
                Assert.Near(0.05, a.time, 1e-6, "the delay is over");
                QuibAnimationPump.Tick(1f);
                Assert.Near(0.95, a.time, 1e-6, "reflected at the end");
                QuibAnimationPump.Tick(1f);
                Assert.Near(0.2, a.waitLeft, 1e-6, "0.25 less the overshoot of 0.05");
                Assert.Equal(0f, a.time, "the pass starts again at 0");
                Assert.Equal(0f, X(subject), "written at the start, never before it");
                QuibAnimationPump.Tick(0.3f);
                Assert.Equal(2, calls.started, "started again when the repeated delay ran out");
                Assert.Near(0.1, a.time, 1e-6, "and runs on");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void EndlessRepetitionWithAndWithoutTheRepeatDelay()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                Calls plain = new Calls();
                GameObject first = stage.Made("Endless");
                LocalPositionAnimation a = Move(first, -1f, 0f, plain);
                a.pingPong = false;
                QuibAnimationPump.Tick(1.25f);
                Assert.Near(0.25, a.time, 1e-6, "the next pass at 0.25");
                Assert.Equal(2, plain.started, "started again at once");
                Assert.Near(2.5, X(first), 1e-5, "TO replays the same stretch");

                Calls waiting = new Calls();
                GameObject second = stage.Made("Endless with delay");
                LocalPositionAnimation b = Move(second, -1f, 0.5f, waiting);
                b.pingPong = false;
                b.repeatDelay = true;
                QuibAnimationPump.Tick(0.75f);
                Assert.Near(0.25, b.time, 1e-6, "the first pass after the delay");
                QuibAnimationPump.Tick(1f);
                Assert.Near(0.5, b.waitLeft, 1e-6, "the delay is waited again");
                Assert.Equal(1, waiting.started, "not started before it runs out");
                QuibAnimationPump.Tick(0.6f);
                Assert.Equal(2, waiting.started, "started again after the repeated delay");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void PauseAndResume()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                GameObject subject = stage.Made("Paused");
                LocalPositionAnimation a = Move(subject, 1f, 0f, null);
                QuibAnimationPump.Tick(0.25f);
                a.SetPaused(true);
                QuibAnimationPump.Tick(0.25f);
                Assert.Near(2.5, X(subject), 1e-5, "a paused animation does not move");
                a.SetPaused(false);
                QuibAnimationPump.Tick(0.25f);
                Assert.Near(5.0, X(subject), 1e-5, "and goes on from where it stood");
                QuibAnimationPump.Instance.PauseAll();
                Assert.True(a.paused, "PauseAll pauses it");
                QuibAnimationPump.Instance.ResumeAll();
                Assert.False(a.paused, "ResumeAll resumes it");
                QuibAnimationPump.Tick(1f);
                a.SetPaused(true);
                Assert.False(a.paused, "an animation that is not running cannot be paused");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void TheRunningListIsTickedNewestFirst()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                List<CountingAnimation> order = new List<CountingAnimation>();
                CountingAnimation[] made = new CountingAnimation[3];
                for (int i = 0; i < 3; ++i)
                {
                    made[i] = new CountingAnimation();
                    made[i].order = order;
                    made[i].Begin(5f);
                }
                QuibAnimationPump.Tick(0.1f);
                Assert.Equal(3, order.Count, "each once");
                for (int i = 0; i < 3; ++i)
                    Assert.True(ReferenceEquals(made[2 - i], order[i]), "tick " + i + " is of the animation started " + (2 - i) + "th");
            }
            finally { AnimationStage.FreshPump(); stage.Discard(); }
        }

        [CorvaTest]
        public static void ACompletedCallbackThatStartsAndStopsOthersDuringTheWalk()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                // Ticked in the order newest, ender, oldest; the ender ends at this tick and its
                // callback stops the one ticked before it and the one still to come, and starts two.
                CountingAnimation oldest = new CountingAnimation();
                oldest.Begin(5f);
                CountingAnimation ender = new CountingAnimation();
                ender.Begin(0.05f);
                CountingAnimation newest = new CountingAnimation();
                newest.Begin(5f);
                CountingAnimation middle = new CountingAnimation();
                CountingAnimation spare = new CountingAnimation();
                spare.Begin(5f);
                ender.completedDelegate = delegate(QuibAnimation a)
                {
                    QuibAnimationPump.Instance.StopAnimation(newest);
                    QuibAnimationPump.Instance.StopAnimation(oldest);
                    middle.Begin(5f);
                    QuibAnimationPump.Recycle(spare);
                };
                QuibAnimationPump.Tick(0.1f);
                Assert.Equal(1, spare.ticks, "the newest, ticked before the callback, once");
                Assert.Equal(1, newest.ticks, "ticked once before it was stopped");
                Assert.Equal(1, ender.ticks, "the ender once");
                Assert.Equal(0, oldest.ticks, "stopped before its turn: not ticked");
                Assert.Equal(0, middle.ticks, "started during the walk: not in this frame");
                Assert.Equal(1, QuibAnimationPump.Instance.RunningCount, "only the one started by the callback runs");
                QuibAnimationPump.Tick(0.1f);
                Assert.Equal(1, middle.ticks, "the next frame ticks it once");
                Assert.Equal(1, ender.ticks, "the ended one is gone");
            }
            finally { AnimationStage.FreshPump(); stage.Discard(); }
        }

        [CorvaTest]
        public static void AnAnimationThatThrowsIsDroppedAndTheOthersGoOn()
        {
            AnimationStage.FreshPump();
            CapturedLog.Clear();
            CountingAnimation good = new CountingAnimation();
            good.Begin(5f);
            CountingAnimation broken = new CountingAnimation();
            broken.throwOnTick = true;
            broken.Begin(5f);
            QuibAnimationPump.Tick(0.1f);
            QuibAnimationPump.Tick(0.1f);
            Assert.Equal(1, broken.ticks, "dropped after the step that threw");
            Assert.Equal(2, good.ticks, "the other goes on");
            Assert.Equal(1, CapturedLog.CountContaining("a broken animation"), "the exception logged once");
            Assert.Equal(1, QuibAnimationPump.Instance.RunningCount, "only the good one runs");
            AnimationStage.FreshPump();
        }

        [CorvaTest]
        public static IEnumerator TheFrameLoopRunsOnRealTimeAndANegativeScaleFreezes()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            GameObject subject = stage.Made("Looped");
            LocalPositionAnimation a = Move(subject, 100f, 0f, null);
            yield return null;
            yield return null;
            float before = a.time;
            yield return 30;
            Assert.Near(before + 0.5, a.time, 1e-4, "30 frames of the fake clock move it half a second");
            QuibAnimationPump.timeScale = -1f;
            Assert.Equal(0f, QuibAnimationPump.timeScale, "a negative scale is stored as 0");
            yield return null;
            float frozen = a.time;
            yield return 10;
            Assert.Equal(frozen, a.time, "frozen");
            Assert.False(a.paused, "without being paused");
            QuibAnimationPump.timeScale = 1f;
            // The application paused: the next delta leaves the paused time out.
            // The application paused for two frames: the next delta after the resume takes them
            // back, so the animation stands where it stood when the pause began.
            yield return null;
            float atPause = a.time;
            QuibAnimationPump.Instance.OnApplicationPause(true);
            yield return 2;
            QuibAnimationPump.Instance.OnApplicationPause(false);
            yield return null;
            Assert.Near(atPause + 1.0 / 60.0, a.time, 1e-4, "only the frame after the resume counts");
            stage.Discard();
            AnimationStage.FreshPump();
        }

        [CorvaTest]
        public static IEnumerator ADisabledPumpStartsItsLoopAgain()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            GameObject subject = stage.Made("Restarted");
            LocalPositionAnimation a = Move(subject, 100f, 0f, null);
            yield return 2;
            QuibAnimationPump.Instance.gameObject.SetActive(false);
            yield return 2;
            QuibAnimationPump.Instance.gameObject.SetActive(true);
            yield return 3;
            float before = a.time;
            yield return 10;
            Assert.Near(before + 10.0 / 60.0, a.time, 1e-4, "the loop runs again, once");
            stage.Discard();
            AnimationStage.FreshPump();
        }

        [CorvaTest]
        public static void PoolsAndTheFactory()
        {
            AnimationStage.FreshPump();
            Assert.True(QuibAnimationPump.CreateAnimation((QuibAnimation.ANIM_TYPE)21) == null, "kind 21 is none");
            Assert.True(QuibAnimationPump.Instance.GetAnimation((QuibAnimation.ANIM_TYPE)(-1)) == null, "nor is -1");
            string[] names = { "ClipPlaybackAnimation", "SpriteColorAnimation", "MaterialColorAnimation", "TextColorAnimation", "LocalPositionAnimation",
                               "PositionRecoilAnimation", "PositionJitterAnimation", "PositionWobbleAnimation", "PositionSwayAnimation",
                               "LocalScaleAnimation", "ScaleRecoilAnimation", "LocalRotationAnimation", "RotationRecoilAnimation",
                               "RotationSwayAnimation", "RotationWobbleAnimation", "AudioVolumeAnimation", "AudioPitchAnimation",
                               "ScreenPositionAnimation", "SpriteAlphaAnimation", "TextAlphaAnimation", "LocalEulerAnimation" };
            for (int kind = 0; kind < 21; ++kind)
            {
                QuibAnimation made = QuibAnimationPump.CreateAnimation((QuibAnimation.ANIM_TYPE)kind);
                Assert.Equal(names[kind], made.GetType().Name, "kind " + kind);
                Assert.Equal(kind, (int)made.type, "its type");
            }
            QuibAnimation first = QuibAnimationPump.CreateAnimation(QuibAnimation.ANIM_TYPE.LOCAL_SCALE);
            QuibAnimation second = QuibAnimationPump.CreateAnimation(QuibAnimation.ANIM_TYPE.LOCAL_SCALE);
            first.data = "held";
            first.pingPong = false;
            QuibAnimationPump.Recycle(first);
            QuibAnimationPump.Recycle(second);
            QuibAnimationPump.Recycle(second);
            Assert.True(first.data == null && first.pingPong, "reset for reuse");
            QuibAnimationPump pump = QuibAnimationPump.Instance;
            Assert.True(ReferenceEquals(second, pump.GetAnimation(QuibAnimation.ANIM_TYPE.LOCAL_SCALE)), "the last recycled first");
            Assert.True(ReferenceEquals(first, pump.GetAnimation(QuibAnimation.ANIM_TYPE.LOCAL_SCALE)), "then the one before");
            Assert.False(ReferenceEquals(first, pump.GetAnimation(QuibAnimation.ANIM_TYPE.LOCAL_SCALE)), "a twice recycled one is listed once");
        }

        [CorvaTest]
        public static void ALevelLoadAbandonsAndADestroyedPumpIsRebuiltEmpty()
        {
            AnimationStage.FreshPump();
            CorvaEngine.Object.DestroyImmediate(QuibAnimationPump.Instance.gameObject);
            Assert.False(QuibAnimationPump.Exists, "no pump");
            Assert.False(QuibAnimationPump.Exists, "asking does not make one");
            Stage stage = new Stage();
            try
            {
                Calls calls = new Calls();
                LocalPositionAnimation a = Move(stage.Made("Abandoned"), 1f, 0f, calls);
                QuibAnimationPump.Instance.OnLevelWasLoaded(3);
                Assert.Equal(0, QuibAnimationPump.Instance.RunningCount, "nothing runs");
                Assert.Equal(0, calls.completed, "abandoned without a callback");
                Assert.False(a.running, "not running");
                Move(stage.Made("Dropped"), 1f, 0f, null);
                QuibAnimationPump old = QuibAnimationPump.Instance;
                CorvaEngine.Object.DestroyImmediate(old.gameObject);
                Assert.False(QuibAnimationPump.Exists, "gone");
                Assert.Equal(0, QuibAnimationPump.Instance.RunningCount, "the new pump starts empty");
                Assert.True(QuibAnimationPump.Instance != old, "a new pump");
                Assert.Equal(QuibAnimationPump.kObjectName, QuibAnimationPump.Instance.gameObject.name, "on its own object");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void WarmRestartsAllocateNothing()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                GameObject subject = stage.Made("Warm");
                AnimationCallback again = delegate(QuibAnimation a) { ((LocalPositionAnimation)a).Restart(); };
                EasingFunction linear = AnimationStage.Linear;
                for (int i = 0; i < 500; ++i)
                    LocalPositionAnimation.Do(subject, QuibAnimation.ANIM_MODE.BY, Vector3.one, linear, 0.05f + i * 0.0001f, 0f, null, again);
                for (int i = 0; i < 100; ++i)
                    QuibAnimationPump.Tick(1f / 60f);
                long before = GC.GetTotalMemory(false);
                for (int i = 0; i < 1000; ++i)
                    QuibAnimationPump.Tick(1f / 60f);
                long after = GC.GetTotalMemory(false);
                Assert.Equal(500, QuibAnimationPump.Instance.RunningCount, "all restart");
                Assert.Equal(0L, after - before, "bytes allocated over 1,000 warm frames");
            }
            finally { stage.Discard(); AnimationStage.FreshPump(); }
        }
    }
}
