// The small touchables: the relay that hands touches on, the object that opens the prop panel, and
// the one that reports a touch at the home view only when the ray meets its own collider within
// 20 units.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public static class TouchableTests
    {
        [CorvaTest]
        public static void TheRelayHandsEachTouchToItsTargetAndNothingWithoutOne()
        {
            SceneFixture.Fresh();
            TouchRecorder.heard.Clear();
            GameObject target = SceneFixture.Make("target");
            target.AddComponent<TouchRecorder>();
            GameObject child = SceneFixture.Make("child");
            TouchRelay relay = child.AddComponent<TouchRelay>();
            Ray ray = new Ray(Vector3.zero, Vector3.forward);
            child.SendMessage(ArcadeSceneNames.TouchBegan, ray, SendMessageOptions.DontRequireReceiver);
            relay.target = target;
            child.SendMessage(ArcadeSceneNames.TouchBegan, ray, SendMessageOptions.DontRequireReceiver);
            child.SendMessage(ArcadeSceneNames.TouchHeld, ray, SendMessageOptions.DontRequireReceiver);
            child.SendMessage(ArcadeSceneNames.TouchEnded, ray, SendMessageOptions.DontRequireReceiver);
            Assert.Equal("target began | target held | target ended", string.Join(" | ", TouchRecorder.heard.ToArray()));
        }

        [CorvaTest]
        public static IEnumerator SelectingAStateChangeObjectOpensThePropPanel()
        {
            SceneFixture scene = SceneFixture.Fresh();
            scene.AddController();
            yield return null;
            StateChangeObject prop = SceneFixture.Make("prop").AddComponent<StateChangeObject>();
            prop.Activate();
            Assert.Equal(ArcadeSceneController.StateEnum.PropPanel6, scene.controller.state, "state 6");
            Assert.True(prop.isActive, "active");
            Assert.True(scene.analytics.Holds("LogEvent PropPanelShown untimed"), "event 15");
            prop.Deactivate();
            Assert.False(prop.isActive, "inactive");
            Assert.Equal(ArcadeSceneController.StateEnum.PropPanel6, scene.controller.state, "the state stays");
        }

        [CorvaTest]
        public static IEnumerator ATouchAtTheHomeViewOnTheObjectsColliderWithinTwentyUnitsIsReported()
        {
            SceneFixture scene = SceneFixture.Fresh();
            scene.AddController();
            GameObject poster = SceneFixture.Make("poster");
            poster.AddComponent<BoxCollider>();
            poster.AddComponent<TouchAnalyticsObject>();
            yield return 2;
            // The box's near face is at z = -0.5: a ray from z = -19.5 meets it at 19 units, one from
            // -21.5 at 21.
            var cases = new[]
            {
                new { what = "19 units, at the home view", origin = new Vector3(0f, 0f, -19.5f), stop = 5, reported = true },
                new { what = "21 units", origin = new Vector3(0f, 0f, -21.5f), stop = 5, reported = false },
                new { what = "off the collider", origin = new Vector3(3f, 0f, -10f), stop = 5, reported = false },
                new { what = "away from the home view", origin = new Vector3(0f, 0f, -19.5f), stop = 8, reported = false },
            };
            foreach (var c in cases)
            {
                scene.controller.currentStop = c.stop;
                scene.analytics.Take();
                poster.SendMessage(ArcadeSceneNames.TouchEnded, new Ray(c.origin, Vector3.forward), SendMessageOptions.DontRequireReceiver);
                Assert.Equal(c.reported ? "LogEvent TouchedAtHomeView untimed" : "", string.Join(" | ", scene.analytics.Take()), c.what);
            }
            ArcadeSceneController.Instance = null;
            scene.controller.currentStop = 5;
            poster.SendMessage(ArcadeSceneNames.TouchEnded, new Ray(new Vector3(0f, 0f, -19.5f), Vector3.forward),
                               SendMessageOptions.DontRequireReceiver);
            Assert.Equal(0, scene.analytics.Take().Length, "without a scene controller");
        }
        [CorvaTest]
        public static void TheActivationSoundPlaysAtTheCameraOnlyWithAClip()
        {
            SceneFixture scene = SceneFixture.Fresh();
            PlainActivatableObject prop = SceneFixture.Make("prop").AddComponent<PlainActivatableObject>();
            prop.PlayActivationSound();
            Assert.Equal(0, scene.sounds.Count, "nothing without a clip");
            prop.activationSound = AudioClip.Create("chime", 4410, 1, 44100, false, false);
            prop.PlayActivationSound();
            Assert.Equal("chime", string.Join(" | ", scene.sounds.ToArray()), "the clip, once");
            Assert.Equal(0.75f, prop.cameraMoveTime, "the default camera move time");
            Assert.True(prop.showsHighScore && !prop.skipCameraMove && !prop.isActive && prop.leaderboardKey == "", "the other defaults");
            SceneSound.Player = null;
        }
    }
}
