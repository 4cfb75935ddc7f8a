// The rolling-ball ticket game's routines in the engine, frames of 1/60 s: the launch after its delay,
// the power after n step intervals, the end of a round with its six blinks of the result light, and
// the prop of state 9, shown or hidden by the hide flag.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

namespace ArcadeTests
{
    public sealed class RecordingTicketRoll : TicketRollGame
    {
        public int launches;
        public int finishes;

        public override void Launch() { ++launches; }

        public override void EndGame()
        {
            ++finishes;
            base.EndGame();
        }
    }

    public static class TicketRollTests
    {
        const string kKey = "TicketRoll";

        static RecordingTicketRoll Make(string name)
        {
            GameObject root = SceneFixture.Make(name, Vector3.zero, null);
            RecordingTicketRoll game = root.AddComponent<RecordingTicketRoll>();
            game.leaderboardKey = kKey;
            return game;
        }

        [CorvaTest]
        public static IEnumerator TheLaunchComesOnceForEachStartAfterTheLaunchDelay()
        {
            SceneFixture.Fresh();
            RecordingTicketRoll game = Make("TicketRollLaunch");
            game.launchDelay = 0.5f;
            game.LaunchAfterDelay();
            yield return PuckTableFixture.Frames(0.4f);
            Assert.Equal(0, game.launches, "not before the delay");
            game.LaunchAfterDelay();
            yield return PuckTableFixture.Frames(0.2f);
            Assert.Equal(1, game.launches, "the first start's launch at 0.5 s");
            yield return PuckTableFixture.Frames(0.4f);
            Assert.Equal(2, game.launches, "the second start's, its own delay later");
            yield return PuckTableFixture.Frames(1f);
            Assert.Equal(2, game.launches, "once each");
        }

        // (start, step): the power after n intervals of 0.25 s is start + n x step while it was at most
        // 1.0 before the step; then it stays. Sampled half an interval after each step.
        [CorvaTest]
        public static IEnumerator ThePowerRampsOneStepAnIntervalUntilItIsPastFull()
        {
            SceneFixture.Fresh();
            float[,] cases = { { 0f, 0.25f }, { 0.5f, 0.125f }, { 1.0f, 0.5f }, { 1.5f, 0.25f }, { -0.5f, 1f } };
            const float interval = 0.25f;
            var games = new List<RecordingTicketRoll>();
            for (int c = 0; c < cases.GetLength(0); ++c)
            {
                RecordingTicketRoll game = Make("TicketRollPower" + c);
                game.power = cases[c, 0];
                game.powerStep = cases[c, 1];
                game.powerStepInterval = interval;
                game.StartPowerRamp();
                games.Add(game);
            }
            int waited = 0;
            for (int n = 0; n <= 7; ++n)
            {
                int until = PuckTableFixture.Frames(interval * n + interval / 2);
                yield return until - waited;
                waited = until;
                for (int c = 0; c < games.Count; ++c)
                {
                    // The worked value: steps taken while the power was at most full.
                    double expected = cases[c, 0];
                    for (int k = 0; k < n && expected <= 1.0; ++k)
                        expected += cases[c, 1];
                    Assert.Near(expected, games[c].power, 1e-6,
                                "start " + cases[c, 0] + ", step " + cases[c, 1] + ", after " + n + " intervals");
                }
            }
        }

        // The end operation at once, then the light on for 0.25 s and off for 0.25 s, six times.
        [CorvaTest]
        public static IEnumerator TheEndOfARoundFinishesRecordsAndBlinksTheResultLightSixTimes()
        {
            SceneFixture scene = SceneFixture.Fresh();
            ScoreRecorder scores = new ScoreRecorder();
            ScoreRecordKeeper.Instance = scores;
            RecordingTicketRoll game = Make("TicketRollEnd");
            game.playField = SceneFixture.Make("TicketRollField", Vector3.zero, game.gameObject);
            game.resultLight = SceneFixture.Make("TicketRollLight", Vector3.zero, null);
            game.resultLight.SetActive(false);
            game.endClip = AudioClip.Create("end", 64, 1, 8000, false, false);
            SceneFixture.Keep(game.endClip);
            game.score = 120;
            game.playing = true;
            yield return 1;
            scene.analytics.Take();
            game.EndRound();
            Assert.False(game.playField.activeSelf, "the field hidden");
            Assert.Equal(1, game.finishes, "the game finished");
            Assert.Equal("end", string.Join(",", scene.sounds.ToArray()), "the end clip");
            Assert.Equal("120 " + kKey, string.Join(",", scores.records.ToArray()), "the score recorded");
            Assert.Equal("EndTimedEvent RollGameTime {}", string.Join(" | ", scene.analytics.Take()), "event 74");
            Assert.False(game.playing, "play off");
            Assert.True(game.resultLight.activeSelf, "the first blink shows the light at once");

            // Every change of the light, with the time since the end.
            float start = Time.time;
            var changes = new List<float>();
            bool shown = true;
            for (int frame = 0; frame < PuckTableFixture.Frames(3.5f); ++frame)
            {
                yield return null;
                if (game.resultLight.activeSelf != shown)
                {
                    shown = game.resultLight.activeSelf;
                    changes.Add(Time.time - start);
                }
            }
            Assert.Equal(11, changes.Count, "six shows and six hides, the first show at the end itself: " + changes.Count);
            for (int i = 0; i < changes.Count; ++i)
                Assert.Near(0.25 * (i + 1), changes[i], 1.5 / 60 * (i + 1), "change " + (i + 1) + " at " + changes[i]);
            Assert.False(game.resultLight.activeSelf, "off at the end");
            Assert.Equal(1, scores.records.Count, "recorded once");
        }

        // A round of the room's game: each ball waits the launch delay, then a tap rolls it at the
        // power reached (full past full, nothing before the ramp's first step), no tap counts while
        // no ball waits, and the third ball's finish records the sum of the balls' points once.
        [CorvaTest]
        public static IEnumerator ARoundRollsThreeBallsAtThePowerReachedAndRecordsTheirPointsOnce()
        {
            SceneFixture.Fresh();
            ScoreRecorder scores = new ScoreRecorder();
            ScoreRecordKeeper.Instance = scores;
            GameObject root = SceneFixture.Make("TicketRollRound", new Vector3(0f, 10f, 0f), null);
            SceneFixture.Make(ArcadeSceneNames.TicketRollStart, new Vector3(1f, 10f, 2f), root);
            TicketRollGame game = root.AddComponent<TicketRollGame>();
            game.leaderboardKey = kKey;
            game.launchDelay = 0.2f;
            game.powerStep = 0.25f;
            game.powerStepInterval = 0.1f;
            game.maxRollSpeed = 2f;
            game.rollDirection = new Vector3(0f, 0f, 3f);
            GameObject template = SceneFixture.Make("TicketRollBallTemplate", new Vector3(0f, -50f, 0f), null);
            Rigidbody held = template.AddComponent<Rigidbody>();
            held.isKinematic = true;
            held.useGravity = false;
            game.ballPrefab = template;
            yield return 1;
            game.StartGame();
            Assert.Equal(TicketRollGame.kBallsPerRound, game.ballsLeft, "three balls");
            Assert.True(game.Roll() == null, "no ball waits before the launch delay");
            yield return PuckTableFixture.Frames(0.25f);
            Assert.True(game.readyBall != null, "the first ball waits");
            Assert.Near(0.0, Vector3.Distance(new Vector3(1f, 10f, 2f), game.readyBall.transform.position), 1e-4, "on the launch point");
            // (the further wait, the speed of its roll): past full (0.25 a step), at once (nothing yet),
            // 0.25 s after the launch (two steps: half the power).
            float[,] rolls = { { 0.6f, 2f }, { 0f, 0f }, { 0.2f, 1f } };
            int[] points = { 50, 0, 20 };
            for (int ball = 0; ball < 3; ++ball)
            {
                if (ball > 0)
                {
                    yield return PuckTableFixture.Frames(0.25f);
                    Assert.True(game.readyBall != null, "ball " + (ball + 1) + " waits after the launch delay");
                }
                yield return PuckTableFixture.Frames(rolls[ball, 0]);
                TicketRollBall rolled = game.Roll();
                Assert.True(rolled != null, "ball " + (ball + 1) + " rolled");
                Rigidbody body = rolled.GetComponent<Rigidbody>();
                Assert.Near(rolls[ball, 1], body.velocity.z, 1e-4, "ball " + (ball + 1) + " at the power reached");
                Assert.Near(0.0, body.velocity.x * body.velocity.x + body.velocity.y * body.velocity.y, 1e-8, "along the roll's direction");
                Assert.Equal(2 - ball, game.ballsLeft, "balls left");
                Assert.True(game.Roll() == null, "a second tap rolls nothing");
                rolled.Finish(points[ball]);
                rolled.Finish(points[ball]);
                if (ball < 2)
                    Assert.Equal(0, scores.records.Count, "nothing recorded before the last ball");
            }
            Assert.Equal("70 " + kKey, string.Join(",", scores.records.ToArray()), "the round's score once");
            Assert.False(game.playing, "the round is over");
            yield return PuckTableFixture.Frames(0.5f);
            Assert.True(game.readyBall == null && game.Roll() == null, "no ball after the round");
        }

        // (state, hide flag, template kind): the prop after the spawn delay, active with its child when
        // shown; none outside state 9 or from a template that is no game object.
        [CorvaTest]
        public static IEnumerator ThePropComesInStateNineShownOrHiddenByTheHideFlag()
        {
            SceneFixture.Fresh();
            // The game-object template is kept inactive, its child too: only the routine shows them.
            GameObject template = SceneFixture.Make("TicketRollPropTemplate", new Vector3(0f, -50f, 0f), null);
            SceneFixture.Make("TicketRollPropChild", new Vector3(0f, -50f, 0f), template).SetActive(false);
            template.SetActive(false);
            Texture2D notAnObject = new Texture2D(2, 2);
            SceneFixture.Keep(notAnObject);
            object[,] cases = { { 9, false, true, true }, { 9, true, true, true }, { 8, false, true, false },
                                { 0, false, true, false }, { 9, false, false, false } };
            var games = new List<RecordingTicketRoll>();
            LogWatch log = new LogWatch();
            for (int c = 0; c < cases.GetLength(0); ++c)
            {
                RecordingTicketRoll game = Make("TicketRollProp" + c);
                game.state = (int)cases[c, 0];
                game.propHidden = (bool)cases[c, 1];
                game.propPrefab = (bool)cases[c, 2] ? (Object)template : notAnObject;
                game.spawnDelay = 0.5f;
                game.StartSequence();
                games.Add(game);
            }
            yield return PuckTableFixture.Frames(0.4f);
            foreach (RecordingTicketRoll game in games)
                Assert.True(game.propInstance == null, game.name + ": nothing before the spawn delay");
            yield return PuckTableFixture.Frames(0.2f);
            for (int c = 0; c < games.Count; ++c)
            {
                RecordingTicketRoll game = games[c];
                string what = "state " + cases[c, 0] + (((bool)cases[c, 1]) ? ", hidden" : ", shown") +
                              (((bool)cases[c, 2]) ? "" : ", no game object");
                if (!(bool)cases[c, 3])
                {
                    Assert.True(game.propInstance == null, what + ": no prop");
                    continue;
                }
                Assert.True(game.propInstance != null && game.propInstance != template, what + ": a copy of the template");
                SceneFixture.Keep(game.propInstance);
                bool active = !(bool)cases[c, 1];
                Assert.Equal(active, game.propInstance.activeSelf, what + ": the prop");
                Transform child = game.propInstance.transform.Find("TicketRollPropChild");
                Assert.True(child != null && child.gameObject.activeSelf == active, what + ": its child");
            }
            Assert.False(template.activeSelf, "the template stays as it was");
            int warnings = 0;
            foreach (string line in log.Lines)
                if (line.Contains("no game object"))
                    ++warnings;
            Assert.Equal(1, warnings, "the template that is no game object is named once");
        }
    }
}
