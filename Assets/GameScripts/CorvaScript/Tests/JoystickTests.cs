// The touch joystick under touches put on the screen frame by frame (frames of 1/60 s): its
// start-up, the tap window, fingers taken over between controls, the stick's boundary, the dead
// zone, the pad's offsets and alpha, and touches the input layer can hand over that make no sense.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace CorvaScriptTests
{
    public static class JoystickTests
    {
        const float kSize = 64f;

        // A stick of a 64-pixel picture centred on the viewport point.
        static TouchJoystick Stick(string name, Vector2 viewport)
        {
            GUITexture picture = ScriptFixture.Picture(name, viewport, new Rect(-kSize / 2, -kSize / 2, kSize, kSize));
            return (TouchJoystick)picture.gameObject.AddComponent(typeof(TouchJoystick));
        }

        static Vector2 Centre(TouchJoystick stick)
        {
            return stick.guiCenter;
        }

        [CorvaTest]
        public static IEnumerator StartUpMakesThePicturesRectangleAbsolute()
        {
            ScriptFixture.Fresh();
            TouchJoystick stick = Stick("Stick", new Vector2(0.25f, 0.5f));
            stick.transform.position = new Vector3(0.25f, 0.5f, 3f);
            yield return 1;
            float x = 0.25f * Screen.width - 32f, y = 0.5f * Screen.height - 32f;
            Rect rest = stick.defaultRect;
            Assert.Near(x, rest.x, 1e-3, "rest x: the inset moved by the position times the screen width");
            Assert.Near(y, rest.y, 1e-3, "rest y");
            Assert.Equal(kSize, rest.width, "width kept");
            Vector3 placed = stick.transform.position;
            Assert.Equal("0 0 3", placed.x + " " + placed.y + " " + placed.z, "x and y zeroed, z kept");
            Rect drawn = stick.gui.pixelInset;
            Assert.Near(x, drawn.x, 1e-3, "the picture drawn at its rest rectangle");
            Assert.Near(y, drawn.y, 1e-3, "the picture drawn at its rest rectangle");
            Assert.Near(x + 32f, stick.guiCenter.x, 1e-3, "centre x");
            Assert.Near(y + 32f, stick.guiCenter.y, 1e-3, "centre y");
            Assert.Equal("32 32", stick.guiTouchOffset.x + " " + stick.guiTouchOffset.y, "half the rest size");
            Assert.Near(x - 32f, stick.boundary.min.x, 1e-3, "boundary min x");
            Assert.Near(x + 32f, stick.boundary.max.x, 1e-3, "boundary max x");
            Assert.Near(y - 32f, stick.boundary.min.y, 1e-3, "boundary min y");
            Assert.Near(y + 32f, stick.boundary.max.y, 1e-3, "boundary max y");
            Assert.True(stick.gui.HitTest(new Vector3(x + 1f, y + 1f, 0f)), "hit where it is drawn");
            Assert.Equal(-1, stick.lastFingerId, "idle");
            ScriptFixture.Fresh();
        }

        [CorvaTest]
        public static IEnumerator TwoTapsInTheWindowCountTwoAndATapAfterItOne()
        {
            ScriptFixture.Fresh();
            TouchJoystick stick = Stick("Stick", new Vector2(0.5f, 0.5f));
            yield return 1;
            Vector2 centre = Centre(stick);
            ScriptFixture.Touch(1, ScriptFixture.kBegan, centre);
            yield return 1;
            Assert.Equal(1, stick.tapCount, "first tap");
            Assert.Near(0.3, stick.tapTimeWindow, 1e-6, "the window opened at 0.3 s");
            Assert.Equal(0.3f, TouchJoystick.TapTimeDelta, "the window's length");
            ScriptFixture.Touch(1, ScriptFixture.kEnded, centre);
            yield return 1;
            Assert.Equal(-1, stick.lastFingerId, "let go");
            yield return 1;
            ScriptFixture.Touch(2, ScriptFixture.kBegan, centre);
            yield return 1;
            Assert.Equal(2, stick.tapCount, "second tap within 0.3 s");
            ScriptFixture.Touch(2, ScriptFixture.kEnded, centre);
            yield return 1;
            // Past the window: 0.3 s is 18 frames; the count falls to 0 in the frame after it closes.
            for (int i = 0; i < 20; ++i)
                yield return 1;
            Assert.Equal(0, stick.tapCount, "the window closed");
            ScriptFixture.Touch(3, ScriptFixture.kBegan, centre);
            yield return 1;
            Assert.Equal(1, stick.tapCount, "a tap after the window starts again");
            ScriptFixture.Fresh();
        }

        [CorvaTest]
        public static IEnumerator AFingerSlidingIntoAnotherControlIsTakenOverButASecondFingerIsNot()
        {
            ScriptFixture.Fresh();
            TouchJoystick left = Stick("Left", new Vector2(0.25f, 0.5f));
            TouchJoystick right = Stick("Right", new Vector2(0.75f, 0.5f));
            yield return 1;
            ScriptFixture.Touch(1, ScriptFixture.kBegan, Centre(left) + new Vector2(10f, 0f));
            yield return 1;
            int finger = left.lastFingerId;
            Assert.True(finger != -1, "the left control latched the finger");
            Assert.Equal(-1, right.lastFingerId, "the right one did not");
            Assert.True(left.position.x > 0.3f, "the left stick deflected: " + left.position.x);

            ScriptFixture.Touch(1, ScriptFixture.kMoved, Centre(right));
            yield return 1;
            Assert.Equal(finger, right.lastFingerId, "the right control took the finger over");
            Assert.Equal(-1, left.lastFingerId, "the left one let it go");
            Assert.Equal("0 0", left.position.x + " " + left.position.y, "and reset its position");
            Assert.Near(left.defaultRect.x, left.gui.pixelInset.x, 1e-4, "its knob back at rest");
            ScriptFixture.Touch(1, ScriptFixture.kEnded, Centre(right));
            yield return 1;
            yield return 1;

            // One finger on each: the second landing leaves the first control's finger alone.
            ScriptFixture.Touch(4, ScriptFixture.kBegan, Centre(left) + new Vector2(-10f, 0f));
            yield return 1;
            int first = left.lastFingerId;
            ScriptFixture.Touch(5, ScriptFixture.kBegan, Centre(right));
            yield return 1;
            Assert.Equal(first, left.lastFingerId, "the left control keeps its finger");
            Assert.True(right.lastFingerId != -1 && right.lastFingerId != first, "the right one has the second");
            Assert.True(left.position.x < -0.3f, "the left stick still deflected: " + left.position.x);
            ScriptFixture.Fresh();
        }

        [CorvaTest]
        public static IEnumerator AStickDraggedPastItsBoundaryStaysAtTheEdge()
        {
            ScriptFixture.Fresh();
            TouchJoystick stick = Stick("Stick", new Vector2(0.5f, 0.5f));
            yield return 1;
            Vector2 centre = Centre(stick);
            ScriptFixture.Touch(1, ScriptFixture.kBegan, centre);
            yield return 1;
            Assert.Equal("0 0", stick.position.x + " " + stick.position.y, "a finger on the centre");
            Vector2[] far = { new Vector2(200f, 150f), new Vector2(-200f, -150f), new Vector2(-90f, 70f) };
            string[] expected = { "1 1", "-1 -1", "-1 1" };
            for (int i = 0; i < far.Length; ++i)
            {
                ScriptFixture.Touch(1, ScriptFixture.kMoved, centre + far[i]);
                yield return 1;
                Rect knob = stick.gui.pixelInset;
                float edgeX = far[i].x > 0f ? stick.boundary.max.x : stick.boundary.min.x;
                float edgeY = far[i].y > 0f ? stick.boundary.max.y : stick.boundary.min.y;
                Assert.Near(edgeX, knob.x, 1e-3, "knob x at the edge, drag " + i);
                Assert.Near(edgeY, knob.y, 1e-3, "knob y at the edge, drag " + i);
                Assert.Equal(kSize, knob.width, "size kept");
                Assert.Equal(expected[i], stick.position.x + " " + stick.position.y, "output, drag " + i);
            }
            ScriptFixture.Touch(1, ScriptFixture.kEnded, centre + far[0]);
            yield return 1;
            Assert.Equal("0 0", stick.position.x + " " + stick.position.y, "back at rest when the finger lifts");
            ScriptFixture.Fresh();
        }

        [CorvaTest]
        public static IEnumerator TheDeadZoneCutsSmallOutputsAndNormalizeRescalesTheRest()
        {
            ScriptFixture.Fresh();
            TouchJoystick stick = Stick("Stick", new Vector2(0.5f, 0.5f));
            stick.deadZone = new Vector2(0.2f, 0.2f);
            stick.normalize = true;
            yield return 1;
            Vector2 centre = Centre(stick);
            // Deflection d is a finger d half-sizes from the centre; (|d| - 0.2) / 0.8 keeps the sign.
            float[][] cases = { new[] { 0.6f, 0.5f }, new[] { 0.1f, 0f }, new[] { -0.6f, -0.5f }, new[] { 0.2f, 0f }, new[] { 0.95f, 0.9375f } };
            int finger = 10;
            foreach (float[] c in cases)
            {
                Vector2 at = centre + new Vector2(c[0] * 32f, -c[0] * 32f);
                ScriptFixture.Touch(finger, ScriptFixture.kBegan, at);
                yield return 1;
                Assert.Near(c[1], stick.position.x, 1e-4, "x from " + c[0]);
                Assert.Near(-c[1], stick.position.y, 1e-4, "y from " + -c[0]);
                ScriptFixture.Touch(finger, ScriptFixture.kEnded, at);
                yield return 1;
                ++finger;
            }
            stick.normalize = false;
            ScriptFixture.Touch(finger, ScriptFixture.kBegan, centre + new Vector2(0.6f * 32f, 0.1f * 32f));
            yield return 1;
            Assert.Near(0.6, stick.position.x, 1e-4, "without normalize the value is kept");
            Assert.Equal(0f, stick.position.y, "below the dead zone still 0");
            ScriptFixture.Fresh();
        }

        [CorvaTest]
        public static IEnumerator APadMeasuresTheFingerFromWhereItLandedAndShowsWhileTouched()
        {
            ScriptFixture.Fresh();
            // Without a texture the zone is the scene's.
            GUITexture picture = ScriptFixture.Picture("Pad", new Vector2(0f, 0f), new Rect(0f, 0f, 0f, 0f));
            TouchJoystick pad = (TouchJoystick)picture.gameObject.AddComponent(typeof(TouchJoystick));
            pad.touchPad = true;
            pad.touchZone = new Rect(20f, 30f, 120f, 80f);
            yield return 1;
            Assert.Near(0.025, pad.gui.color.a, 1e-6, "at rest");
            Vector2 down = new Vector2(70f, 60f);
            ScriptFixture.Touch(1, ScriptFixture.kBegan, down);
            yield return 1;
            Assert.Near(0.15, pad.gui.color.a, 1e-6, "touched");
            Assert.Equal("0 0", pad.position.x + " " + pad.position.y, "resting where it landed");
            Assert.Near(down.x, pad.fingerDownPos.x, 1e-3, "where it landed");
            yield return 1;
            Assert.Equal("0 0", pad.position.x + " " + pad.position.y, "still resting");
            // Half the zone's width (60) and height (40) either way give full deflection; beyond it clamps.
            Vector2[] moves = { new Vector2(60f, 40f), new Vector2(-60f, -40f), new Vector2(30f, -20f), new Vector2(-200f, 100f) };
            string[] expected = { "1 1", "-1 -1", "0.5 -0.5", "-1 1" };
            for (int i = 0; i < moves.Length; ++i)
            {
                ScriptFixture.Touch(1, ScriptFixture.kMoved, down + moves[i]);
                yield return 1;
                Assert.Near(float.Parse(expected[i].Split(' ')[0], System.Globalization.CultureInfo.InvariantCulture), pad.position.x, 1e-4, "x, move " + i);
                Assert.Near(float.Parse(expected[i].Split(' ')[1], System.Globalization.CultureInfo.InvariantCulture), pad.position.y, 1e-4, "y, move " + i);
            }
            ScriptFixture.Touch(1, ScriptFixture.kEnded, down);
            yield return 1;
            Assert.Near(0.025, pad.gui.color.a, 1e-6, "at rest again");
            Assert.Equal(-1, pad.lastFingerId, "let go");
            ScriptFixture.Touch(2, ScriptFixture.kBegan, new Vector2(10f, 10f));
            yield return 1;
            Assert.Equal(-1, pad.lastFingerId, "a finger outside the zone is not taken");
            ScriptFixture.Fresh();
        }

        [CorvaTest]
        public static IEnumerator TouchesThatMakeNoSenseLeaveTheControlsWhole()
        {
            ScriptFixture.Fresh();
            TouchJoystick stick = Stick("Stick", new Vector2(0.5f, 0.5f));
            TouchJoystick gone = Stick("Gone", new Vector2(0.2f, 0.2f));
            // A control without a picture reports and sits idle.
            GameObject bare = ScriptFixture.Make("Bare");
            TouchJoystick pictureless = (TouchJoystick)bare.AddComponent(typeof(TouchJoystick));
            yield return 1;
            Assert.True(pictureless.gui == null, "no picture");
            // A control collected and destroyed since: latching a finger must pass it by.
            Object.DestroyImmediate(gone.gameObject);
            Vector2 centre = Centre(stick);
            // An end of a finger never seen beginning, then more fingers than the table may hold,
            // then points far outside the screen.
            ScriptFixture.Touch(40, ScriptFixture.kEnded, centre);
            yield return 1;
            Assert.Equal(-1, stick.lastFingerId, "an ended finger leaves the control idle");
            for (int i = 0; i < 24; ++i)
                ScriptFixture.Touch(50 + i, ScriptFixture.kBegan, centre + new Vector2(i, 0f));
            yield return 1;
            Assert.True(stick.lastFingerId != -1, "one of them drives it");
            Assert.True(Mathf.Abs(stick.position.x) <= 1f && Mathf.Abs(stick.position.y) <= 1f, "in range");
            for (int i = 0; i < 24; ++i)
                ScriptFixture.Touch(50 + i, ScriptFixture.kMoved, new Vector2(1e30f, -1e30f));
            yield return 1;
            Assert.True(Mathf.Abs(stick.position.x) <= 1f && Mathf.Abs(stick.position.y) <= 1f,
                "far points clamp: " + stick.position.x + " " + stick.position.y);
            for (int i = 0; i < 24; ++i)
                ScriptFixture.Touch(50 + i, ScriptFixture.kCanceled, centre);
            yield return 1;
            yield return 1;
            Assert.Equal(-1, stick.lastFingerId, "every finger gone");
            Assert.Equal("0 0", stick.position.x + " " + stick.position.y, "at rest");
            Assert.Equal(-1, pictureless.lastFingerId, "the pictureless control never took a finger");
            ScriptFixture.Fresh();
        }

        [CorvaTest]
        public static IEnumerator DisableSwitchesTheControlOffAndTheNextSceneCollectsAgain()
        {
            ScriptFixture.Fresh();
            TouchJoystick first = Stick("First", new Vector2(0.5f, 0.5f));
            yield return 1;
            Assert.True(TouchJoystick.enumeratedJoysticks, "collected in its first frame");
            Assert.Equal(1, TouchJoystick.joysticks.Length, "one control");
            TouchJoystick second = Stick("Second", new Vector2(0.2f, 0.5f));
            yield return 1;
            Assert.Equal(1, TouchJoystick.joysticks.Length, "collected once: a later one is not in it");
            first.Disable();
            Assert.False(first.gameObject.activeSelf, "switched off");
            Assert.False(TouchJoystick.enumeratedJoysticks, "to be collected again");
            yield return 1;
            Assert.Equal(1, TouchJoystick.joysticks.Length, "the active one");
            Assert.True(ReferenceEquals(TouchJoystick.joysticks[0], second), "the second");
            ScriptFixture.Fresh();
        }
    }
}
