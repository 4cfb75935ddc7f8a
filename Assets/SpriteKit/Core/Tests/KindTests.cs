// The animation kinds on live subjects, with a child script counting the change messages; the
// expected values are worked from the kinds' formulas with the pump's Tick driven by exact deltas.
using System;
using System.Collections;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;

namespace SpriteKitTests.KindTests
{
    public static class KindTests
    {
        static readonly EasingFunction kLinear = QuibAnimation.GetEasingFunction(QuibAnimation.EASING_TYPE.LINEAR);

        static void Finite(Vector3 v, string what)
        {
            Assert.True(!float.IsNaN(v.x + v.y + v.z) && !float.IsInfinity(v.x + v.y + v.z), what + " is finite: " + v);
        }

        [CorvaTest]
        public static void APositionMovesAndSendsOneMessageAStepAndOneAtTheEnd()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                ChangeCounter counter;
                GameObject subject = AnimationStage.Subject(stage, "Mover", out counter);
                Calls calls = new Calls();
                LocalPositionAnimation.Do(subject, QuibAnimation.ANIM_MODE.TO, new Vector3(10f, 0f, 0f), kLinear, 1f, 0f, null, calls.Completed);
                Assert.Equal(0, counter.positions, "the start itself sends nothing");
                QuibAnimationPump.Tick(0.25f);
                QuibAnimationPump.Tick(0.25f);
                SpriteHarness.Near(new Vector3(5f, 0f, 0f), subject.transform.localPosition, "half way after 0.5 s");
                Assert.Equal(2, counter.positions, "one message a step");
                QuibAnimationPump.Tick(0.75f);
                Assert.Equal(new Vector3(10f, 0f, 0f), subject.transform.localPosition, "End writes the end");
                Assert.Equal(3, counter.positions, "and sends one more");
                Assert.Equal(1, calls.completed, "completed once");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void ASubjectDestroyedMidRunEndsItsAnimationOnce()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                GameObject subject = stage.Made("Doomed");
                Calls calls = new Calls();
                LocalPositionAnimation.Do(subject, QuibAnimation.ANIM_MODE.BY, Vector3.one, kLinear, 1f, 0f, null, calls.Completed);
                LocalScaleAnimation.Do(subject, QuibAnimation.ANIM_MODE.BY, Vector3.one, kLinear, -1f, 0f, null, calls.Completed);
                PositionWobbleAnimation.Do(subject, Vector3.one, Vector3.one, 1f, 0f, null, calls.Completed);
                QuibAnimationPump.Tick(0.1f);
                CorvaEngine.Object.DestroyImmediate(subject);
                QuibAnimationPump.Tick(0.1f);
                QuibAnimationPump.Tick(0.1f);
                Assert.Equal(3, calls.completed, "each completed once");
                Assert.Equal(0, QuibAnimationPump.Instance.RunningCount, "all dropped");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void FromToShowsTheStartAtOnceAndToReReadsItAfterTheDelay()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                GameObject now = stage.Made("From to");
                LocalPositionAnimation.Do(now, QuibAnimation.ANIM_MODE.FROM_TO, new Vector3(3f, 0f, 0f), new Vector3(5f, 0f, 0f), kLinear, 1f, 0f, null, null);
                Assert.Equal(new Vector3(3f, 0f, 0f), now.transform.localPosition, "the start at once");
                GameObject later = stage.Made("From to, delayed");
                LocalPositionAnimation.Do(later, QuibAnimation.ANIM_MODE.FROM_TO, new Vector3(3f, 0f, 0f), new Vector3(5f, 0f, 0f), kLinear, 1f, 0.5f, null, null);
                Assert.Equal(Vector3.zero, later.transform.localPosition, "kept during the delay");

                GameObject moved = stage.Made("To, delayed");
                LocalPositionAnimation to = LocalPositionAnimation.Do(moved, QuibAnimation.ANIM_MODE.TO, new Vector3(10f, 0f, 0f), kLinear, 1f, 0.5f, null, null);
                moved.transform.localPosition = new Vector3(4f, 0f, 0f);
                QuibAnimationPump.Tick(0.6f);
                Assert.Equal(4f, to.start.x, "the start read again when the delay ran out");
                QuibAnimationPump.Tick(1f);
                Assert.Equal(14f, moved.transform.localPosition.x, "the new start plus the change taken at the start");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void RestartInEachMode()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                QuibAnimation.ANIM_MODE[] modes = { QuibAnimation.ANIM_MODE.BY, QuibAnimation.ANIM_MODE.TO, QuibAnimation.ANIM_MODE.FROM_TO };
                float[] expectedEnd = { 4f, 2f, 2f };
                for (int i = 0; i < 3; ++i)
                {
                    GameObject subject = stage.Made("Restarted " + modes[i]);
                    LocalPositionAnimation a = LocalPositionAnimation.Do(subject, modes[i], Vector3.zero, new Vector3(2f, 0f, 0f), kLinear, 1f, 0f, null, null);
                    QuibAnimationPump.Tick(2f);
                    Assert.Equal(2f, subject.transform.localPosition.x, modes[i] + ": the first run's end");
                    a = (LocalPositionAnimation)QuibAnimationPump.Instance.GetAnimation(QuibAnimation.ANIM_TYPE.LOCAL_POSITION);
                    a.Start(subject, modes[i], Vector3.zero, new Vector3(2f, 0f, 0f), kLinear, 1f, 0f, null, null);
                    subject.transform.localPosition = new Vector3(2f, 0f, 0f);
                    a.Restart();
                    QuibAnimationPump.Tick(2f);
                    Assert.Equal(expectedEnd[i], subject.transform.localPosition.x, modes[i] + ": only BY starts again from where it stands");
                }
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void ScaleByMultipliesAndToReaches()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                ChangeCounter counter;
                GameObject by = AnimationStage.Subject(stage, "Scaled by", out counter);
                by.transform.localScale = new Vector3(1f, 3f, 1f);
                LocalScaleAnimation.Do(by, QuibAnimation.ANIM_MODE.BY, new Vector3(2f, 2f, 2f), kLinear, 1f, 0f, null, null);
                GameObject to = stage.Made("Scaled to");
                to.transform.localScale = new Vector3(1f, 3f, 1f);
                LocalScaleAnimation.Do(to, QuibAnimation.ANIM_MODE.TO, new Vector3(2f, 2f, 2f), kLinear, 1f, 0f, null, null);
                QuibAnimationPump.Tick(0.5f);
                SpriteHarness.Near(new Vector3(1.5f, 4.5f, 1.5f), by.transform.localScale, "BY half way");
                QuibAnimationPump.Tick(0.6f);
                SpriteHarness.Near(new Vector3(2f, 6f, 2f), by.transform.localScale, "BY ends at the product");
                SpriteHarness.Near(new Vector3(2f, 2f, 2f), to.transform.localScale, "TO at the destination");
                Assert.Equal(2, counter.scales, "the scale message a step and at the end");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void RotationsEndOnTheirQuaternionAndStayUnitLength()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                ChangeCounter counter;
                GameObject subject = AnimationStage.Subject(stage, "Turned", out counter);
                LocalRotationAnimation a = LocalRotationAnimation.Do(subject, QuibAnimation.ANIM_MODE.BY, Vector3.zero, new Vector3(0f, 90f, 0f), kLinear, -1f, 0f, null, null);
                a.pingPong = false;
                QuibAnimationPump.Tick(0.5f);
                Quaternion q = Quaternion.Euler(0f, 90f, 0f);
                Assert.Near(q.y, a.end.y, 1e-6, "the end is the Euler rotation");
                for (int i = 0; i < 5; ++i)
                    QuibAnimationPump.Tick(0.7f);
                Quaternion e = a.end;
                double endLength = Math.Sqrt(e.x * e.x + e.y * e.y + e.z * e.z + e.w * e.w);
                Assert.True(Math.Abs(endLength - 1.0) > 0.1, "the components add: the end is off unit length (" + endLength + ")");
                Quaternion w = subject.transform.localRotation;
                Assert.Near(1.0, Math.Sqrt(w.x * w.x + w.y * w.y + w.z * w.z + w.w * w.w), 1e-5, "what the transform holds is a rotation");
                Assert.Equal(6, counter.rotations, "one rotation message a step");
                // Ended, it writes its end as it is, off unit length: the transform holds that end's
                // rotation, at unit length.
                a.StopAndEnd();
                Quaternion ended = subject.transform.localRotation;
                Assert.Near(1.0, Math.Sqrt(ended.x * ended.x + ended.y * ended.y + ended.z * ended.z + ended.w * ended.w), 1e-5,
                            "the end the transform holds is a rotation");
                Assert.Near(e.y / endLength, ended.y, 1e-5, "in the end's direction (y)");
                Assert.Near(e.w / endLength, ended.w, 1e-5, "in the end's direction (w)");

                GameObject euler = stage.Made("Euler");
                LocalEulerAnimation.Do(euler, QuibAnimation.ANIM_MODE.TO, new Vector3(0f, 0f, 60f), kLinear, 1f, 0f, null, null);
                QuibAnimationPump.Tick(0.5f);
                Assert.Near(30.0, euler.transform.localEulerAngles.z, 1e-3, "the angle half way");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void ScreenPositionWithoutAnAnchorLogsOneErrorAndRunsNothing()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                CapturedLog.Clear();
                GameObject bare = stage.Made("Unanchored button");
                ScreenPositionAnimation.Do(bare, QuibAnimation.ANIM_MODE.TO, Vector3.one, kLinear, 1f, 0f, null, null);
                Assert.Equal(1, CapturedLog.CountContaining(ScreenPositionAnimation.kMissingAnchor + "Unanchored button"), "one error naming the object");
                Assert.Equal(0, QuibAnimationPump.Instance.RunningCount, "nothing runs");
                QuibAnimation fromRecord = QuibAnimationPump.Instance.GetAnimation(QuibAnimation.ANIM_TYPE.SCREEN_POSITION);
                Assert.False(fromRecord.StartFromParams(bare, new AnimationParams(new QuibTransition())), "a record starts nothing");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void AScreenPositionMovesTheAnchorAndPlacesTheObject()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                Camera camera = stage.Camera("Anchor camera", new Vector3(0f, 0f, -10f), 240f);
                ChangeCounter counter;
                GameObject subject = AnimationStage.Subject(stage, "Anchored", out counter);
                ScreenAnchor anchor = subject.AddComponent(typeof(ScreenAnchor)) as ScreenAnchor;
                anchor.relation.horizontal = ScreenAnchor.ANCHOR_HORIZONTAL.SCREEN_LEFT;
                anchor.relation.vertical = ScreenAnchor.ANCHOR_VERTICAL.SCREEN_BOTTOM;
                anchor.UseCamera(camera);
                anchor.screenPosition = new Vector3(0f, 0f, 5f);
                anchor.PlaceNow();
                int placedBefore = counter.positions;
                ScreenPositionAnimation.Do(subject, QuibAnimation.ANIM_MODE.FROM_TO, new Vector3(0f, 0f, 5f), new Vector3(100f, 40f, 5f), kLinear, 1f, 0f, null, null);
                QuibAnimationPump.Tick(0.5f);
                SpriteHarness.Near(new Vector3(50f, 20f, 5f), anchor.screenPosition, "the screen position half way");
                SpriteHarness.Near(anchor.ComputeWorldPosition(new Vector3(50f, 20f, 5f)), subject.transform.position, "the object placed there");
                QuibAnimationPump.Tick(1f);
                Assert.Equal(new Vector3(100f, 40f, 5f), anchor.screenPosition, "End writes the end");
                SpriteHarness.Near(anchor.ComputeWorldPosition(new Vector3(100f, 40f, 5f)), subject.transform.position, "and places the object");
                Assert.Equal(placedBefore + 2, counter.positions, "the position message a step and at the end");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void ARecoilSitsOnItsRestAtBothEndsAndKicksBetween()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                ChangeCounter counter;
                GameObject subject = AnimationStage.Subject(stage, "Recoiled", out counter);
                subject.transform.localPosition = new Vector3(1f, 2f, 3f);
                PositionRecoilAnimation.Do(subject, new Vector3(4f, 0f, 2f), 1f, 0f, null, null);
                QuibAnimationPump.Tick(0.075f);
                double kick = Math.Pow(2, -0.75);
                SpriteHarness.Near(new Vector3(1f + (float)(4 * kick), 2f, 3f + (float)(2 * kick)), subject.transform.localPosition, 1e-5, "the kick at 0.075");
                QuibAnimationPump.Tick(1f);
                Assert.Equal(new Vector3(1f, 2f, 3f), subject.transform.localPosition, "exactly on its rest at the end");
                Assert.Equal(2, counter.positions, "a message a step and at the end");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void NegativeMagnitudesAreDrawnOnceButRotationSwayKeepsThem()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                GameObject subject = stage.Made("Random kick");
                CorvaEngine.Random.seed = 1234;
                float drawn = CorvaEngine.Random.Range(1f, 5f);
                CorvaEngine.Random.seed = 1234;
                PositionRecoilAnimation r = PositionRecoilAnimation.Do(subject, new Vector3(-5f, 2f, 0f), 1f, 0f, null, null);
                Assert.Equal(new Vector3(drawn, 2f, 0f), r.magnitude, "-5 became CorvaEngine.Random.Range (1, 5) once");

                CorvaEngine.Random.seed = 99;
                float[] expected = new float[3];
                float t = 0.25f;
                for (int i = 0; i < 3; ++i)
                {
                    float amplitude = 2f - t * 2f;
                    expected[i] = CorvaEngine.Random.Range(-amplitude, amplitude);
                }
                GameObject jittered = stage.Made("Jittered");
                PositionJitterAnimation j = PositionJitterAnimation.Do(jittered, new Vector3(2f, 2f, 2f), 1f, 0f, null, null);
                CorvaEngine.Random.seed = 99;
                QuibAnimationPump.Tick(0.25f);
                SpriteHarness.Near(new Vector3(expected[0], expected[1], expected[2]), jittered.transform.localPosition, 1e-6, "a new draw per axis");
                SpriteHarness.Near(new Vector3(1.5f, 1.5f, 1.5f), j.amplitude, "the amplitude falls linearly");

                GameObject swayed = stage.Made("Swayed");
                RotationSwayAnimation s = RotationSwayAnimation.Do(swayed, new Vector3(-5f, 0f, 0f), -1f, 1f, 0f, null, null);
                Assert.Equal(-5f, s.magnitude.x, "kept");
                Assert.Equal(-1f, s.oscillations, "kept");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void ASecondShakeOfAKindLeavesTheObjectOnItsRest()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                GameObject subject = stage.Made("Shaken twice");
                subject.transform.localPosition = new Vector3(1f, 0f, 0f);
                Calls first = new Calls();
                PositionRecoilAnimation.Do(subject, new Vector3(3f, 0f, 0f), 1f, 0f, null, first.Completed);
                QuibAnimationPump.Tick(0.075f);
                Assert.True(subject.transform.localPosition.x > 2f, "displaced");
                PositionRecoilAnimation second = PositionRecoilAnimation.Do(subject, new Vector3(3f, 0f, 0f), 1f, 0f, null, null);
                Assert.Equal(1, first.completed, "the first one ended");
                Assert.Equal(1f, second.rest.x, "the second one's rest is where the first put the object back");
                Assert.Equal(1, QuibAnimationPump.Instance.RunningCount, "only the second runs");
                QuibAnimationPump.Tick(2f);
                Assert.Equal(new Vector3(1f, 0f, 0f), subject.transform.localPosition, "on position at the end");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void ColoursAndAlpha()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite sprite = stage.Sprite("Coloured", Vector3.zero);
                sprite.SetColor(new Color(0.5f, 0.5f, 0.5f, 1f));
                SpriteColorAnimation a = SpriteColorAnimation.Do(sprite, QuibAnimation.ANIM_MODE.BY, new Color(0.5f, 0f, 0f, 0f), kLinear, -1f, 0f, null, null);
                a.pingPong = false;
                QuibAnimationPump.Tick(1.5f);
                QuibAnimationPump.Tick(1f);
                Assert.Near(1.75, sprite.color.r, 1e-5, "BY keeps adding the change: the colour leaves 0 to 1");

                PixelRegionSprite faded = stage.Sprite("Faded", Vector3.zero);
                faded.SetColor(new Color(0.2f, 0.4f, 0.6f, 1f));
                SpriteAlphaAnimation.Do(faded, QuibAnimation.ANIM_MODE.TO, new Color(0f, 0f, 0f, 0f), kLinear, 1f, 0f, null, null);
                faded.SetColor(new Color(1f, 1f, 1f, 1f));
                QuibAnimationPump.Tick(0.25f);
                Color c = faded.color;
                Assert.True(Math.Abs(c.r - 0.2f) < 1e-6 && Math.Abs(c.g - 0.4f) < 1e-6 && Math.Abs(c.b - 0.6f) < 1e-6,
                            "the r, g and b taken at the start are written over the change: " + c);
                Assert.Near(0.75, c.a, 1e-6, "the alpha a quarter down");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void AudioVolumeByFromPointTwo()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                GameObject holder = stage.Made("Voiced");
                AudioSource source = holder.AddComponent(typeof(AudioSource)) as AudioSource;
                Assert.True(source != null, "an audio source");
                source.volume = 0.2f;
                AudioVolumeAnimation.Do(source, QuibAnimation.ANIM_MODE.BY, 0.5f, kLinear, 1f, 0f, null, null);
                QuibAnimationPump.Tick(0.5f);
                Assert.Near(0.45, source.volume, 1e-5, "half way");
                QuibAnimationPump.Tick(0.6f);
                Assert.Near(0.7, source.volume, 1e-6, "ends at 0.7");
                QuibAnimationPump.Instance.StopAnimationsOf(holder);
                source.pitch = 1f;
                AudioPitchAnimation.Do(source, QuibAnimation.ANIM_MODE.TO, 2f, kLinear, 1f, 0f, null, null);
                QuibAnimationPump.Instance.StopAnimationsOf(holder, true);
                Assert.Equal(1, QuibAnimationPump.Instance.RunningCount, "the game object's stop does not reach the source's animation");
                QuibAnimationPump.Instance.StopAnimationsOf(source, true);
                Assert.Equal(2f, source.pitch, "stopped to its end through the source");
            }
            finally { stage.Discard(); }
        }

        // The volume animation heard: a looping square wave of amplitude 0.5 on a source faded from
        // 1 to 0 over one second of the frame loop. The mix is rendered offline a block at a time
        // after each frame, and its level over the frame's last block is the level at full volume
        // times the volume the animation wrote (the mixer ramps a change across one block, so
        // the last of two blocks stands at the new volume).
        [CorvaTest]
        public static IEnumerator TheMixedOutputFollowsTheVolumeAnimation()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            AudioClip clip = null;
            Assert.True(Native.UseOfflineAudio(true), "the audio system on the offline output");
            try
            {
                int rate = Native.AudioOutputRate(), block = Native.AudioBlockFrames();
                Assert.True(rate > 0 && block > 0, "a rate and a block size");
                float[] square = new float[rate];
                for (int i = 0; i < square.Length; ++i)
                    square[i] = (i / 50) % 2 == 0 ? 0.5f : -0.5f;
                clip = AudioClip.Create("square", square.Length, 1, rate, false, false);
                clip.SetData(square, 0);
                GameObject holder = stage.Made("Faded");
                AudioSource source = holder.AddComponent(typeof(AudioSource)) as AudioSource;
                source.clip = clip;
                source.loop = true;
                source.volume = 1f;
                source.Play();
                yield return null;
                double full = LastBlockLevel(Native.RenderAudio(2 * block), block);
                Assert.True(full > 0.2, "the square wave is heard at full volume: " + full);

                AudioVolumeAnimation.Do(source, QuibAnimation.ANIM_MODE.TO, 0f, kLinear, 1f, 0f, null, null);
                bool sawHalf = false;
                for (int frame = 0; frame < 75; ++frame)
                {
                    yield return null;
                    double level = LastBlockLevel(Native.RenderAudio(2 * block), block);
                    float volume = source.volume;
                    Assert.Near(full * volume, level, 0.02 * full, "frame " + frame + " at volume " + volume);
                    sawHalf |= Math.Abs(volume - 0.5f) < 0.05f;
                }
                Assert.True(sawHalf, "the fade passed through half volume");
                Assert.Equal(0f, source.volume, "the fade ended at 0");
                Assert.True(LastBlockLevel(Native.RenderAudio(2 * block), block) < 1e-6, "and the mix is silent");
            }
            finally
            {
                stage.Discard();
                if (clip != null)
                    CorvaEngine.Object.DestroyImmediate(clip);
                Native.UseOfflineAudio(false);
                AnimationStage.FreshPump();
            }
        }

        // Root mean square of the left channel over the last block of interleaved stereo frames.
        static double LastBlockLevel(float[] stereo, int block)
        {
            int frames = stereo.Length / 2;
            Assert.True(frames >= block, "a whole block rendered");
            double sum = 0;
            for (int f = frames - block; f < frames; ++f)
                sum += (double)stereo[2 * f] * stereo[2 * f];
            return Math.Sqrt(sum / block);
        }

        [CorvaTest]
        public static void ANewRecordAndItsCopy()
        {
            QuibTransition owner = new QuibTransition();
            AnimationParams p = new AnimationParams(owner);
            Assert.True(p.owner == owner, "its owner");
            Assert.Equal(QuibAnimation.ANIM_MODE.TO, p.mode, "mode TO");
            Assert.Equal(new Color(1f, 1f, 1f, 1f), p.color, "white");
            Assert.Equal(new Color(1f, 1f, 1f, 1f), p.color2, "white");
            Assert.Equal("", p.clipName, "an empty clip name");
            Assert.True(p.delay == 0f && p.duration == 0f && p.amount == 0f && p.amount2 == 0f, "zero numbers");
            Assert.True(p.vector == Vector3.zero && p.vector2 == Vector3.zero && p.vector3 == Vector3.zero, "zero vectors");
            Assert.True(!p.pingPong && !p.restartOnRepeat && !p.repeatDelay, "no loop flags");
            Assert.Equal(QuibAnimation.EASING_TYPE.LINEAR, p.easing, "linear");

            AnimationParams other = new AnimationParams(new QuibTransition());
            other.vector3 = new Vector3(1f, 2f, 3f);
            other.clipName = "Wave";
            other.amount2 = 0.5f;
            other.pingPong = true;
            p.CopyFrom(other);
            Assert.True(p.owner == owner, "the owner is kept");
            Assert.Equal(new Vector3(1f, 2f, 3f), p.vector3, "vector3 copied");
            Assert.True(p.clipName == "Wave" && p.amount2 == 0.5f && p.pingPong, "the rest copied");
        }

        [CorvaTest]
        public static void AThousandBadRecordsNeverThrowNorWriteANonFiniteValue()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                System.Random random = new System.Random(20261219);
                float[] odd = { float.NaN, float.PositiveInfinity, float.NegativeInfinity, -1f, 0f, 0.25f, -0.5f, 2f };
                GameObject[] subjects = new GameObject[8];
                for (int i = 0; i < subjects.Length; ++i)
                {
                    subjects[i] = stage.Made("Bad records " + i);
                    if (i % 2 == 0)
                        subjects[i].AddComponent(typeof(ScreenAnchor));
                }
                CapturedLog.Clear();
                int refused = 0;
                for (int n = 0; n < 1000; ++n)
                {
                    AnimationParams p = new AnimationParams(new QuibTransition());
                    p.delay = odd[random.Next(odd.Length)];
                    p.duration = odd[random.Next(odd.Length)];
                    p.mode = (QuibAnimation.ANIM_MODE)random.Next(-1, 4);
                    p.easing = (QuibAnimation.EASING_TYPE)random.Next(-2, 44);
                    p.vector = new Vector3(odd[random.Next(odd.Length)], 1f, 2f);
                    p.vector2 = new Vector3(1f, odd[random.Next(odd.Length)], 0f);
                    p.color = new Color(odd[random.Next(odd.Length)], 1f, 1f, 1f);
                    p.amount = odd[random.Next(odd.Length)];
                    p.clipName = random.Next(2) == 0 ? null : "Clip";
                    QuibAnimation.ANIM_TYPE kind = (QuibAnimation.ANIM_TYPE)random.Next(-1, 23);
                    QuibAnimation a = QuibAnimationPump.Instance.GetAnimation(kind);
                    if (a == null)
                        continue;
                    bool finite = p.IsFinite();
                    bool started = a.StartFromParams(subjects[random.Next(subjects.Length)], p);
                    Assert.False(started && !finite, "a record holding a value that is not finite never starts (" + kind + ")");
                    if (!started)
                    {
                        if (!finite)
                            ++refused;
                        QuibAnimationPump.Recycle(a);
                    }
                }
                for (int frame = 0; frame < 100; ++frame)
                    QuibAnimationPump.Tick(frame % 7 == 0 ? 0.5f : 1f / 60f);
                foreach (GameObject s in subjects)
                {
                    Finite(s.transform.localPosition, s.name + " position");
                    Finite(s.transform.localScale, s.name + " scale");
                    Finite(s.transform.localEulerAngles, s.name + " rotation");
                }
                Assert.True(refused > 0, "some records were refused");
                int logged = CapturedLog.CountContaining("refused: its parameters hold a value that is not finite");
                // Kinds whose subject lacks their component refuse first, without a word.
                Assert.True(logged > 0 && logged <= refused, logged + " refusal errors for " + refused + " refused records");
                Assert.Equal(0, CapturedLog.CountContaining("dropped: its step threw"), "no step threw");
            }
            finally { stage.Discard(); AnimationStage.FreshPump(); }
        }
    }
}
