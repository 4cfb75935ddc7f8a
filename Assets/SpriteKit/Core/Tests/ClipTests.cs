// The clip kind's steps: its Play and Blend calls go to the runner's scripted doubles of the
// legacy animation calls (which record them), on a component that reports its clip playing as the
// test says; and the same steps on a real Animation component once its calls are registered.
using System;
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitTests.ClipTests
{
    public class ScriptedClipAnimation : ClipPlaybackAnimation
    {
        public readonly Animation clips = new Animation();
        public bool playing = true;

        protected override Animation ClipsOf(GameObject gameObject) { return clips; }
        // The double has no native object: it compares equal to null, and is there all the same.
        protected override bool HasClips(GameObject gameObject) { return true; }
        protected override bool IsPlaying(Animation component, string name) { return playing; }
    }

    public static class ClipTests
    {
        [CorvaTest]
        public static void DurationAndWeightZeroPlaysOtherwiseItBlends()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                GameObject subject = stage.Made("Clipped");
                float[,] cases = { { 0f, 0f }, { 0.5f, 0f }, { 0f, 2f }, { 0.25f, 1.5f } };
                string[] expected = { "Play walk 0", "Blend walk 0.5 0", "Blend walk 0 2", "Blend walk 0.25 1.5" };
                for (int i = 0; i < expected.Length; ++i)
                {
                    Calls calls = new Calls();
                    ScriptedClipAnimation a = new ScriptedClipAnimation();
                    Native.TakeScriptedDoubleCalls();
                    a.Start(subject, "walk", cases[i, 0], cases[i, 1], 0f, calls.Started, calls.Completed);
                    Assert.Equal(1, calls.started, "started at once without a delay");
                    QuibAnimationPump.Tick(0.1f);
                    Assert.Equal(expected[i] + "\n", Native.TakeScriptedDoubleCalls(), "weight " + cases[i, 0] + ", duration " + cases[i, 1]);
                    QuibAnimationPump.Tick(0.1f);
                    Assert.True(a.running, "running while the clip plays");
                    a.playing = false;
                    QuibAnimationPump.Tick(0.1f);
                    Assert.Equal(1, calls.completed, "completed when it no longer plays");
                    Assert.Equal("", Native.TakeScriptedDoubleCalls(), "started once only");
                }
            }
            finally { stage.Discard(); AnimationStage.FreshPump(); }
        }

        [CorvaTest]
        public static void WithADelayTheStartedCallbackNeverRuns()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                Calls calls = new Calls();
                ScriptedClipAnimation a = new ScriptedClipAnimation();
                Native.TakeScriptedDoubleCalls();
                a.Start(stage.Made("Delayed clip"), null, 0f, 0f, 0.5f, calls.Started, calls.Completed);
                QuibAnimationPump.Tick(0.3f);
                Assert.Equal("", Native.TakeScriptedDoubleCalls(), "nothing played while the delay runs");
                QuibAnimationPump.Tick(0.3f);
                Assert.Equal("Play  0\n", Native.TakeScriptedDoubleCalls(), "a missing name plays the empty name");
                a.playing = false;
                QuibAnimationPump.Tick(0.1f);
                Assert.Equal(0, calls.started, "never started");
                Assert.Equal(1, calls.completed, "completed");
            }
            finally { stage.Discard(); AnimationStage.FreshPump(); }
        }

        [CorvaTest]
        public static void AnObjectWithoutAnAnimationStartsNothing()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                QuibAnimation a = QuibAnimationPump.Instance.GetAnimation(QuibAnimation.ANIM_TYPE.CLIP_PLAYBACK);
                Assert.False(a.StartFromParams(stage.Made("No clips"), new AnimationParams(new QuibTransition())), "false");
                ClipPlaybackAnimation.Do(stage.Made("No clips either"), "walk", 0f, 0f, 0f, null, null);
                Assert.Equal(0, QuibAnimationPump.Instance.RunningCount, "nothing runs");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.Animation::IsPlaying")]
        [NeedsInternalCall("CorvaEngine.Animation::Play")]
        public static void ARealClipPlaysAndEndsTheAnimation()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                GameObject subject = stage.Made("Real clips");
                Animation clips = subject.AddComponent(typeof(Animation)) as Animation;
                Assert.True(clips != null, "an Animation component");
                AnimationClip clip = new AnimationClip();
                clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0f, 0f, 0.1f, 1f));
                clips.AddClip(clip, "step");
                Calls calls = new Calls();
                ClipPlaybackAnimation.Do(subject, "step", 0f, 0f, 0f, null, calls.Completed);
                QuibAnimationPump.Tick(0.01f);
                Assert.True(clips.IsPlaying("step"), "the clip plays");
                for (int i = 0; i < 100 && calls.completed == 0; ++i)
                {
                    clips.Stop("step");
                    QuibAnimationPump.Tick(0.01f);
                }
                Assert.Equal(1, calls.completed, "completed once the clip stopped");
            }
            finally { stage.Discard(); }
        }
    }
}
