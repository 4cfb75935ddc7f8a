// The tour on a dolly whose 18 leg clips the test builds (each moves the rig one unit along x over
// a second): the leg names and speeds, stepping round the 18 stops, a step during a leg, and the
// arrival watcher that outlives the controller's own coroutines.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public static class TourTests
    {
        static SceneFixture TourScene()
        {
            SceneFixture scene = SceneFixture.Fresh();
            scene.BuildRig();
            GameObject dollyObject = SceneFixture.Make(ArcadeSceneNames.Dolly);
            scene.rig.transform.parent = dollyObject.transform;
            Animation dolly = dollyObject.AddComponent<Animation>();
            for (int i = 0; i < ArcadeSceneNames.StopNodes.Length; ++i)
            {
                AnimationClip clip = new AnimationClip();
                clip.SetCurve(ArcadeSceneNames.CameraRig, typeof(Transform), "m_LocalPosition.x", AnimationCurve.Linear(0, i, 1, i + 1));
                dolly.AddClip(clip, ArcadeSceneNames.LegClip(i));
            }
            foreach (string id in ArcadeSceneNames.StopIds)
                SceneFixture.MakeStop(id, new Vector3(0f, 0f, 20f), new Vector3(0f, 1f, 15f), new Vector3(0f, 1f, 20f), 0);
            scene.AddController();
            return scene;
        }

        [CorvaTest]
        public static void TheLegsAreNamedByTheirNodesAndPlayAtTheirOwnPace()
        {
            string[] ids = ArcadeSceneNames.StopIds;
            string[] nodes = ArcadeSceneNames.StopNodes;
            Assert.Equal(18, ids.Length, "18 stops");
            Assert.Equal(18, nodes.Length, "18 nodes");
            int[] shared = { 0, 7, 8, 9, 10, 13, 15, 17 };
            for (int i = 0; i < 18; ++i)
            {
                bool same = System.Array.IndexOf(shared, i) >= 0;
                Assert.Equal(same, ids[i] == nodes[i], "node " + i + " is its stop's name");
                Assert.Equal(nodes[i] + ArcadeSceneNames.LegSeparator + nodes[(i + 1) % 18], ArcadeSceneNames.LegClip(i), "leg " + i);
                Assert.Equal(1.0f, ArcadeSceneNames.LegSpeeds[i], "speed " + i);
            }
            Assert.Equal("Jukebox_to_Entrance", ArcadeSceneNames.LegClip(17), "the last leg closes the round");
        }

        [CorvaTest]
        public static IEnumerator TheStopsAndTheirIdentifiers()
        {
            SceneFixture scene = TourScene();
            yield return null;
            ArcadeSceneController c = scene.controller;
            Assert.Equal(8, c.currentStop, "the tour starts at stop 8");
            Assert.Equal(ArcadeSceneNames.StopIds[8], c.CurrentStopId());
            Assert.Equal(8f, scene.rig.transform.localPosition.x, "the rig at the start of leg 8");
            c.SelectStopById(ArcadeSceneNames.StopIds[5]);
            Assert.Equal(5, c.currentStop, "selected by identifier");
            Assert.True(c.IsAtHomeView() && !c.IsAtEighthStop(), "the home view is stop identifier 5");
            c.SelectStopById("NoSuchStop");
            Assert.Equal(5, c.currentStop, "no match keeps the stop");
            c.SelectStopById(ArcadeSceneNames.StopIds[7]);
            Assert.True(c.IsAtEighthStop() && !c.IsAtHomeView(), "the eighth stop identifier");
            c.currentStop = -1;
            Assert.Equal(null, c.CurrentStopId(), "none for a negative index");
            c.JumpToStop(ArcadeSceneNames.StopIds[3]);
            Assert.Equal(3, c.currentStop, "jumped");
            Assert.Equal(3f, scene.rig.transform.localPosition.x, "and snapped to the start of its leg");
        }

        [CorvaTest]
        public static IEnumerator SteppingWrapsRoundTheEighteenStops()
        {
            SceneFixture scene = TourScene();
            yield return null;
            ArcadeSceneController c = scene.controller;
            Animation dolly = c.dolly;
            c.currentStop = 17;
            c.NextStop();
            Assert.Equal(0, c.currentStop, "17 goes to 0");
            Assert.True(dolly.IsPlaying(ArcadeSceneNames.LegClip(17)), "on leg 17");
            Assert.Equal(1f, dolly[ArcadeSceneNames.LegClip(17)].speed, "forward");
            dolly.Stop();
            c.PreviousStop();
            Assert.Equal(17, c.currentStop, "0 goes to 17");
            Assert.True(dolly.IsPlaying(ArcadeSceneNames.LegClip(17)), "back along leg 17");
            Assert.Equal(-1f, dolly[ArcadeSceneNames.LegClip(17)].speed, "backward");
            dolly.Stop();
            c.flyInBusy = true;
            c.NextStop();
            Assert.Equal(17, c.currentStop, "nothing during the first move");
        }

        [CorvaTest]
        public static IEnumerator AStepDuringALegSnapsForwardOrReversesBackward()
        {
            SceneFixture scene = TourScene();
            yield return null;
            ArcadeSceneController c = scene.controller;
            c.currentStop = 2;
            c.NextStop();
            yield return 10;
            Assert.True(c.DollyIsMoving(), "leg 2 plays");
            scene.analytics.Take();
            c.NextStop();
            Assert.Equal(3, c.currentStop, "the stop was already counted");
            Assert.False(c.DollyIsMoving(), "snapped");
            Assert.Equal(3f, scene.rig.transform.localPosition.x, "at stop 3");
            Assert.Equal("LogEventWithParameters TourLegSkipped {route=" + ArcadeSceneNames.LegClip(2) + ", direction=forward} untimed",
                         string.Join(" | ", scene.analytics.Take()), "event 58 names the leg that was playing");

            c.PreviousStop();
            yield return 10;
            string leg = ArcadeSceneNames.LegClip(2);
            Assert.Equal(2, c.currentStop, "back to 2");
            Assert.Equal(-1f, c.dolly[leg].speed, "leg 2 backward");
            c.NextStop();
            Assert.Equal(3, c.currentStop, "reversed: one stop on");
            Assert.Equal(1f, c.dolly[leg].speed, "leg 2 forward again");
            Assert.Equal("LogEventWithParameters TourLegReversed {route=" + leg + ", direction=backward} untimed",
                         string.Join(" | ", scene.analytics.Take()), "event 59");
        }

        [CorvaTest]
        public static IEnumerator TheArrivalWatcherOutlivesTheControllersCoroutines()
        {
            SceneFixture scene = TourScene();
            yield return null;
            ArcadeSceneController c = scene.controller;
            int arrivals = 0;
            System.Action count = () => ++arrivals;
            ArcadeSceneController.ArrivedAtStop += count;
            try
            {
                c.NextStop();
                Assert.True(c.GetComponent<CoroutineHost>() != null, "the watcher runs on a host of its own");
                yield return 5;
                c.StopAllCoroutines();
                yield return 50;
                Assert.Equal(0, arrivals, "not before the leg ends");
                yield return 20;
                Assert.Equal(1, arrivals, "arrived once the leg ended");
                Assert.True(c.GetComponent<CoroutineHost>() == null, "and the host is gone");
            }
            finally
            {
                ArcadeSceneController.ArrivedAtStop -= count;
            }
        }
    }
}
