// The pool game's rules and controls: the shot's strength as a table, a press off the cue ball
// orbiting the camera, the end rules as one table, the cue ball put back, the scores recorded, the
// orbit at its farthest, the settle ending on its target pose, and the rack's fades.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public static class PoolGameTests
    {
        const string kColorShader = @"Shader ""Tests/RackColor"" {
    Properties { _Color (""Color"", Color) = (1,1,1,1) }
    SubShader { Pass { Color [_Color] } }
}";

        // The table's camera (the main camera) behind the -z end, the pick volume and a game under way.
        static PoolFixture Playing()
        {
            PoolFixture p = PoolFixture.Build(0, 3, 8);
            GameObject cameraObject = SceneFixture.Make(ArcadeSceneNames.PoolCamera, p.Table(0f, 1f, -2f), null);
            cameraObject.AddComponent<Camera>();
            cameraObject.tag = "MainCamera";
            cameraObject.transform.LookAt(p.Table(0f, 0f, 0f));
            GameObject pick = SceneFixture.Make("CuePick", p.Table(0f, 0f, 0f), null);
            pick.AddComponent<SphereCollider>().radius = 0.05f;
            p.game.cuePick = pick.GetComponent<Collider>();
            return p;
        }

        static POINTER_INFO Pointer(PointerEvent kind, Ray ray, Vector3 movement)
        {
            POINTER_INFO pointer = default(POINTER_INFO);
            pointer.pointerEvent = kind;
            pointer.hitCamera = Camera.main;
            pointer.currentRay = ray;
            pointer.movement = movement;
            return pointer;
        }

        static Ray DownAt(PoolFixture p, float x, float z)
        {
            return new Ray(p.Table(x, 1f, z), Vector3.down);
        }

        struct PowerCase
        {
            public float pull;
            public bool shot;
            public float power;
        }

        [CorvaTest]
        public static IEnumerator TheShotsStrengthIsThePullBackTimes400Within1And600()
        {
            PoolFixture p = Playing();
            yield return 2;
            PowerCase[] cases =
            {
                new PowerCase { pull = 0.05f, shot = false },
                new PowerCase { pull = 0.099f, shot = false },
                // the shortest that shoots, a hair over 0.1 so that the float square is not below 0.01
                new PowerCase { pull = 0.1001f, shot = true, power = 40.04f },
                new PowerCase { pull = 0.5f, shot = true, power = 200f },
                new PowerCase { pull = 1.5f, shot = true, power = 600f },
                new PowerCase { pull = 2.5f, shot = true, power = 600f },
            };
            PoolBall cue = p.Ball(0);
            foreach (PowerCase c in cases)
            {
                Vector3 d;
                float power;
                bool shot = p.game.ShotVector(DownAt(p, 0f, -c.pull), out d, out power);
                Assert.Equal(c.shot, shot, "pull " + c.pull);
                if (c.shot)
                {
                    Assert.Near(c.power, power, 1e-3, "pull " + c.pull + ": strength");
                    PoolFixture.Near(new Vector3(0f, 0f, c.pull), d, 1e-5, "pull " + c.pull + ": from the drag point through the ball");
                }
            }
            // A ray that never meets the table shoots along its flattened direction at full strength.
            Vector3 flat;
            float full;
            Assert.True(p.game.ShotVector(new Ray(p.Table(0f, 1f, 0f), new Vector3(3f, 1f, 4f)), out flat, out full), "a shot");
            PoolFixture.Near(new Vector3(0.6f, 0f, 0.8f), flat, 1e-5, "flattened");
            Assert.Equal(600f, full, "full strength");

            // Through the pointer: a press on the ball, a release 0.5 behind it: the cue ball's
            // acceleration gets 200 along the shot and it starts moving.
            p.game.UnlockInput();
            p.game.OnPointer(Pointer(PointerEvent.Down, DownAt(p, 0f, 0f), Vector3.zero));
            Assert.True(p.game.aiming, "the press landed on the pick volume");
            p.game.OnPointer(Pointer(PointerEvent.Up, DownAt(p, 0f, -0.5f), Vector3.zero));
            Assert.False(p.game.aiming, "no longer aiming");
            Assert.True(cue.moving, "the cue ball moves");
            // The routine's first step runs at once, in the frame, with the frame's time.
            PoolFixture.Near(new Vector3(0f, 0f, 200f * Time.deltaTime * 0.99f), cue.velocity, 1e-4, "200 along +z over one step, damped");
            // A release on the ball fires nothing.
            p.game.StopAllCoroutines();
            p.game.movingBalls = 0;
            cue.ResetBall();
            p.game.OnPointer(Pointer(PointerEvent.Down, DownAt(p, 0f, 0f), Vector3.zero));
            p.game.OnPointer(Pointer(PointerEvent.Up, DownAt(p, 0.05f, 0f), Vector3.zero));
            Assert.False(p.game.aiming, "aiming ended");
            Assert.Equal(Vector3.zero, cue.acceleration, "no shot");
            Assert.False(cue.moving, "still");
        }

        [CorvaTest]
        public static IEnumerator APressOffThePickVolumeTurnsTheDragIntoACameraOrbit()
        {
            PoolFixture p = Playing();
            yield return 2;
            p.game.Activate();
            Assert.True(p.game.cameraTransform != null, "the camera found by its name");
            p.game.UnlockInput();
            p.game.cameraPivot = p.game.tableCenter;
            Vector3 before = p.game.cameraTransform.position;
            p.game.OnPointer(Pointer(PointerEvent.Down, DownAt(p, 0.5f, 0.5f), Vector3.zero));
            Assert.False(p.game.aiming, "not on the ball");
            p.game.OnPointer(Pointer(PointerEvent.DownMove, DownAt(p, 0.5f, 0.5f), new Vector3(GameUtils.GetScreenWidth() * 0.9f, 0f, 0f)));
            Vector3 after = p.game.cameraTransform.position;
            Assert.True((after - before).magnitude > 0.1f, "the camera moved: " + TableFixture.Show(before) + " to " + TableFixture.Show(after));
            Assert.True(p.game.aimIndicator == null || p.game.aimIndicator.IsHidden(), "no arrow");
            // Another camera's pointer, or input locked: nothing.
            POINTER_INFO other = Pointer(PointerEvent.DownMove, DownAt(p, 0.5f, 0.5f), new Vector3(300f, 0f, 0f));
            other.hitCamera = null;
            p.game.OnPointer(other);
            PoolFixture.Near(after, p.game.cameraTransform.position, 0.0, "another camera's pointer");
            p.game.LockInput();
            p.game.OnPointer(Pointer(PointerEvent.DownMove, DownAt(p, 0.5f, 0.5f), new Vector3(300f, 0f, 0f)));
            PoolFixture.Near(after, p.game.cameraTransform.position, 0.0, "input locked");
            p.game.Deactivate();
        }

        struct EndCase
        {
            public string name;
            public bool threeDown, eightDown, cueDown, firstHitEight;
            public string sound;
        }

        [CorvaTest]
        public static IEnumerator TheEndRules()
        {
            EndCase[] cases =
            {
                new EndCase { name = "all object balls", threeDown = true, eightDown = true, sound = "end" },
                new EndCase { name = "all object balls and the cue ball", threeDown = true, eightDown = true, cueDown = true, sound = "foul" },
                new EndCase { name = "the eight ball", eightDown = true, sound = "end" },
                new EndCase { name = "the eight ball and the cue ball", eightDown = true, cueDown = true, sound = "foul" },
                new EndCase { name = "the eight ball hit first", eightDown = true, firstHitEight = true, sound = "foul" },
                new EndCase { name = "an object ball", threeDown = true, sound = "" },
                new EndCase { name = "the cue ball", cueDown = true, sound = "" },
                new EndCase { name = "nothing", sound = "" },
            };
            foreach (EndCase c in cases)
            {
                PoolFixture p = Playing();
                yield return 2;
                p.game.gameInProgress = true;
                PoolBall cue = p.Ball(0), three = p.Ball(3), eight = p.Ball(8);
                Vector3 spot = cue.startPosition;
                PoolBall[] down = { c.threeDown ? three : null, c.eightDown ? eight : null, c.cueDown ? cue : null };
                foreach (PoolBall ball in down)
                {
                    if (ball == null)
                        continue;
                    ball.pocketed = true;
                    ball.onTable = false;
                    ball.Hide(true);
                }
                cue.transform.position = p.Table(0.3f, 0f, 0.3f);
                p.game.firstHitBall = c.firstHitEight ? eight : three;
                p.Sounds();
                p.game.EvaluateShot();
                Assert.Equal(c.sound, p.Sounds(), c.name + ": the end sound");
                bool ended = c.sound != "";
                Assert.Equal(!ended, p.game.gameInProgress, c.name + ": the game goes on or not");
                int score = (c.threeDown ? 3 : 0) + (c.eightDown ? 8 : 0);
                Assert.Equal(ended && score != 0 ? score + " " + PoolFixture.kKey : "", string.Join(",", p.scores.records.ToArray()), c.name + ": recorded");
                if (c.cueDown && !ended)
                {
                    Assert.False(cue.IsHidden(), c.name + ": the cue ball shown again");
                    PoolFixture.Near(spot, cue.transform.position, 1e-6, c.name + ": on its spot");
                    Assert.True(cue.onTable && !cue.pocketed, c.name + ": on the table");
                }
            }
        }

        [CorvaTest]
        public static IEnumerator NoPocketedBallRecordsNothingAndTheSwitchRecordsTheFixedScore()
        {
            PoolFixture p = Playing();
            yield return 2;
            p.game.gameInProgress = true;
            p.game.GameOver();
            Assert.Equal(0, p.scores.records.Count, "a score of 0 is not recorded");
            p.Ball(3).Hide(true);
            GameUtils.UseFixedScore = true;
            try
            {
                p.game.GameOver();
            }
            finally
            {
                GameUtils.UseFixedScore = false;
            }
            Assert.Equal("183750 " + PoolFixture.kKey, string.Join(",", p.scores.records.ToArray()), "the fixed score");
            p.game.GameOver();
            Assert.Equal("3 " + PoolFixture.kKey, p.scores.records[1], "its own score with the switch off");
            // The eight ball pocketed and still dropping (shown) is down as well.
            p.Ball(8).pocketed = true;
            p.game.GameOver();
            Assert.False(p.Ball(8).IsHidden(), "the eight ball is still in its drop");
            Assert.Equal("11 " + PoolFixture.kKey, p.scores.records[2], "the dropping ball counts");
        }

        [CorvaTest]
        public static IEnumerator AtItsFarthestTheCameraIs3AwayAnd2UpAt60DegreesAndTheSettleEndsOnThatPose()
        {
            PoolFixture p = Playing();
            yield return 2;
            p.game.Activate();
            p.game.cameraPivot = p.game.tableCenter;
            Transform cam = p.game.cameraTransform;
            cam.position = p.Table(0f, 1f, -5f);
            p.game.OrbitCamera(10f, 0f);
            Vector3 pivot = p.game.tableCenter.position;
            Vector3 flat = new Vector3(cam.position.x - pivot.x, 0f, cam.position.z - pivot.z);
            Assert.Near(3.0, flat.magnitude, 1e-4, "3.0 horizontally");
            Assert.Near(pivot.y + 2.0, cam.position.y, 1e-4, "2.0 above the pivot");
            // The pitch of 60 taken on the way is overridden by the final look at the pivot: 2 up and
            // 3 across look down by atan(2 / 3).
            Assert.Near(System.Math.Atan2(2.0, 3.0) * 180.0 / System.Math.PI, cam.eulerAngles.x, 0.05, "looking down at the pivot");
            Vector3 looking = Vector3.Normalize(pivot - cam.position);
            Assert.True(Vector3.Dot(looking, cam.forward) > 0.9999f, "looking at the pivot");
            // Closest: 0.5 away, level with the pivot... at the smallest pitch of 30.
            p.game.OrbitCamera(-10f, 0f);
            flat = new Vector3(cam.position.x - pivot.x, 0f, cam.position.z - pivot.z);
            Assert.Near(0.5, flat.magnitude, 1e-4, "0.5 at the closest");
            Assert.Near(pivot.y, cam.position.y, 1e-4, "no height");

            // A settle from elsewhere ends exactly on the pose the orbit gives from there.
            cam.position = p.Table(1f, 3f, 1f);
            cam.rotation = Quaternion.Euler(5f, 10f, 0f);
            p.game.OrbitCamera(0f, 0f);
            Vector3 target = cam.position;
            Quaternion turned = cam.rotation;
            cam.position = p.Table(1f, 3f, 1f);
            cam.rotation = Quaternion.Euler(5f, 10f, 0f);
            p.game.SettleCamera();
            yield return PuckTableFixture.Frames(0.45f);
            Assert.True((cam.position - target).magnitude > 1e-4f || Quaternion.Angle(cam.rotation, turned) > 1e-3f, "still on its way");
            yield return PuckTableFixture.Frames(0.1f);
            PoolFixture.Near(target, cam.position, 1e-4, "on the target position");
            Assert.True(Quaternion.Angle(cam.rotation, turned) < 0.01f, "and rotation");
            p.game.Deactivate();
        }

        [CorvaTest]
        public static IEnumerator TheRackFadesOneBallByItsNumberWithASmoothStep()
        {
            PoolFixture.Build(0);
            GameObject root = SceneFixture.Make("Rack");
            BallRack rack = root.AddComponent<BallRack>();
            for (int i = 0; i < 3; ++i)
            {
                GameObject marker = SceneFixture.Make("Marker" + i, Vector3.zero, root);
                marker.AddComponent<MeshFilter>();
                marker.AddComponent<MeshRenderer>().sharedMaterial = Native.MakeMaterial(kColorShader);
                rack.markers.Add(marker);
            }
            for (int i = 0; i < 2; ++i)
                rack.labels.Add(TableFixture.MakeText("Label" + i));
            rack.SetAlpha(0.85f);
            Material second = rack.markers[1].GetComponent<Renderer>().material;
            Assert.Near(0.85, BallRack.MarkerAlpha(second), 1e-5, "lit");
            Assert.Near(0.85, BallRack.LabelAlpha(rack.labels[1]), 1e-5, "label lit");
            // Numbers outside 1 .. min(3 markers, 2 labels) start nothing.
            rack.FadeBall(0, 0.05f);
            rack.FadeBall(3, 0.05f);
            rack.FadeBall(-4, 0.05f);
            yield return 30;
            for (int i = 0; i < 3; ++i)
                Assert.Near(0.85, BallRack.MarkerAlpha(rack.markers[i].GetComponent<Renderer>().material), 1e-5, "marker " + i + " untouched");
            rack.FadeBall(2, 0.05f);
            float t = 0f;
            for (int frame = 0; frame < 90; ++frame)
            {
                yield return null;
                t += Time.deltaTime;
                if (t >= 1f)
                    break;
                double expected = Mathf.SmoothStep(0.85f, 0.05f, (t - Time.deltaTime) / 1f);
                Assert.Near(expected, BallRack.MarkerAlpha(second), 0.03, "smooth at " + t);
                Assert.Near(BallRack.MarkerAlpha(second), BallRack.LabelAlpha(rack.labels[1]), 1e-5, "label with its marker");
            }
            yield return 10;
            Assert.True(BallRack.MarkerAlpha(second) < 0.08f, "dimmed: " + BallRack.MarkerAlpha(second));
            Assert.Near(0.85, BallRack.MarkerAlpha(rack.markers[0].GetComponent<Renderer>().material), 1e-5, "ball 1 untouched");
        }
    }
}
