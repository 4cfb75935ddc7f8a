// The pad-driven controls on a real character controller: camera-relative movement along the
// camera's ground directions at speed 5 and its double-tap jump that must be re-armed by letting
// the pad go, the player-relative camera pivot's slide targets and smoothing, the side-scroller's
// jump once per press, and a character standing still.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace CorvaScriptTests
{
    public static class PadControlTests
    {
        const float kG = -9.81f;

        static GameObject Walker(bool onFloor)
        {
            if (onFloor)
                ScriptFixture.Floor();
            GameObject walker = ScriptFixture.Make("Walker", new Vector3(0f, onFloor ? ScriptFixture.kStand : 500f, 0f));
            walker.AddComponent(typeof(CharacterController));
            return walker;
        }

        // A finger on the pad (its own step does not run): the tap count as the test sets it.
        static void Press(TouchJoystick pad, int taps)
        {
            pad.lastFingerId = 7;
            pad.tapCount = taps;
        }

        static void Release(TouchJoystick pad)
        {
            pad.lastFingerId = -1;
            pad.tapCount = 0;
        }

        [CorvaTest]
        public static IEnumerator CameraRelativeMovesAlongTheCamerasGroundDirections()
        {
            ScriptFixture.Fresh();
            GameObject walker = Walker(true);
            // The camera turned 30 degrees right and pitched 20 down.
            GameObject camera = ScriptFixture.Make("Camera", new Vector3(0f, 3f, -5f));
            camera.transform.rotation = Quaternion.AngleAxis(30f, Vector3.up) * Quaternion.AngleAxis(20f, Vector3.right);
            GameObject pivot = ScriptFixture.Make("Pivot");
            RecordingCameraRelative control = (RecordingCameraRelative)walker.AddComponent(typeof(RecordingCameraRelative));
            control.movePad = ScriptFixture.FixedPad("MovePad");
            control.rotatePad = ScriptFixture.FixedPad("RotatePad");
            control.cameraTransform = camera.transform;
            control.cameraPivot = pivot.transform;
            yield return 2;
            control.movePad.position = new Vector2(0.3f, -0.6f);
            control.moves.Clear();
            yield return 1;
            float dt = Time.deltaTime;
            // The camera's right (cos 30, 0, -sin 30) and forward (sin 30 cos 20, -sin 20, cos 30 cos 20)
            // make 0.3 right - 0.6 forward; on the ground and at 5 x max(0.3, 0.6) = 3 units/s.
            double a = 30.0 * System.Math.PI / 180.0, b = 20.0 * System.Math.PI / 180.0;
            double x = 0.3 * System.Math.Cos(a) - 0.6 * System.Math.Sin(a) * System.Math.Cos(b);
            double z = -0.3 * System.Math.Sin(a) - 0.6 * System.Math.Cos(a) * System.Math.Cos(b);
            double length = System.Math.Sqrt(x * x + z * z);
            Vector3 move = control.moves[0];
            Assert.Near(3.0 * x / length * dt, move.x, 1e-5, "x");
            Assert.Near(3.0 * z / length * dt, move.z, 1e-5, "z");
            Assert.Near(kG * dt, move.y, 1e-5, "only gravity's own step down");
            yield return 1;
            Vector3 horizontal = control.character.velocity;
            horizontal.y = 0f;
            Assert.True(Vector3.Dot(horizontal.normalized, walker.transform.forward) > 0.9999f, "it faces where it goes");

            // The rotate pad turns the pivot about the world's up axis, then about its own x.
            control.movePad.position = Vector2.zero;
            control.rotatePad.position = new Vector2(0.5f, -1f);
            yield return 1;
            dt = Time.deltaTime;
            Vector3 angles = pivot.transform.eulerAngles;
            Assert.Near(0.5f * 50f * dt, Mathf.DeltaAngle(0f, angles.y), 1e-3, "pivot yaw");
            Assert.Near(-25f * dt, Mathf.DeltaAngle(0f, angles.x), 1e-3, "pivot pitch");
            ScriptFixture.Fresh();
        }

        [CorvaTest]
        public static IEnumerator CameraRelativeJumpsOnADoubleTapOnlyOnTheGroundAndOncePerPress()
        {
            ScriptFixture.Fresh();
            GameObject walker = Walker(true);
            RecordingCameraRelative control = (RecordingCameraRelative)walker.AddComponent(typeof(RecordingCameraRelative));
            control.movePad = ScriptFixture.FixedPad("MovePad");
            control.rotatePad = ScriptFixture.FixedPad("RotatePad");
            control.cameraTransform = ScriptFixture.Make("Camera").transform;
            yield return 2;
            Press(control.rotatePad, 2);
            control.moves.Clear();
            yield return 1;
            float dt = Time.deltaTime;
            // The jump speed goes in, but gravity in whole besides keeps this frame's move downward.
            Assert.Near((8f + kG) * dt, control.moves[0].y, 1e-4, "a double tap on the ground jumps at 8");
            Assert.False(control.canJump, "spent");
            // In the air a fresh double tap does nothing; landing with the pad still held neither.
            // Lifted with the finger still on the pad (its first frame up there still counts as grounded).
            walker.transform.position = new Vector3(0f, 3f, 0f);
            Press(control.rotatePad, 1);
            yield return 2;
            Press(control.rotatePad, 2);
            bool landed = false;
            for (int i = 0; i < 200 && !landed; ++i)
            {
                Assert.False(control.character.isGrounded, "airborne, frame " + i);
                float vy = control.velocity.y;
                control.moves.Clear();
                yield return 1;
                dt = Time.deltaTime;
                Assert.Near((vy + kG * dt + kG) * dt, control.moves[0].y, 1e-4, "only falling, frame " + i);
                landed = control.character.isGrounded;
            }
            Assert.True(landed, "it lands");
            for (int i = 0; i < 5; ++i)
            {
                control.moves.Clear();
                yield return 1;
                Assert.Near(kG * Time.deltaTime, control.moves[0].y, 1e-5, "held since the air: no jump, frame " + i);
            }
            Release(control.rotatePad);
            yield return 1;
            Assert.True(control.canJump, "letting the pad go re-arms the jump");
            Press(control.rotatePad, 2);
            control.moves.Clear();
            yield return 1;
            Assert.Near((8f + kG) * Time.deltaTime, control.moves[0].y, 1e-3, "the next double tap jumps");
            ScriptFixture.Fresh();
        }

        // SmoothDamp's first step from 0 towards the target over the smoothing time, as the engine
        // smooths (Mathf.SmoothDamp).
        static float FirstStep(float target, float smoothTime)
        {
            float velocity = 0f;
            return Mathf.SmoothDamp(0f, target, ref velocity, smoothTime);
        }

        [CorvaTest]
        public static IEnumerator PlayerRelativeSlidesTheCameraPivotSidewaysBackAndFurtherBackInTheAir()
        {
            ScriptFixture.Fresh();
            // pad x, pad y, target x and its smoothing, target z and its smoothing.
            float[][] table =
            {
                new[] { -1f, 0f, 0.5f, 0.3f, 0f, 0.5f },      // side-stepping full left
                new[] { 0f, -1f, 0f, 0.3f, -0.75f, 0.5f },    // backing up fully
                new[] { 0f, 1f, 0f, 0.3f, 0f, 0.5f },         // walking forward: no slide
            };
            foreach (float[] row in table)
            {
                ScriptFixture.Fresh();
                GameObject walker = Walker(true);
                GameObject pivot = ScriptFixture.Make("Pivot");
                pivot.transform.parent = walker.transform;
                pivot.transform.localPosition = new Vector3(0f, 0.5f, 0f);
                RecordingPlayerRelative control = (RecordingPlayerRelative)walker.AddComponent(typeof(RecordingPlayerRelative));
                control.movePad = ScriptFixture.FixedPad("MovePad");
                control.rotatePad = ScriptFixture.FixedPad("RotatePad");
                control.cameraPivot = pivot.transform;
                yield return 2;
                pivot.transform.localPosition = new Vector3(0f, 0.5f, 0f);
                control.cameraVelocity = Vector3.zero;
                control.movePad.position = new Vector2(row[0], row[1]);
                yield return 1;
                string what = "pad (" + row[0] + ", " + row[1] + ")";
                Vector3 slide = pivot.transform.localPosition;
                Assert.Near(FirstStep(row[2], row[3]), slide.x, 1e-5, "first step of x, " + what);
                Assert.Near(FirstStep(row[4], row[5]), slide.z, 1e-5, "first step of z, " + what);
                Assert.Equal(0.5f, slide.y, "y kept, " + what);
                yield return 240;
                slide = pivot.transform.localPosition;
                Assert.Near(row[2], slide.x, 1e-3, "x settles, " + what);
                Assert.Near(row[4], slide.z, 1e-3, "z settles, " + what);
            }

            // In the air the pivot goes back to -8 x 0.25 = -2.
            ScriptFixture.Fresh();
            GameObject flyer = Walker(false);
            GameObject flyerPivot = ScriptFixture.Make("Pivot");
            flyerPivot.transform.parent = flyer.transform;
            RecordingPlayerRelative airborne = (RecordingPlayerRelative)flyer.AddComponent(typeof(RecordingPlayerRelative));
            airborne.movePad = ScriptFixture.FixedPad("MovePad");
            airborne.cameraPivot = flyerPivot.transform;
            airborne.movePad.position = new Vector2(0f, 1f);
            yield return 240;
            Assert.Near(-2, flyerPivot.transform.localPosition.z, 1e-2, "jumping slides it to z = -2");
            ScriptFixture.Fresh();
        }

        [CorvaTest]
        public static IEnumerator PlayerRelativeMovesAndTurnsRelativeToTheCharacter()
        {
            ScriptFixture.Fresh();
            GameObject walker = Walker(true);
            walker.transform.rotation = Quaternion.AngleAxis(90f, Vector3.up);
            RecordingPlayerRelative control = (RecordingPlayerRelative)walker.AddComponent(typeof(RecordingPlayerRelative));
            control.movePad = ScriptFixture.FixedPad("MovePad");
            control.rotatePad = ScriptFixture.FixedPad("RotatePad");
            yield return 2;
            // pad, expected speed along the world x and z with the character facing +x.
            float[][] table =
            {
                new[] { 0f, 1f, 4f, 0f },
                new[] { 0f, -1f, -1f, 0f },
                new[] { 1f, 0f, 0f, -1f },     // side-step right is the world's -z when facing +x
            };
            foreach (float[] row in table)
            {
                control.movePad.position = new Vector2(row[0], row[1]);
                control.moves.Clear();
                yield return 1;
                float dt = Time.deltaTime;
                Assert.Near(row[2] * dt, control.moves[0].x, 1e-5, "x, pad " + row[0] + " " + row[1]);
                Assert.Near(row[3] * dt, control.moves[0].z, 1e-5, "z, pad " + row[0] + " " + row[1]);
            }
            control.movePad.position = Vector2.zero;
            control.rotatePad.position = new Vector2(1f, 0f);
            float yaw = walker.transform.eulerAngles.y;
            yield return 1;
            Assert.Near(50f * Time.deltaTime, Mathf.DeltaAngle(yaw, walker.transform.eulerAngles.y), 1e-3, "the character turns");
            ScriptFixture.Fresh();
        }

        [CorvaTest]
        public static IEnumerator SideScrollJumpsOncePerPressOfTheJumpPad()
        {
            ScriptFixture.Fresh();
            GameObject walker = Walker(true);
            RecordingSideScroll control = (RecordingSideScroll)walker.AddComponent(typeof(RecordingSideScroll));
            control.movePad = ScriptFixture.FixedPad("MovePad");
            control.jumpPad = ScriptFixture.FixedPad("JumpPad");
            yield return 2;
            // Along x only: right at 4, left at 4; the pad's y does nothing.
            control.movePad.position = new Vector2(0.5f, 1f);
            control.moves.Clear();
            yield return 1;
            Assert.Near(2f * Time.deltaTime, control.moves[0].x, 1e-5, "right at 4 x 0.5");
            Assert.Near(0f, control.moves[0].z, 1e-6, "no depth");
            control.movePad.position = new Vector2(-1f, 0f);
            control.moves.Clear();
            yield return 1;
            Assert.Near(-4f * Time.deltaTime, control.moves[0].x, 1e-5, "left at 4");
            control.movePad.position = Vector2.zero;

            Press(control.jumpPad, 1);
            control.moves.Clear();
            yield return 1;
            Assert.Near((16f + kG) * Time.deltaTime, control.moves[0].y, 1e-4, "a press jumps at 16");
            int jumps = 0;
            bool landed = false;
            for (int i = 0; i < 400 && !landed; ++i)
            {
                control.moves.Clear();
                yield return 1;
                landed = control.character.isGrounded;
            }
            Assert.True(landed, "it lands, the pad held throughout");
            for (int i = 0; i < 10; ++i)
            {
                control.moves.Clear();
                yield return 1;
                if (control.moves[0].y > 0f)
                    ++jumps;
            }
            Assert.Equal(0, jumps, "holding the pad through the landing does not jump again");
            Release(control.jumpPad);
            yield return 1;
            Press(control.jumpPad, 1);
            control.moves.Clear();
            yield return 1;
            Assert.Near((16f + kG) * Time.deltaTime, control.moves[0].y, 1e-3, "released and pressed: it jumps");
            ScriptFixture.Fresh();
        }

        [CorvaTest]
        public static IEnumerator StandingStillKeepsTheVerticalSpeedAtZero()
        {
            ScriptFixture.Fresh();
            GameObject walker = Walker(true);
            RecordingSideScroll control = (RecordingSideScroll)walker.AddComponent(typeof(RecordingSideScroll));
            control.movePad = ScriptFixture.FixedPad("MovePad");
            yield return 3;
            float y = walker.transform.position.y;
            for (int i = 0; i < 10; ++i)
            {
                control.moves.Clear();
                yield return 1;
                Assert.Equal("0 0 0", control.velocity.x + " " + control.velocity.y + " " + control.velocity.z, "velocity, frame " + i);
                Assert.Near(kG * Time.deltaTime, control.moves[0].y, 1e-6, "g x dt down, frame " + i);
            }
            Assert.Near(y, walker.transform.position.y, 1e-3, "it stays on the floor");
            control.OnEndGame();
            Assert.False(control.movePad.gameObject.activeSelf, "the end of the game switches the pad off");
            Assert.False(control.enabled, "and the control");
            ScriptFixture.Fresh();
        }
    }
}
