// The alley ball's zones on real colliders: a hole stopping the ball and scoring once, a hole
// without its ScoreHole stopping it only, the pull zone pulling only unscored balls, the ramp and its
// gravity switch, the backstop, the return zone, and the point sounds.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public static class AlleyBallTests
    {
        static AlleyBall Rolling(AlleyFixture a, Vector3 velocity)
        {
            a.game.StartGame();
            AlleyBall ball = a.game.Throw(new Ray(new Vector3(4.1f, 1f, -2f), Vector3.forward));
            Rigidbody body = ball.GetComponent<Rigidbody>();
            body.velocity = velocity;
            return ball;
        }

        [CorvaTest]
        public static IEnumerator AHoleStopsTheBallAndScoresOnceAndAHoleWithoutItsPointsOnlyStopsIt()
        {
            AlleyFixture a = AlleyFixture.Build();
            yield return 2;
            a.game.Activate();
            Collider hole = AlleyFixture.Zone(ArcadeSceneNames.AlleyHoleTrigger, new Vector3(0f, -50f, 0f), null);
            hole.gameObject.AddComponent<ScoreHole>().points = 30;
            Collider bare = AlleyFixture.Zone(ArcadeSceneNames.AlleyHoleTrigger, new Vector3(0f, -60f, 0f), null);
            AlleyBall ball = Rolling(a, new Vector3(0f, 1f, 3f));
            a.Sounds();
            ball.SendMessage("OnTriggerEnter", hole);
            Assert.Equal(Vector3.zero, ball.GetComponent<Rigidbody>().velocity, "stopped");
            Assert.True(ball.scored, "scored");
            Assert.Equal(30, a.game.score, "30 points");
            Assert.Equal("p30,p20,p10", a.Sounds(), "the 30, 20 and 10 clips");
            ball.SendMessage("OnTriggerEnter", hole);
            Assert.Equal(30, a.game.score, "once");

            AlleyBall other = Rolling(a, new Vector3(0f, 1f, 3f));
            a.Sounds();
            other.SendMessage("OnTriggerEnter", bare);
            Assert.Equal(Vector3.zero, other.GetComponent<Rigidbody>().velocity, "stopped dead");
            Assert.False(other.scored, "not scored");
            Assert.Equal(0, a.game.score, "nothing (a new game)");
            Assert.Equal("", a.Sounds(), "silent");
        }

        [CorvaTest]
        public static void TheHolesPointsSoundEveryThresholdTheyReach()
        {
            AlleyFixture a = AlleyFixture.Build();
            AlleyBall ball = a.template.GetComponent<AlleyBall>();
            int[] points = { 100, 50, 10, 9, 5 };
            string[] heard = { "p100,p50,p40,p30,p20,p10", "p50,p40,p30,p20,p10", "p10", "", "" };
            for (int i = 0; i < points.Length; ++i)
            {
                a.Sounds();
                ball.PlayPointSound(points[i]);
                Assert.Equal(heard[i], a.Sounds(), points[i] + " points");
            }
        }

        [CorvaTest]
        public static IEnumerator ThePullZoneDrawsOnlyAnUnscoredBallTowardsItsHole()
        {
            AlleyFixture a = AlleyFixture.Build();
            yield return 2;
            a.game.Activate();
            GameObject holeObject = SceneFixture.Make("Hole", new Vector3(0f, -50f, 0f), null);
            holeObject.AddComponent<ScoreHole>().pull = 15;
            Collider pull = AlleyFixture.Zone(ArcadeSceneNames.AlleyPullZone, new Vector3(0f, -50f, 0f), holeObject);
            AlleyBall ball = Rolling(a, Vector3.zero);
            foreach (object step in PuckTableFixture.FixedStep())
                yield return step;
            Rigidbody body = ball.GetComponent<Rigidbody>();
            body.velocity = Vector3.zero;
            Vector3 towards = Vector3.Normalize(holeObject.transform.position - ball.transform.position);
            ball.SendMessage("OnTriggerStay", pull);
            foreach (object step in PuckTableFixture.FixedStep())
                yield return step;
            float dt = Time.fixedDeltaTime;
            PuckTableFixture.Near(towards * 15f * dt + 0.5f * Physics.gravity * dt, body.velocity, 0.02, "pulled at 15 with its own gravity share");
            ball.scored = true;
            body.velocity = Vector3.zero;
            ball.SendMessage("OnTriggerStay", pull);
            foreach (object step in PuckTableFixture.FixedStep())
                yield return step;
            PuckTableFixture.Near(0.5f * Physics.gravity * dt, body.velocity, 0.02, "a scored ball is not pulled");
        }

        [CorvaTest]
        public static IEnumerator TheRampLiftsAndSlowsTheBallAndSwitchesItsGravityToAHalfShare()
        {
            AlleyFixture a = AlleyFixture.Build();
            yield return 2;
            a.game.Activate();
            Collider ramp = AlleyFixture.Zone(ArcadeSceneNames.AlleyRamp, new Vector3(0f, -50f, 0f), null);
            Collider backstop = AlleyFixture.Zone(ArcadeSceneNames.AlleyBackstop, new Vector3(0f, -60f, 0f), null);
            AlleyBall ball = Rolling(a, Vector3.zero);
            Rigidbody body = ball.GetComponent<Rigidbody>();
            body.useGravity = true;
            foreach (object step in PuckTableFixture.FixedStep())
                yield return step;
            Vector3 v = new Vector3(0f, 0f, 4f);
            body.velocity = v;
            ball.SendMessage("OnTriggerEnter", ramp);
            // normalize(lerp((0, 0, 1), up, 0.65)) = normalize(0, 0.65, 0.35), at half of 4.
            Vector3 lifted = Vector3.Normalize(new Vector3(0f, 0.65f, 0.35f)) * 2f;
            PuckTableFixture.Near(lifted, body.velocity, 1e-4, "lifted and slowed");
            Assert.False(body.useGravity, "its own gravity off");
            foreach (object step in PuckTableFixture.FixedStep())
                yield return step;
            float dt = Time.fixedDeltaTime;
            PuckTableFixture.Near(lifted + new Vector3(0f, 50f, 0f) * dt + 0.5f * Physics.gravity * dt, body.velocity, 0.02,
                             "the push of 50 up and half of gravity in the next step");
            a.Sounds();
            body.velocity = new Vector3(0.2f, 1.5f, 3f);
            ball.SendMessage("OnTriggerEnter", backstop);
            PuckTableFixture.Near(new Vector3(0.1f, -0.75f, 1.5f), body.velocity, 1e-5, "the vertical part turned, all halved");
            Assert.Equal("roll", a.Sounds(), "the roll sound");
        }

        [CorvaTest]
        public static IEnumerator TheReturnZoneRemovesOnlyAScoredBall()
        {
            AlleyFixture a = AlleyFixture.Build();
            yield return 2;
            a.game.Activate();
            Collider back = AlleyFixture.Zone(ArcadeSceneNames.AlleyReturnZone, new Vector3(0f, -50f, 0f), null);
            AlleyBall ball = Rolling(a, Vector3.zero);
            Assert.Equal(1, a.game.ballsInPlay, "one in play");
            ball.SendMessage("OnTriggerEnter", back);
            yield return 1;
            Assert.True(ball != null, "an unscored ball stays");
            ball.scored = true;
            ball.SendMessage("OnTriggerEnter", back);
            Assert.Equal(0, a.game.ballsInPlay, "finished");
            yield return 1;
            Assert.True(ball == null, "removed");
            yield return PuckTableFixture.Frames(2.6f);
            Assert.Equal(0, a.game.ballsInPlay, "its lifetime reports nothing more");
        }
    }
}
