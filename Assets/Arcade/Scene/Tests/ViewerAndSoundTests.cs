// The object viewer's placing of merged renderer bounds, the welcome sounds, and the first launch's
// marker file.
using System.Collections;
using System.IO;
using CorvaEngine;
using CorvaTests;
using State = ArcadeSceneController.StateEnum;

namespace ArcadeTests
{
    public static class ViewerAndSoundTests
    {
        const int kCube = 3;

        [CorvaTest]
        public static IEnumerator TheViewedObjectsMergedBoundsAreCentredOnThePanel()
        {
            SceneFixture scene = SceneFixture.Fresh();
            scene.AddController();
            GameObject viewer = SceneFixture.MakePanelTemplate("Viewer");
            viewer.transform.position = new Vector3(10f, 20f, 30f);
            scene.controller.viewerPanel = viewer;
            yield return null;
            // Two unit cubes at x = 1 and x = 4 (y 0, z 2): bounds from (0.5, -0.5, 1.5) to (4.5, 0.5, 2.5),
            // centre (2.5, 0, 2) with the root at the origin.
            GameObject shown = SceneFixture.Make("Shown");
            foreach (float x in new[] { 1f, 4f })
            {
                GameObject cube = GameObject.CreatePrimitive(kCube);
                cube.transform.parent = shown.transform;
                cube.transform.position = new Vector3(x, 0f, 2f);
            }
            scene.controller.ViewObject(shown);
            Assert.Equal(State.ObjectViewer, scene.controller.state, "the viewer state");
            Assert.True(shown.transform.parent == scene.controller.currentPanel.transform, "a child of the panel");
            Vector3 expected = new Vector3(10f, 20f, 30f) - new Vector3(2.5f, 0f, 2f);
            Assert.True((expected - shown.transform.position).magnitude < 1e-4f, "moved by the panel's position minus the centre: got " +
                        shown.transform.position.x + ", " + shown.transform.position.y + ", " + shown.transform.position.z);

            GameObject second = SceneFixture.Make("Second");
            scene.controller.ViewObject(second);
            yield return null;
            Assert.True(second == null, "a second object while the viewer is open is destroyed");
            Assert.True(scene.controller.viewedObject == shown && shown != null, "the shown one stays");
        }

        [CorvaTest]
        public static IEnumerator TheFollowUpSoundPlaysOnlyWhileTheWelcomeScreenLasts()
        {
            SceneFixture scene = SceneFixture.Fresh();
            scene.AddController();
            // A clip of 0.5 s.
            scene.controller.welcomeClip = AudioClip.Create("welcome", 22050, 1, 44100, false, false);
            scene.controller.welcomeFollowUpClip = AudioClip.Create("follow", 22050, 1, 44100, false, false);
            yield return null;
            scene.controller.ChangeState(State.Welcome);
            Assert.Equal("welcome", string.Join(" | ", scene.sounds.ToArray()), "the welcome clip at once");
            yield return 25;
            Assert.Equal("welcome", string.Join(" | ", scene.sounds.ToArray()), "not before the clip's length");
            yield return 10;
            Assert.Equal("welcome | follow", string.Join(" | ", scene.sounds.ToArray()), "the follow-up after it");

            scene.sounds.Clear();
            scene.controller.ChangeState(State.MainMenu);
            scene.controller.ChangeState(State.Welcome);
            scene.controller.ChangeState(State.MainMenu);
            yield return 40;
            Assert.Equal("welcome", string.Join(" | ", scene.sounds.ToArray()), "no follow-up once the screen is left");
        }

        [CorvaTest]
        public static IEnumerator TheFirstLaunchLeavesAnEmptyMarkerAndReportsOnce()
        {
            string marker = GameUtils.PersistentPath();
            if (File.Exists(marker))
                File.Delete(marker);
            SceneFixture scene = SceneFixture.Fresh();
            scene.AddController();
            yield return null;
            Assert.True(scene.analytics.Holds("LogEvent FirstLaunch untimed"), "event 0");
            Assert.True(File.Exists(marker), "the marker under the persistent data folder");
            Assert.Equal(0L, new FileInfo(marker).Length, "empty");

            scene = SceneFixture.Fresh();
            scene.AddController();
            yield return null;
            Assert.False(scene.analytics.Holds("LogEvent FirstLaunch untimed"), "not on a later launch");
        }
    }
}
