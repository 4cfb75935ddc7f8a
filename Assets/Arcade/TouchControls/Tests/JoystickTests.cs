// The touch joystick through the engine's frames with fingers in the shell's touch table: the tap
// window, which finger owns a stick, the dead zone with normalising, the reset with no finger, a
// finger taken by another joystick, and a pad's value from its zone.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace TouchControlTests
{
    public static class JoystickTests
    {
        static readonly Rect kKnob = new Rect(100f, 100f, 64f, 64f);

        // The knob's centre on the screen once the display scale is applied.
        static Vector2 Centre(Joystick stick)
        {
            return stick.guiCenter;
        }

        static void Done(params Joystick[] sticks)
        {
            Native.ClearTouches();
            foreach (Joystick s in sticks)
                Object.Destroy(s.gameObject);
        }

        [CorvaTest]
        public static IEnumerator WakingScalesTheRectanglesAndStartDerivesTheCentreAndBoundary()
        {
            TouchFixture.Begin();
            Joystick stick = TouchFixture.MakeJoystick("Stick", kKnob, false, false);
            yield return 1;
            float s = TouchFixture.Scale;
            Assert.Equal(new Rect(100f * s, 100f * s, 64f * s, 64f * s), stick.gui.pixelInset, "the knob at the display scale");
            Assert.Equal(stick.gui.pixelInset, stick.defaultRect, "the rectangle at start");
            Assert.True(TouchFixture.Near(32f * s, stick.guiTouchOffset.x) && TouchFixture.Near(32f * s, stick.guiTouchOffset.y), "half the knob");
            Assert.True(TouchFixture.Near(132f * s, stick.guiCenter.x) && TouchFixture.Near(132f * s, stick.guiCenter.y), "the knob's centre");
            // The origin's range: its rest, 100, half a knob either way.
            Assert.True(TouchFixture.Near(68f * s, stick.boundary.xMin) && TouchFixture.Near(132f * s, stick.boundary.xMax), "x range");
            Assert.True(TouchFixture.Near(68f * s, stick.boundary.yMin) && TouchFixture.Near(132f * s, stick.boundary.yMax), "y range");
            // The ring: twice the knob each way around its centre.
            Assert.Equal(new Rect(132f * s - 64f * s, 132f * s - 64f * s, 128f * s, 128f * s), stick.companion.pixelInset, "the ring");
            Assert.Equal(-1, stick.lastFingerId, "free");
            Done(stick);
        }

        [CorvaTest]
        public static IEnumerator TwoTapsWithinTheWindowCountTwoAndATapAfterItCountsOne()
        {
            TouchFixture.Begin();
            Joystick stick = TouchFixture.MakeJoystick("Stick", kKnob, false, false);
            yield return 1;
            Vector2 at = Centre(stick);
            TouchFixture.Down(1, at);
            TouchFixture.EndFrame();
            yield return 1;
            Assert.Equal(1, stick.tapCount, "the first tap");
            Assert.True(stick.IsPressed(), "the finger holds the stick");
            TouchFixture.Up(1, at);
            TouchFixture.EndFrame();
            yield return 1;
            Assert.False(stick.IsPressed(), "lifted");
            TouchFixture.EndFrame();
            yield return 5;
            TouchFixture.Down(2, at);
            TouchFixture.EndFrame();
            yield return 1;
            Assert.Equal(2, stick.tapCount, "a second tap within 0.3 s");
            TouchFixture.Up(2, at);
            TouchFixture.EndFrame();
            yield return 1;
            TouchFixture.EndFrame();
            // 0.3 s is 18 frames of the host's clock; the window closes, and the count with it.
            yield return 24;
            Assert.Equal(0, stick.tapCount, "the count goes with the window");
            TouchFixture.Down(3, at);
            TouchFixture.EndFrame();
            yield return 1;
            Assert.Equal(1, stick.tapCount, "a tap after the window starts a new series");
            Done(stick);
        }

        [CorvaTest]
        public static IEnumerator ASecondFingerTakesAStickOnlyWhenItDoesNotCentreOnTouch()
        {
            TouchFixture.Begin();
            Joystick plain = TouchFixture.MakeJoystick("Plain", kKnob, false, false);
            yield return 1;
            Vector2 at = Centre(plain);
            TouchFixture.Down(1, at);
            TouchFixture.Down(2, at + new Vector2(4f, 4f));
            TouchFixture.EndFrame();
            yield return 1;
            // The touch table numbers the fingers from 0 in the order they landed.
            Assert.Equal(1, plain.lastFingerId, "the second finger on the knob takes a plain stick");
            Done(plain);
            yield return 1;

            Joystick centring = TouchFixture.MakeJoystick("Centring", kKnob, false, true);
            centring.touchZone = new Rect(0f, 0f, Screen.width / 2f, Screen.height);
            yield return 1;
            Vector2 first = new Vector2(50f, 60f), second = new Vector2(90f, 100f);
            TouchFixture.Down(1, first);
            TouchFixture.Down(2, second);
            TouchFixture.EndFrame();
            yield return 1;
            Assert.Equal(0, centring.lastFingerId, "a centring stick keeps its first finger");
            Assert.True(TouchFixture.Near(first.x, centring.guiCenter.x) && TouchFixture.Near(first.y, centring.guiCenter.y),
                        "its centre jumped to the first finger: " + centring.guiCenter);
            Done(centring);
        }

        [CorvaTest]
        public static IEnumerator TheDeadZoneWithNormalisingMapsPointSixToAHalfAndPointOneToNothing()
        {
            TouchFixture.Begin();
            Joystick stick = TouchFixture.MakeJoystick("Stick", kKnob, false, false);
            stick.deadZone = new Vector2(0.2f, 0.2f);
            stick.normalize = true;
            yield return 1;
            Vector2 c = Centre(stick);
            float half = stick.guiTouchOffset.x;
            TouchFixture.Down(1, c);
            TouchFixture.EndFrame();
            yield return 1;
            // deflection -> value: (|d| - 0.2) / 0.8 with its sign, 0 inside the zone.
            float[,] cases = { { 0.6f, 0.5f }, { 0.1f, 0f }, { -0.6f, -0.5f }, { 1f, 1f }, { 0.2f, 0f } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                float d = cases[i, 0];
                TouchFixture.Move(1, new Vector2(c.x + d * half, c.y - d * half));
                TouchFixture.EndFrame();
                yield return 1;
                Assert.Near(cases[i, 1], stick.value.x, 1e-4, "x at " + d);
                Assert.Near(-cases[i, 1], stick.value.y, 1e-4, "y at " + (-d));
            }
            Done(stick);
        }

        [CorvaTest]
        public static IEnumerator WithNoTouchAndNoMouseTheStickIsBackAtItsRectangleWithValueZero()
        {
            TouchFixture.Begin();
            Joystick stick = TouchFixture.MakeJoystick("Stick", kKnob, false, false);
            yield return 1;
            Vector2 c = Centre(stick);
            TouchFixture.Down(1, c);
            TouchFixture.EndFrame();
            yield return 1;
            TouchFixture.Move(1, c + new Vector2(1000f, 1000f));
            TouchFixture.EndFrame();
            yield return 1;
            Assert.Near(1.0, stick.value.x, 1e-4, "the knob clamped at the right of its range");
            Assert.Near(1.0, stick.value.y, 1e-4, "and at its top");
            Assert.False(stick.gui.pixelInset.Equals(stick.defaultRect), "moved");
            Native.ClearTouches();
            TouchFixture.EndFrame();
            yield return 1;
            Assert.Equal(stick.defaultRect, stick.gui.pixelInset, "back at its start rectangle");
            Assert.Equal(0f, stick.value.x, "x at rest");
            Assert.Equal(0f, stick.value.y, "y at rest");
            Assert.Equal(-1, stick.lastFingerId, "free");
            Done(stick);
        }

        [CorvaTest]
        public static IEnumerator AFingerTakenByAnotherJoystickResetsTheOneThatHeldIt()
        {
            TouchFixture.Begin();
            Joystick stick = TouchFixture.MakeJoystick("Stick", kKnob, false, false);
            Joystick pad = TouchFixture.MakeJoystick("Pad", new Rect(200f, 300f, 100f, 100f), true, false);
            yield return 1;
            Assert.Equal(pad.gui.pixelInset, pad.touchZone, "a pad's zone is its texture");
            Assert.Near(0.25, pad.gui.color.a, 1e-6, "a pad at rest");
            List<string> taken = new List<string>();
            JoystickTouchHandler note = delegate (Joystick source, int finger) { taken.Add(source.name + " " + finger); };
            Joystick.touchStarted += note;
            Vector2 c = Centre(stick);
            TouchFixture.Down(1, c + new Vector2(10f, 0f));
            TouchFixture.EndFrame();
            yield return 1;
            Assert.Equal("Stick 0", string.Join(",", taken.ToArray()), "the stick takes the finger and says so");
            Assert.True(stick.value.x > 0.1f, "and follows it");
            Rect zone = pad.touchZone;
            TouchFixture.Move(1, new Vector2(zone.x + zone.width / 2f, zone.y + zone.height / 2f));
            TouchFixture.EndFrame();
            yield return 1;
            Joystick.touchStarted -= note;
            Assert.Equal("Stick 0,Pad 0", string.Join(",", taken.ToArray()), "the pad takes it on entering its zone");
            Assert.Equal(0, pad.lastFingerId, "the pad holds the finger");
            Assert.Equal(-1, stick.lastFingerId, "the stick let it go");
            Assert.Equal(stick.defaultRect, stick.gui.pixelInset, "and is back at rest");
            Assert.Equal(0f, stick.value.x, "with no value");
            Done(stick, pad);
        }

        [CorvaTest]
        public static IEnumerator APadReadsTheFingerAcrossItsZoneAndShowsItsTouchedAlpha()
        {
            TouchFixture.Begin();
            Joystick pad = TouchFixture.MakeJoystick("Pad", new Rect(0f, 0f, 200f, 100f), true, false);
            yield return 1;
            Rect zone = pad.touchZone;
            TouchFixture.Down(1, new Vector2(zone.x + zone.width * 0.75f, zone.y + zone.height * 0.5f));
            TouchFixture.EndFrame();
            yield return 1;
            Assert.Near(0.5, pad.value.x, 1e-3, "three quarters across is half right");
            Assert.Near(0.0, pad.value.y, 1e-3, "the middle row");
            Assert.Near(0.4, pad.gui.color.a, 1e-6, "touched");
            Rect marker = pad.companion.pixelInset;
            Assert.True(marker.x >= zone.x && marker.xMax <= zone.xMax + 1e-3f, "the marker stays in the pad");
            TouchFixture.Up(1, new Vector2(zone.x + zone.width * 0.75f, zone.y + zone.height * 0.5f));
            TouchFixture.EndFrame();
            yield return 1;
            Assert.Near(0.25, pad.gui.color.a, 1e-6, "at rest again");
            Assert.Equal(0f, pad.value.x, "no value");
            Done(pad);
        }
    }
}

namespace TouchControlTests
{
    public static class SteeringTests
    {
        [CorvaTest]
        public static void TheWheelsStepGoesTheShortWayRoundThroughHalfATurn()
        {
            // last, angle, step in degrees.
            float[,] cases = {
                { 170f, -170f, 20f }, { -170f, 170f, -20f }, { 10f, 30f, 20f }, { 30f, 10f, -20f },
                { 90f, -90f, 180f }, { -90f, 90f, -180f }, { 0f, 0f, 0f }, { 179f, -179f, 2f },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
                Assert.Near(cases[i, 2], SteeringWheel.AngleStep(cases[i, 0], cases[i, 1]), 1e-4,
                            "from " + cases[i, 0] + " to " + cases[i, 1]);
        }

        [CorvaTest]
        public static IEnumerator CirclingTheStickTurnsTheWheelAgainstTheClockAsASteeringValue()
        {
            TouchFixture.Begin();
            GameObject holder = TouchFixture.ScreenObject("Controls");
            Joystick stick = TouchFixture.MakeJoystick(SteeringWheel.JoystickName, new Rect(100f, 100f, 64f, 64f), false, false);
            stick.transform.parent = holder.transform;
            GameObject wheelObject = TouchFixture.ScreenObject("Wheel");
            wheelObject.transform.parent = holder.transform;
            wheelObject.AddComponent<GUITexture>();
            SteeringWheel wheel = wheelObject.AddComponent<SteeringWheel>();
            Assert.True(wheel.joystick == stick, "the wheel finds its sibling joystick");
            yield return 1;
            Vector2 c = stick.guiCenter;
            float r = 0.9f * stick.guiTouchOffset.x;
            // A quarter turn against the clock in six frames, each 15 degrees, from the right.
            TouchFixture.Down(1, new Vector2(c.x + r, c.y));
            TouchFixture.EndFrame();
            yield return 1;
            Assert.True(wheel.IsPressed(), "pressed with its joystick");
            for (int k = 1; k <= 6; ++k)
            {
                float a = k * 15f * (float)System.Math.PI / 180f;
                TouchFixture.Move(1, new Vector2(c.x + r * Mathf.Cos(a), c.y + r * Mathf.Sin(a)));
                TouchFixture.EndFrame();
                yield return 1;
            }
            // 15 degrees a frame at 60 frames a second is 900 degrees a second, against the clock: a
            // negative rate, and the smoothed value is clamped to a full turn.
            Assert.True(wheel.value.x < -0.5f, "steering left: " + wheel.value.x);
            Assert.True(wheel.value.x >= -1f, "within -1..1");
            Assert.Near(0.4, wheel.texture.color.a, 1e-6, "pressed alpha");
            Native.ClearTouches();
            TouchFixture.EndFrame();
            yield return 1;
            Assert.Near(0.25, wheel.texture.color.a, 1e-6, "idle alpha");
            Assert.False(wheel.IsPressed(), "released");
            // Hidden, the wheel takes its stick with it (a stick left showing still takes touches).
            wheel.SetHidden(true);
            Assert.False(wheelObject.activeSelf, "the wheel hidden");
            Assert.False(stick.gameObject.activeSelf, "its stick hidden");
            wheel.SetHidden(false);
            Assert.True(wheelObject.activeSelf && stick.gameObject.activeSelf, "both shown again");
            Native.ClearTouches();
            Object.Destroy(holder);
        }
    }
}

namespace TouchControlTests
{
    public static class TouchZoneLayoutTests
    {
        [CorvaTest]
        public static void TheZoneIsOneHalfOfTheScreenAsHeldInPortraitInEveryOrientation()
        {
            TouchFixture.Begin();
            Native.SetScreenSize(1136, 640);
            int before = OrientationManager.currentOrientation;
            OrientationManager.currentOrientation = 3;
            GameObject pad = TouchFixture.ScreenObject("Pad");
            pad.AddComponent<GUITexture>();
            Joystick stick = pad.AddComponent<Joystick>();
            TouchZoneLayout right = pad.AddComponent<TouchZoneLayout>();
            right.rightHalf = true;
            right.ApplyOrientation(3);
            Assert.Equal(new Rect(320f, 0f, 320f, 1136f), stick.touchZone, "landscape: the right half of the portrait screen");
            right.rightHalf = false;
            OrientationManager.currentOrientation = 1;
            Native.SetScreenSize(640, 1136);
            right.ApplyOrientation(1);
            Assert.Equal(new Rect(0f, 0f, 320f, 1136f), stick.touchZone, "portrait: the left half");
            OrientationManager.currentOrientation = before;
            Object.DestroyImmediate(pad);
        }
    }
}
