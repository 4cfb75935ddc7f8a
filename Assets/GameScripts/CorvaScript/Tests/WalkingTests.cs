// The first-person walking control on a real character controller: the movement of each frame
// handed to the controller and the turns, as a table over the move pad, the keys and the tilt,
// worked from the speeds (4 forward, 1 back, 1 sideways, a quarter while airborne) and the rates
// (50 and 25 degrees per second); no turning in the air, nothing at all while paused.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace CorvaScriptTests
{
    public static class WalkingTests
    {
        const float kG = -9.81f;

        sealed class Rig
        {
            public RecordingFirstPerson control;
            public TouchJoystick movePad;
            public TouchJoystick rotatePad;
            public Transform pivot;
        }

        // A walker standing on the floor (or high in the air) with its pads fixed by the test and a
        // camera pivot below it; withRotatePad false leaves turning to the tilt and the keys.
        static void Build(Rig rig, bool onFloor, bool withRotatePad)
        {
            if (onFloor)
                ScriptFixture.Floor();
            GameObject walker = ScriptFixture.Make("Walker", new Vector3(0f, onFloor ? ScriptFixture.kStand : 500f, 0f));
            walker.AddComponent(typeof(CharacterController));
            GameObject pivot = ScriptFixture.Make("Pivot");
            pivot.transform.parent = walker.transform;
            pivot.transform.localPosition = new Vector3(0f, 0.5f, 0f);
            rig.pivot = pivot.transform;
            rig.movePad = ScriptFixture.FixedPad("MovePad");
            rig.rotatePad = withRotatePad ? ScriptFixture.FixedPad("RotatePad") : null;
            rig.control = (RecordingFirstPerson)walker.AddComponent(typeof(RecordingFirstPerson));
            rig.control.movePad = rig.movePad;
            rig.control.rotatePad = rig.rotatePad;
            rig.control.cameraPivot = rig.pivot;
        }

        static string Describe(float[] row)
        {
            return "pad (" + row[0] + ", " + row[1] + ")";
        }

        [CorvaTest]
        public static IEnumerator EachFramesMoveFollowsThePadAndTheKeys()
        {
            ScriptFixture.Fresh();
            Rig rig = new Rig();
            Build(rig, true, true);
            // Its start and a first move that lands it (on the floor) or starts its fall.
            yield return 2;
            Assert.True(rig.control.character.isGrounded, "standing on the floor");
            float d = (float)System.Math.Sqrt(0.5);
            // pad x, pad y, keys (W A S D bits), then the horizontal speed along x and z.
            float[][] table =
            {
                new[] { 1f, 1f, 0f, d, d },          // a full diagonal side-steps at 1, not forward
                new[] { 0f, -0.5f, 0f, 0f, -0.5f },  // backing at half deflection: 0.5 units/s
                new[] { 0f, 1f, 0f, 0f, 4f },        // full forward
                new[] { 0.3f, 0.6f, 0f, 0.3f / (float)System.Math.Sqrt(0.45) * 2.4f, 0.6f / (float)System.Math.Sqrt(0.45) * 2.4f },
                new[] { -0.8f, 0.2f, 0f, -0.8f / (float)System.Math.Sqrt(0.68) * 0.8f, 0.2f / (float)System.Math.Sqrt(0.68) * 0.8f },
                new[] { 0f, 0f, 1f, 0f, 4f },        // W
                new[] { 0f, 0f, 4f, 0f, -1f },       // S
                new[] { 0f, 0f, 9f, 1f, 0f },   // W with D: D is asked last, a side-step right
                new[] { 0f, 1f, 2f, -1f, 0f },       // A replaces the pad
                new[] { 0f, 0f, 0f, 0f, 0f },        // standing still
            };
            KeyCode[] keys = { KeyCode.W, KeyCode.A, KeyCode.S, KeyCode.D };
            foreach (float[] row in table)
            {
                rig.movePad.position = new Vector2(row[0], row[1]);
                for (int k = 0; k < keys.Length; ++k)
                    ScriptFixture.Hold(keys[k], (((int)row[2]) & (1 << k)) != 0);
                rig.control.moves.Clear();
                yield return 1;
                float dt = Time.deltaTime;
                Assert.Equal(1, rig.control.moves.Count, "one move a frame, " + Describe(row));
                Vector3 move = rig.control.moves[0];
                Assert.Near(row[3] * dt, move.x, 1e-5, "x, " + Describe(row) + " keys " + row[2]);
                Assert.Near(row[4] * dt, move.z, 1e-5, "z, " + Describe(row) + " keys " + row[2]);
                // On the ground the vertical speed is 0: only gravity's own g x dt.
                Assert.Near(kG * dt, move.y, 1e-5, "y, " + Describe(row));
                Assert.True(rig.control.character.isGrounded, "still on the floor, " + Describe(row));
                Assert.Equal("0 0 0", rig.control.velocity.x + " " + rig.control.velocity.y + " " + rig.control.velocity.z, "velocity reset on the ground");
            }
            foreach (KeyCode key in keys)
                ScriptFixture.Hold(key, false);

            // Turned a quarter to the right, forward is the world's +x.
            rig.control.thisTransform.rotation = Quaternion.AngleAxis(90f, Vector3.up);
            rig.movePad.position = new Vector2(0f, 1f);
            rig.control.moves.Clear();
            yield return 1;
            Assert.Near(4f * Time.deltaTime, rig.control.moves[0].x, 1e-5, "forward along the facing");
            Assert.Near(0f, rig.control.moves[0].z, 1e-5, "forward along the facing");
            ScriptFixture.Fresh();
        }

        [CorvaTest]
        public static IEnumerator AirborneTheCharacterFallsSteersAtAQuarterAndDoesNotTurn()
        {
            ScriptFixture.Fresh();
            Rig rig = new Rig();
            Build(rig, false, false);
            // Its start and a first move that lands it (on the floor) or starts its fall.
            yield return 2;
            Assert.False(rig.control.character.isGrounded, "in the air");
            rig.movePad.position = new Vector2(0f, 1f);
            ScriptFixture.Tilt(-0.8f, 0.55f, -0.5f);
            ScriptFixture.Hold(KeyCode.Left, true);
            Quaternion facing = rig.control.thisTransform.rotation;
            Quaternion pitch = rig.pivot.localRotation;
            float speedBefore = rig.control.velocity.y;
            rig.control.moves.Clear();
            yield return 1;
            float dt = Time.deltaTime;
            Vector3 move = rig.control.moves[0];
            Assert.Near(4f * 0.25f * dt, move.z, 1e-5, "4 x 0.25 = 1 unit/s forward");
            Assert.Near(0f, move.x, 1e-5, "no side movement");
            float speed = speedBefore + kG * dt;
            Assert.Near(speed, rig.control.velocity.y, 1e-4, "the vertical speed gathers gravity");
            Assert.Near((speed + kG) * dt, move.y, 1e-5, "and gravity goes in whole besides");
            Assert.True(Quaternion.Angle(facing, rig.control.thisTransform.rotation) < 1e-3f, "no turn in the air");
            Assert.True(Quaternion.Angle(pitch, rig.pivot.localRotation) < 1e-3f, "no pitch in the air");

            rig.control.SetPaused(true);
            Vector3 at = rig.control.thisTransform.position;
            Vector3 velocity = rig.control.velocity;
            rig.control.moves.Clear();
            yield return 3;
            Assert.Equal(0, rig.control.moves.Count, "paused: no move");
            Assert.Equal(ScriptFixture.Text(at), ScriptFixture.Text(rig.control.thisTransform.position), "neither moving nor falling");
            Assert.Equal(ScriptFixture.Text(velocity), ScriptFixture.Text(rig.control.velocity), "the fall's speed kept");
            rig.control.SetPaused(false);
            yield return 1;
            Assert.Equal(1, rig.control.moves.Count, "going on after the pause");
            ScriptFixture.Fresh();
        }

        // Without a rotate pad, tilt: x turns into pitch inside its two ranges when the device lies
        // face up (z below 0), y beyond the 0.1 band turns, either way round by the same amount.
        [CorvaTest]
        public static IEnumerator TheTiltAndTheArrowKeysTurnAndPitch()
        {
            ScriptFixture.Fresh();
            Rig rig = new Rig();
            Build(rig, true, false);
            // Its start and a first move that lands it (on the floor) or starts its fall.
            yield return 2;
            // ax, ay, az, keys (Left Right Up Down bits), expected turn input r.x and pitch input r.y.
            float[][] table =
            {
                new[] { -0.8f, 0f, -0.5f, 0f, 0f, 0.5f },             // (0.8 - 0.6) / 0.4
                new[] { -0.2f, 0f, -0.5f, 0f, 0f, -0.5f },            // -(0.4 - 0.2) / 0.4
                new[] { -0.5f, 0f, -0.5f, 0f, 0f, 0f },               // between the ranges
                new[] { 0.8f, 0f, -0.5f, 0f, 0f, 0f },                // x not below 0
                new[] { -0.8f, 0f, 0.5f, 0f, 0f, 0f },                // z not below 0
                new[] { 0f, 0.05f, -0.5f, 0f, 0f, 0f },               // inside the band
                new[] { 0f, 0.55f, -0.5f, 0f, -0.5f, 0f },            // -(0.55 - 0.1) / 0.9
                new[] { 0f, -0.55f, -0.5f, 0f, 0.5f, 0f },            // the same size the other way
                new[] { 0f, 1f, -0.5f, 0f, -1f, 0f },
                new[] { 0f, 0.55f, -0.5f, 1f, -1f, 0f },              // Left replaces the tilt
                new[] { 0f, 0f, 0f, 6f, 1f, 1f },                // Right and Up
                new[] { -0.8f, 0f, -0.5f, 15f, -1f, 1f }, // Left before Right, Up before Down
                new[] { 0f, 0f, 0f, 8f, 0f, -1f },                    // Down
            };
            KeyCode[] keys = { KeyCode.Left, KeyCode.Right, KeyCode.Up, KeyCode.Down };
            foreach (float[] row in table)
            {
                ScriptFixture.Tilt(row[0], row[1], row[2]);
                for (int k = 0; k < keys.Length; ++k)
                    ScriptFixture.Hold(keys[k], (((int)row[3]) & (1 << k)) != 0);
                float yaw = rig.control.thisTransform.eulerAngles.y;
                float pitch = rig.pivot.localEulerAngles.x;
                yield return 1;
                float dt = Time.deltaTime;
                string what = "tilt " + row[0] + " " + row[1] + " " + row[2] + " keys " + row[3];
                Assert.Near(row[4] * 50f * dt, Mathf.DeltaAngle(yaw, rig.control.thisTransform.eulerAngles.y), 2e-4, "turn, " + what);
                // The pivot turns by -r.y about its own x axis.
                Assert.Near(-row[5] * 25f * dt, Mathf.DeltaAngle(pitch, rig.pivot.localEulerAngles.x), 2e-4, "pitch, " + what);
            }
            ScriptFixture.Fresh();
        }

        // A rotate pad turns by ten times its change since the last frame, only while it is
        // deflected.
        [CorvaTest]
        public static IEnumerator TheRotatePadTurnsByItsChange()
        {
            ScriptFixture.Fresh();
            Rig rig = new Rig();
            Build(rig, true, true);
            // Its start and a first move that lands it (on the floor) or starts its fall.
            yield return 2;
            ScriptFixture.Tilt(0f, 0.9f, -0.5f);
            // position, expected turn input (r.x, r.y) = 10 x (position - last).
            float[][] table =
            {
                new[] { 0.2f, 0f, 2f, 0f },
                new[] { 0.2f, 0f, 0f, 0f },     // held still: no turn
                new[] { 0.3f, -0.1f, 1f, -1f },
                new[] { 0f, 0f, 0f, 0f },       // released: not deflected, no turn; last becomes 0
                new[] { -0.1f, 0f, -1f, 0f },
            };
            foreach (float[] row in table)
            {
                rig.rotatePad.position = new Vector2(row[0], row[1]);
                float yaw = rig.control.thisTransform.eulerAngles.y;
                float pitch = rig.pivot.localEulerAngles.x;
                yield return 1;
                float dt = Time.deltaTime;
                Assert.Near(row[2] * 50f * dt, Mathf.DeltaAngle(yaw, rig.control.thisTransform.eulerAngles.y), 2e-4, "turn at " + row[0]);
                Assert.Near(-row[3] * 25f * dt, Mathf.DeltaAngle(pitch, rig.pivot.localEulerAngles.x), 2e-4, "pitch at " + row[1]);
            }
            ScriptFixture.Fresh();
        }

        [CorvaTest]
        public static IEnumerator TheSpawnPointPlacesTheWalkerAndTheEndOfTheGameSwitchesItOff()
        {
            ScriptFixture.Fresh();
            ScriptFixture.Make(CorvaScriptNames.SpawnPoint, new Vector3(3f, 7f, -2f));
            GameObject walker = ScriptFixture.Make("Walker");
            walker.AddComponent(typeof(CharacterController));
            TouchJoystick move = ScriptFixture.FixedPad("MovePad");
            FirstPersonControl control = (FirstPersonControl)walker.AddComponent(typeof(FirstPersonControl));
            control.movePad = move;
            yield return 1;
            Vector3 at = walker.transform.position;
            Assert.Near(3, at.x, 1e-3, "x of the spawn point");
            Assert.Near(-2, at.z, 1e-3, "z of the spawn point");
            Assert.True(at.y < 7f && at.y > 6.5f, "its height, less the first frame's fall: " + at.y);
            control.OnEndGame();
            Assert.False(move.gameObject.activeSelf, "the move pad switched off");
            Assert.False(control.enabled, "the control disabled");
            ScriptFixture.Fresh();
        }
    }
}
