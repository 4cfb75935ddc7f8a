// The basket's rules on real balls and triggers: a basket by the time left, the counting trigger
// after a basket removing the ball at the next check, the reset trigger, the quiet zone, a real fall
// through the scoring trigger, and a random pick from an empty clip list.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public static class BasketRuleTests
    {
        static Basketball Thrown(HoopFixture h)
        {
            Basketball ball = h.game.SpawnBall();
            ball.thrown = true;
            ball.StartLifetimeTimer();
            return ball;
        }

        [CorvaTest]
        public static IEnumerator ABasketCountsOnlyWithTimeLeftAndTheCountingTriggerThenRemovesTheBall()
        {
            HoopFixture h = HoopFixture.Build();
            yield return 2;
            h.game.Activate();
            h.game.SetPointsPerBasket(3);
            Basketball ball = Thrown(h);
            ball.bounceCount = 1;
            h.Sounds();
            ball.SendMessage("OnTriggerEnter", h.scoring);
            Assert.Equal(3, h.game.score, "points per basket added");
            Assert.Equal("3", h.game.scoreText.Text, "the score shown");
            Assert.Equal(3, ball.bounceCount, "one bounce short of its last");
            Assert.True(ball.scored, "scored");
            Assert.Equal("score", h.Sounds(), "a score clip");
            ball.SendMessage("OnTriggerEnter", h.scoring);
            Assert.Equal(3, h.game.score, "a ball scores once");
            ball.SendMessage("OnTriggerEnter", h.counting);
            Assert.Equal(4, ball.bounceCount, "its last bounce");
            Assert.Equal("bounce", h.Sounds(), "the bounce sound; the second pass matched no rule");
            yield return 2;
            Assert.True(ball == null, "removed at the next check");

            // With no time left a basket adds nothing and leaves the count.
            h.game.SetTimeLeft(0f);
            Basketball late = Thrown(h);
            late.bounceCount = 2;
            late.SendMessage("OnTriggerEnter", h.scoring);
            Assert.Equal(3, h.game.score, "nothing added at 0 s");
            Assert.Equal(2, late.bounceCount, "the count left");
            Assert.True(late.scored, "but it did go through");

            // Counting before any basket adds one; the reset trigger clears the count.
            Basketball other = Thrown(h);
            other.SendMessage("OnTriggerEnter", h.counting);
            Assert.Equal(1, other.bounceCount, "one more");
            other.bounceCount = 3;
            h.Sounds();
            other.SendMessage("OnTriggerEnter", h.resetting);
            Assert.Equal(0, other.bounceCount, "cleared");
            Assert.Equal("rim", h.Sounds(), "a rim clip");
        }

        [CorvaTest]
        public static IEnumerator TheQuietZoneSilencesCollisionsUntilTheBallLeavesIt()
        {
            HoopFixture h = HoopFixture.Build();
            yield return 2;
            h.game.Activate();
            Basketball ball = Thrown(h);
            h.Sounds();
            h.game.OnBallCollision(ball, null);
            Assert.Equal(1, ball.bounceCount, "counted");
            Assert.Equal("bounce", h.Sounds(), "heard");
            ball.SendMessage("OnTriggerEnter", h.quiet);
            Assert.True(ball.inQuietZone, "inside");
            h.game.OnBallCollision(ball, null);
            Assert.Equal(1, ball.bounceCount, "not counted inside");
            Assert.Equal("", h.Sounds(), "silent inside");
            h.game.isActive = false;
            ball.SendMessage("OnTriggerExit", h.quiet);
            Assert.False(ball.inQuietZone, "left, even with the game inactive");
            h.game.OnBallCollision(ball, null);
            Assert.Equal(1, ball.bounceCount, "an inactive game counts nothing");
        }

        [CorvaTest]
        public static IEnumerator AFallThroughTheScoringTriggerScoresOnThePhysicsWorld()
        {
            HoopFixture h = HoopFixture.Build();
            yield return 2;
            h.game.Activate();
            Basketball ball = h.game.SpawnBall();
            ball.thrown = true;
            ball.transform.position = h.scoring.transform.position + new Vector3(0f, 0.6f, 0f);
            Rigidbody body = ball.GetComponent<Rigidbody>();
            body.isKinematic = false;
            body.useGravity = true;
            for (int frame = 0; frame < 60 && h.game.score == 0; ++frame)
                yield return null;
            Assert.Equal(2, h.game.score, "a basket of 2");
            Assert.True(ball.scored, "scored");
        }

        [CorvaTest]
        public static void AnEmptyClipListPlaysNothing()
        {
            HoopFixture h = HoopFixture.Build();
            Assert.True(BasketballGame.RandomClip(new AudioClip[0]) == null, "empty");
            Assert.True(BasketballGame.RandomClip(null) == null, "missing");
            AudioClip only = HoopFixture.Clip("only");
            for (int i = 0; i < 5; ++i)
                Assert.True(BasketballGame.RandomClip(new[] { only }) == only, "the one clip");
            h.game.isActive = true;
            h.game.rimClips = new AudioClip[0];
            h.game.scoreClips = new AudioClip[0];
            Basketball ball = h.game.SpawnBall();
            h.Sounds();
            h.game.OnBallTriggerEnter(ball, h.resetting);
            h.game.OnBallTriggerEnter(ball, h.scoring);
            Assert.Equal("", h.Sounds(), "no sound at all");
            Assert.Equal(2, h.game.score, "the basket counted all the same");
        }
    }
}
