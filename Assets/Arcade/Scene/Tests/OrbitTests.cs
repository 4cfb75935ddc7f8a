// Orbiting the viewed stop: the camera controller's clamps with the view kinds' limits, the drag's
// threshold, the turn about the view target (negated at the home view), kind 4's slide, the glide
// back over half a second, the yaw's normalisation, and the idle sway's reversals.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public static class OrbitTests
    {
        static readonly Vector3 kTarget = new Vector3(0f, 1f, 10f);

        // A controller in the arcade's tour, the rig at the origin looking at the view target.
        static SceneFixture OrbitScene()
        {
            SceneFixture scene = SceneFixture.Fresh();
            scene.BuildRig();
            scene.AddController();
            return scene;
        }

        static void Ready(SceneFixture scene, int stop, int kind)
        {
            ArcadeSceneController c = scene.controller;
            c.state = ArcadeSceneController.StateEnum.Arcade;
            c.viewMode = ViewMode.Tour;
            c.orbitEnabled = true;
            c.flyInBusy = false;
            c.currentStop = stop;
            c.viewKind = kind;
            c.viewTarget = kTarget;
            c.currentPanel = null;
            scene.rig.transform.position = Vector3.zero;
            scene.rig.transform.rotation = Quaternion.identity;
            scene.cameraController.ResetOrbitAngles();
        }

        static POINTER_INFO Drag(PointerEvent kind, float dx, float dy)
        {
            POINTER_INFO p = new POINTER_INFO();
            p.hitCamera = Camera.main;
            p.pointerEvent = kind;
            p.pressPosition = new Vector3(100f, 100f, 0f);
            p.position = new Vector3(100f + dx, 100f + dy, 0f);
            return p;
        }

        static void Near(Vector3 expected, Vector3 actual, string what)
        {
            Assert.True((expected - actual).magnitude < 1e-3f, what + ": expected " + Text(expected) + ", got " + Text(actual));
        }

        static string Text(Vector3 v)
        {
            return "(" + v.x.ToString("F4") + ", " + v.y.ToString("F4") + ", " + v.z.ToString("F4") + ")";
        }

        [CorvaTest]
        public static IEnumerator TheClampsAndTheViewKindsLimits()
        {
            SceneFixture scene = OrbitScene();
            yield return null;
            var table = new[]
            {
                // stop, kind, yaw, pitch in; yaw, pitch out
                new { stop = 8, kind = 0, yaw = 60f, pitch = 30f, outYaw = 45f, outPitch = 22.5f },
                new { stop = 8, kind = 0, yaw = -60f, pitch = -30f, outYaw = -45f, outPitch = -22.5f },
                new { stop = 5, kind = 0, yaw = 200f, pitch = 90f, outYaw = 200f, outPitch = 80f },
                new { stop = 5, kind = 0, yaw = -200f, pitch = -90f, outYaw = -200f, outPitch = -80f },
                new { stop = 8, kind = 1, yaw = 40f, pitch = 10f, outYaw = 22f, outPitch = 10f },
                new { stop = 8, kind = 1, yaw = -40f, pitch = 10f, outYaw = -32f, outPitch = 10f },
                new { stop = 8, kind = 2, yaw = 10f, pitch = 22f, outYaw = 10f, outPitch = 19f },
                new { stop = 8, kind = 3, yaw = 30f, pitch = 20f, outYaw = 18f, outPitch = 15f },
                new { stop = 8, kind = 4, yaw = 30f, pitch = 20f, outYaw = 30f, outPitch = 20f },
                new { stop = 8, kind = 5, yaw = -40f, pitch = 21f, outYaw = -28f, outPitch = 20f },
                new { stop = 8, kind = 6, yaw = -40f, pitch = 21f, outYaw = -40f, outPitch = 15f },
                new { stop = 8, kind = 7, yaw = -40f, pitch = 21f, outYaw = -40f, outPitch = 16f },
                new { stop = 8, kind = 9, yaw = -40f, pitch = -21f, outYaw = -40f, outPitch = -21f },
            };
            foreach (var row in table)
            {
                scene.controller.currentStop = row.stop;
                float yaw = row.yaw, pitch = row.pitch;
                scene.cameraController.ClampOrbitAngles(ref yaw, ref pitch);
                ArcadeSceneController.ApplyViewKindLimits(row.kind, ref yaw, ref pitch);
                string what = "stop " + row.stop + " kind " + row.kind + " (" + row.yaw + ", " + row.pitch + ")";
                Assert.Equal(row.outYaw, yaw, what + ": yaw");
                Assert.Equal(row.outPitch, pitch, what + ": pitch");
            }
        }

        [CorvaTest]
        public static IEnumerator ADragTurnsTheRigAboutTheTargetPastTheThreshold()
        {
            SceneFixture scene = OrbitScene();
            yield return null;
            ArcadeSceneController c = scene.controller;
            c.ChangeState(ArcadeSceneController.StateEnum.Arcade);
            c.StopAllCoroutines();
            yield return 100;
            float width = OrientationManager.GetPortraitScreenWidth();
            Assert.True(width > 0f, "a screen");

            Ready(scene, 8, 1);
            c.HandlePointer(Drag(PointerEvent.DownMove, 0.009f * width, 0f));
            Near(Vector3.zero, scene.rig.transform.position, "below 0.01 nothing moves");

            float dx = 0.1f * width;
            float yaw = dx / width * 100f;
            c.HandlePointer(Drag(PointerEvent.DownMove, dx, 0f));
            Vector3 expected = Quaternion.AngleAxis(yaw, Vector3.up) * (Vector3.zero - kTarget) + kTarget;
            Near(expected, scene.rig.transform.position, "turned by ax x 100 about the target");

            Ready(scene, 5, 1);
            c.HandlePointer(Drag(PointerEvent.DownMove, dx, 0f));
            expected = Quaternion.AngleAxis(-yaw, Vector3.up) * (Vector3.zero - kTarget) + kTarget;
            Near(expected, scene.rig.transform.position, "the home view negates the angles");

            Ready(scene, 8, 4);
            c.HandlePointer(Drag(PointerEvent.DownMove, dx, 0f));
            Vector3 slide = new Vector3(Mathf.Clamp(yaw, -40f, 15f) * -0.2f, 0f, Mathf.Clamp(yaw, -40f, 15f) * -0.01f);
            Near(slide, scene.rig.transform.position, "kind 4 slides");
            Vector3 facing = (kTarget - slide).normalized;
            Near(facing, scene.rig.transform.forward, "and looks at the target");

            Ready(scene, 8, 1);
            c.viewMode = ViewMode.FreeWalk;
            c.HandlePointer(Drag(PointerEvent.DownMove, dx, 0f));
            Near(Vector3.zero, scene.rig.transform.position, "no orbit in free walk");
            c.viewMode = ViewMode.Tour;
            Camera other = SceneFixture.Make("other").AddComponent<Camera>();
            POINTER_INFO foreign = Drag(PointerEvent.DownMove, dx, 0f);
            foreign.hitCamera = other;
            c.HandlePointer(foreign);
            Near(Vector3.zero, scene.rig.transform.position, "a pointer of another camera changes nothing");
            c.HandlePointer(Drag(PointerEvent.DownMove, float.NaN, 0f));
            Near(Vector3.zero, scene.rig.transform.position, "nor one at no number");
        }

        [CorvaTest]
        public static IEnumerator AReleaseGlidesTheStoredAnglesBackOverHalfASecond()
        {
            SceneFixture scene = OrbitScene();
            yield return null;
            ArcadeSceneController c = scene.controller;
            c.ChangeState(ArcadeSceneController.StateEnum.Arcade);
            yield return 100;
            Ready(scene, 8, 0);
            float width = OrientationManager.GetPortraitScreenWidth();
            c.HandlePointer(Drag(PointerEvent.Up, 0.2f * width, 0f));
            float first = scene.cameraController.storedYaw;
            Assert.Near(20.0, first, 1e-3, "the glide's first step, at once: the released yaw");
            float previous = first;
            int frames = 0;
            while (frames < 40)
            {
                yield return null;
                ++frames;
                Assert.True(scene.cameraController.storedYaw <= previous, "falling at frame " + frames);
                previous = scene.cameraController.storedYaw;
            }
            // The last step ran below 0.5 s: at most one frame's share of the start is left.
            Assert.True(previous >= 0f && previous <= first / 30f + 1e-3f, "near zero after half a second: " + previous);
        }

        [CorvaTest]
        public static void TheYawIsNormalisedIntoAHalfTurnEachWay()
        {
            var cases = new[] { new { a = 270f, b = -90f }, new { a = -90f, b = -90f }, new { a = 540f, b = 180f }, new { a = -450f, b = -90f }, new { a = 181f, b = -179f } };
            foreach (var c in cases)
                Assert.Near(c.b, ArcadeSceneController.NormaliseYaw(c.a), 1e-4, c.a.ToString());
        }

        [CorvaTest]
        public static IEnumerator TheIdleSwayReversesAfterFourAndTwoSeconds()
        {
            SceneFixture scene = OrbitScene();
            scene.controller.enabled = false;
            yield return null;
            ArcadeSceneController c = scene.controller;
            c.viewMode = ViewMode.NotStarted;
            c.enabled = true;
            yield return null;
            float step = Time.deltaTime * 0.5f;
            Quaternion expected = Quaternion.Euler(step, step, 0f);
            Assert.True(Quaternion.Angle(expected, scene.rig.transform.rotation) < 1e-3f,
                        "0.5 degrees per second of frame time on each axis");
            // Frames of 1/60 s: Y turns past 2.0 s (frame 121), X past 4.0 s (frame 241).
            int firstYFlip = -1, firstXFlip = -1;
            for (int frame = 2; frame <= 300; ++frame)
            {
                yield return null;
                if (firstYFlip < 0 && c.swayDirectionY < 0f)
                    firstYFlip = frame;
                if (firstXFlip < 0 && c.swayDirectionX < 0f)
                    firstXFlip = frame;
            }
            Assert.True(firstYFlip >= 120 && firstYFlip <= 122, "Y reverses past 2 s, at frame " + firstYFlip);
            Assert.True(firstXFlip >= 240 && firstXFlip <= 242, "X reverses past 4 s, at frame " + firstXFlip);
            Assert.True(c.swayDirectionY < 0f && c.swayAccumulatorY < 0f && c.swayAccumulatorY > -2f,
                        "Y runs back towards the opposite limit: " + c.swayAccumulatorY);
            c.viewMode = ViewMode.Tour;
            Quaternion held = scene.rig.transform.rotation;
            yield return 3;
            Assert.True(Quaternion.Angle(held, scene.rig.transform.rotation) < 1e-4f, "no sway once the player has started");
        }

    }
}
