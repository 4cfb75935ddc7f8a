// Tilt buttons on a real push button, fed through the sensors layer: the running average of a
// steady 0.6 g worked here, the press on the ninth frame and only once, the thresholds that count
// as inside, the records the control receives, and a sample that is not finite dropped.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    // A push button that keeps every record handed to its input entry.
    public class RecordingButton : UIPushButton
    {
        public readonly List<POINTER_INFO> received = new List<POINTER_INFO>();

        public override void ReceivePointer(POINTER_INFO pointer)
        {
            received.Add(pointer);
            base.ReceivePointer(pointer);
        }
    }

    public static class TiltButtonTests
    {
        static TiltButton Button(string name, out RecordingButton control)
        {
            GameObject holder = SceneFixture.Make(name);
            control = holder.AddComponent<RecordingButton>();
            return holder.AddComponent<TiltButton>();
        }

        [CorvaTest]
        public static IEnumerator ASteadyTiltPressesOnTheNinthFrameOnce()
        {
            SceneFixture.Fresh();
            RecordingButton control;
            TiltButton tilt = Button("Tilt", out control);
            try
            {
                Native.FeedAcceleration(0.6f, 0.2f, -0.9f, 1);
                List<float> averages = new List<float>();
                List<int> pressedAt = new List<int>();
                bool wasPressed = false;
                for (int frame = 1; frame <= 14; ++frame)
                {
                    yield return null;
                    averages.Add(tilt.smoothedTilt);
                    if (tilt.pressed && !wasPressed)
                        pressedAt.Add(frame);
                    wasPressed = tilt.pressed;
                }
                Assert.True(tilt.control == control, "the control found on the object");
                // From 0, a = (0.6 + 4 a) / 5 each frame; the axis (1, 0, 0) takes x alone.
                float expected = 0f;
                string[] published = { "0.12", "0.216", "0.2928", "0.35424", "0.40339", "0.44271", "0.47417", "0.49934", "0.51947" };
                for (int i = 0; i < averages.Count; ++i)
                {
                    expected = (0.6f + 4f * expected) / 5f;
                    Assert.Near(expected, averages[i], 1e-6, "frame " + (i + 1));
                    if (i < published.Length)
                        Assert.Near(double.Parse(published[i]), averages[i], 6e-6, "frame " + (i + 1) + " as published");
                }
                Assert.Equal("9", string.Join(",", pressedAt.ConvertAll(f => f.ToString()).ToArray()), "pressed on the ninth frame only");
                Assert.Equal(1, control.received.Count, "one record");
                POINTER_INFO press = control.received[0];
                Assert.Equal(PointerEvent.Down, press.pointerEvent, "a press, kind 1");
                POINTER_INFO bare = default(POINTER_INFO);
                bare.pointerEvent = PointerEvent.Down;
                Assert.True(press.Equals(bare), "nothing else set: no camera, ray or position");

                Native.FeedAcceleration(0f, 0f, 0f, 1);
                int released = 0;
                for (int frame = 1; frame <= 10 && tilt.pressed; ++frame)
                {
                    yield return null;
                    released = frame;
                }
                Assert.False(tilt.pressed, "released once the average is back inside");
                // 0.6 (0.8)^n at frame 9 + n falls to 0.5 or below after one frame at zero.
                Assert.Equal(1, released, "on the first frame inside");
                Assert.Equal(2, control.received.Count, "one more record");
                POINTER_INFO release = control.received[1];
                bare.pointerEvent = PointerEvent.Up;
                Assert.True(release.Equals(bare), "a release, kind 2, with nothing else set");
            }
            finally
            {
                Native.FeedAcceleration(0f, 0f, 0f, 1);
            }
        }

        [CorvaTest]
        public static void AnAverageOnAThresholdReleasesAndNeverPresses()
        {
            SceneFixture.Fresh();
            RecordingButton control;
            TiltButton tilt = Button("Tilt", out control);
            tilt.control = control;
            foreach (float edge in new[] { 0.5f, -0.5f })
            {
                tilt.pressed = false;
                tilt.smoothedTilt = edge;
                tilt.Step(edge);
                Assert.Equal(edge, tilt.smoothedTilt, "the average stays on " + edge);
                Assert.False(tilt.pressed, "on " + edge + ": no press");
                tilt.pressed = true;
                tilt.Step(edge);
                Assert.False(tilt.pressed, "a pressed button on " + edge + " releases");
            }
            Assert.Equal(2, control.received.Count, "two releases");
            Assert.True(control.received.TrueForAll(r => r.pointerEvent == PointerEvent.Up), "both releases");
            // A tilt to the other side presses as well.
            tilt.smoothedTilt = -0.5f;
            tilt.Step(-0.6f);
            Assert.True(tilt.pressed, "beyond -0.5 presses");
        }

        [CorvaTest]
        public static void ASampleThatIsNotFiniteIsDroppedAndACountBelowOneIsOne()
        {
            SceneFixture.Fresh();
            RecordingButton control;
            TiltButton tilt = Button("Tilt", out control);
            tilt.control = control;
            tilt.smoothedTilt = 0.3f;
            foreach (float bad in new[] { float.NaN, float.PositiveInfinity, float.NegativeInfinity })
            {
                tilt.Step(bad);
                Assert.Equal(0.3f, tilt.smoothedTilt, "the average kept after " + bad);
                Assert.False(tilt.pressed, "no press from " + bad);
            }
            tilt.Step(0.8f);
            Assert.Near((0.8 + 4 * 0.3) / 5, tilt.smoothedTilt, 1e-6, "the next sample counts as usual");
            Assert.Equal(0, control.received.Count, "nothing sent");
            // A count of samples below 1 takes each sample as it is.
            foreach (int count in new[] { 0, -3 })
            {
                tilt.sampleCount = count;
                tilt.Step(0.2f);
                Assert.Equal(0.2f, tilt.smoothedTilt, "a count of " + count);
            }
        }

        [CorvaTest]
        public static IEnumerator WithoutAControlNothingHappens()
        {
            SceneFixture.Fresh();
            TiltButton tilt = SceneFixture.Make("Bare").AddComponent<TiltButton>();
            try
            {
                Native.FeedAcceleration(3f, 0f, 0f, 1);
                yield return 3;
                Assert.True(tilt.control == null, "no control on the object");
                Assert.Equal(0f, tilt.smoothedTilt, "no sample taken");
                Assert.False(tilt.pressed, "not pressed");
            }
            finally
            {
                Native.FeedAcceleration(0f, 0f, 0f, 1);
            }
        }
    }
}
