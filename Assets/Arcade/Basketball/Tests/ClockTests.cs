// The hoop game's clock: the time text in tenths, the bonus points below 15 s with their sound once,
// the time-up with the score record, the ten blinks and the reset.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public static class ClockTests
    {
        [CorvaTest]
        public static IEnumerator BelowFifteenSecondsBasketsCountThreeWithTheBonusSoundOnce()
        {
            HoopFixture h = HoopFixture.Build();
            yield return 2;
            h.game.Activate();
            h.game.StartGame();
            Assert.Equal("600", h.game.timeText.Text, "60.0 s in tenths");
            Assert.Equal("2", h.game.pointsText.Text, "2 points");
            h.game.SetTimeLeft(15.1f);
            h.Sounds();
            yield return 3;
            Assert.Equal(2, h.game.pointsPerBasket, "still 2 at 15.05");
            Assert.Equal(Mathf.RoundToInt(h.game.timeLeft * 10f).ToString(), h.game.timeText.Text, "the time in tenths");
            yield return 6;
            Assert.Equal(3, h.game.pointsPerBasket, "3 below 15.0");
            Assert.Equal("3", h.game.pointsText.Text, "shown");
            yield return 30;
            Assert.Equal("bonus", h.Sounds(), "the bonus sound once");
        }

        [CorvaTest]
        public static IEnumerator TimeUpRecordsTheScoreBlinksTenTimesAndResets()
        {
            HoopFixture h = HoopFixture.Build();
            yield return 2;
            h.game.Activate();
            h.game.StartGame();
            h.scene.analytics.Take();
            h.game.SetScore(7);
            h.game.SetTimeLeft(0.05f);
            h.Sounds();
            yield return 6;
            Assert.Equal("7 " + HoopFixture.kKey, string.Join(",", h.scores.records.ToArray()), "the score recorded");
            Assert.Equal("bonus,timeUpA,timeUpB", h.Sounds(), "the bonus on the way down, then both time-up sounds");
            Assert.Equal("0", h.game.timeText.Text, "no time left");
            int blinks = 0;
            bool hidden = false;
            for (int frame = 0; frame < 330; ++frame)
            {
                if (h.game.scoreText.IsHidden && !hidden)
                    ++blinks;
                hidden = h.game.scoreText.IsHidden;
                yield return null;
            }
            Assert.Equal(10, blinks, "ten blinks over 5 s");
            Assert.False(h.game.scoreText.IsHidden, "shown at the end");
            Assert.Equal(0, h.game.score, "reset");
            Assert.Equal(60f, h.game.timeLeft, "a full clock");
            Assert.False(h.game.clockRunning, "stopped");
            Assert.Equal(0, h.Balls().Length, "no balls");
            Assert.Equal("EndTimedEvent HoopGameTime {}", string.Join(" | ", h.scene.analytics.Take()), "the timed event ended at the reset");
            Assert.Equal(1, h.scores.records.Count, "recorded once");
        }
    }
}
