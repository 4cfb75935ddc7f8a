// The camera's blends, frame by frame: the zooms start at the base plus or minus the offset and
// reach the base with no jump under a fading tint; the return fades the tint from what it was; a
// tween on the camera ends a blend after its first step, and every blend leaves the tint clear. The
// controller starts the zooms itself when the view changes between the arcade and a menu state.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public static class CameraRoutineTests
    {
        static readonly Vector3 kBase = new Vector3(0f, 1f, 0f);
        static readonly Vector3 kOffset = new Vector3(0f, 0f, 3f);

        static SceneFixture RoutineScene(out RecordingFrontEnd frontEnd)
        {
            SceneFixture scene = SceneFixture.Fresh();
            scene.BuildRig();
            frontEnd = RecordingFrontEnd.Install();
            scene.AddController();
            scene.controller.cameraBasePosition = kBase;
            scene.controller.zoomOffset = kOffset;
            return scene;
        }

        [CorvaTest]
        public static IEnumerator TheZoomsStartOffTheBaseAndReachItWithoutAJump()
        {
            RecordingFrontEnd frontEnd;
            SceneFixture scene = RoutineScene(out frontEnd);
            yield return null;
            foreach (float sign in new[] { -1f, 1f })
            {
                frontEnd.tints.Clear();
                IEnumerator routine = sign < 0f ? scene.controller.ZoomInRoutine() : scene.controller.ZoomOutRoutine();
                scene.controller.StartCoroutine(routine);
                Transform camera = scene.cameraObject.transform;
                Vector3 start = kBase + kOffset * sign;
                Assert.True((camera.position - start).magnitude < 1e-5f, sign + ": the first frame at base " + (sign < 0 ? "-" : "+") + " offset");
                Vector3 previous = camera.position;
                float largestStep = 0f;
                for (int frame = 0; frame < 40; ++frame)
                {
                    yield return null;
                    largestStep = Mathf.Max(largestStep, (camera.position - previous).magnitude);
                    previous = camera.position;
                }
                // 30 steps of a 3-unit offset: a tenth of a unit a frame at most.
                Assert.True(largestStep <= kOffset.magnitude / 30f + 1e-3f, sign + ": no jump, largest step " + largestStep);
                // Within the last frame's share of the offset (the frame times' float sum may leave a little more).
                Assert.True((camera.position - kBase).magnitude <= kOffset.magnitude / 30f * 1.05f, sign + ": at the base, " + (camera.position - kBase).magnitude + " off after " + frontEnd.tints.Count + " tints");
                Assert.Near(0.75, frontEnd.tints[0].a, 1e-5, sign + ": the tint starts at three quarters black");
                Assert.Near(0.0, frontEnd.tints[frontEnd.tints.Count - 1].a, 0.0, sign + ": and ends clear");
                float lastFade = frontEnd.tints[frontEnd.tints.Count - 2].a;
                Assert.True(lastFade > 0f && lastFade <= 0.75f / 15f + 1e-4f, sign + ": the fade runs out within a quarter second: " + lastFade);
            }
        }

        [CorvaTest]
        public static IEnumerator TheReturnFadesTheTintItFindsToClear()
        {
            RecordingFrontEnd frontEnd;
            SceneFixture scene = RoutineScene(out frontEnd);
            yield return null;
            frontEnd.tint = new Color(0f, 0f, 0f, 0.6f);
            frontEnd.tints.Clear();
            scene.cameraObject.transform.position = kBase + new Vector3(2f, 0f, 0f);
            scene.controller.StartCoroutine(scene.controller.ReturnToBaseRoutine());
            Assert.Near(0.6, frontEnd.tints[0].a, 1e-6, "no jump: the first tint is the one found");
            yield return 40;
            List<Color> tints = frontEnd.tints;
            for (int i = 1; i < tints.Count - 1; ++i)
                Assert.True(tints[i].a < tints[i - 1].a && tints[i - 1].a - tints[i].a <= 0.6f / 30f + 1e-4f, "a steady fade at " + i);
            Assert.Equal(0f, tints[tints.Count - 1].a, "clear at the end");
            Assert.True((scene.cameraObject.transform.position - kBase).magnitude < 0.07f, "the camera at the base");
        }

        [CorvaTest]
        public static IEnumerator ATweenOnTheCameraEndsTheBlendAfterOneStep()
        {
            RecordingFrontEnd frontEnd;
            SceneFixture scene = RoutineScene(out frontEnd);
            yield return null;
            Tweener.TravelTo(scene.cameraObject, new Vector3(0f, 5f, 0f), 2f);
            frontEnd.tints.Clear();
            scene.controller.StartCoroutine(scene.controller.ZoomInRoutine());
            yield return 5;
            Assert.Equal(2, frontEnd.tints.Count, "one blended frame, then clear");
            Assert.Equal(0f, frontEnd.tints[1].a, "clear");
        }

        // Into the main menu the camera starts beside its base (the pivot) by the offset, back into
        // the arcade on the other side, each under the darkest tint; the welcome screen's way into
        // the arcade starts no zoom.
        [CorvaTest]
        public static IEnumerator ChangesBetweenTheArcadeAndAMenuZoomUnderTheTint()
        {
            RecordingFrontEnd frontEnd;
            SceneFixture scene = RoutineScene(out frontEnd);
            ArcadeSceneController c = scene.controller;
            c.mainMenuPanelLandscape = c.mainMenuPanelPortrait = SceneFixture.MakePanelTemplate("MainMenu", ArcadeSceneNames.MainMenuButtons);
            yield return null;
            c.ChangeState(ArcadeSceneController.StateEnum.Welcome);
            frontEnd.tints.Clear();
            c.ChangeState(ArcadeSceneController.StateEnum.Arcade);
            foreach (Color tint in frontEnd.tints)
                Assert.Equal(0f, tint.a, "no zoom from the welcome screen");
            for (int frame = 0; frame < 200 && c.cameraController.IsTweening(); ++frame)
                yield return null;
            Assert.False(c.cameraController.IsTweening(), "the first move over");
            c.cameraController.ResetCameraPose();
            Vector3 pivot = scene.pivot.transform.position;
            frontEnd.tints.Clear();
            c.ChangeState(ArcadeSceneController.StateEnum.MainMenu);
            Assert.True((scene.cameraObject.transform.position - (pivot + kOffset)).magnitude < 1e-4f, "out: the base plus the offset");
            Assert.Equal(0.75f, frontEnd.tints[frontEnd.tints.Count - 1].a, "the darkest tint first");
            yield return 40;
            Assert.Equal(0f, frontEnd.tints[frontEnd.tints.Count - 1].a, "clear after the blend");
            float left = (scene.cameraObject.transform.position - pivot).magnitude;
            Assert.True(left < 0.11f, "at the base within one frame's step, " + left);
            frontEnd.tints.Clear();
            c.ChangeState(ArcadeSceneController.StateEnum.Arcade);
            Assert.True((scene.cameraObject.transform.position - (pivot - kOffset)).magnitude < 1e-4f, "in: the base minus the offset");
            Assert.Equal(0.75f, frontEnd.tints[frontEnd.tints.Count - 1].a, "the darkest tint first");
        }
    }
}
