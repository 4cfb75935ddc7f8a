// The paddles' strikes: contact by the whole path of a paddle that moved 0.05 or more since its
// previous position (so a fast paddle that passed the puck between frames strikes it) and by its
// end point otherwise; the strike's ratio and impulse; the half-second hit lock that leaves only the
// push-out; the resting paddle's reflection on the line between the centres.
using System;
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public static class StrikeTests
    {
        static void Place(TablePaddle paddle, Vector3 from, Vector3 to)
        {
            paddle.SetPosition(from);
            paddle.SetPosition(from);
            paddle.SetPosition(to);
        }

        static void PlacePuck(TableFixture t, Vector3 at, Vector3 velocity)
        {
            t.puck.SetPosition(at);
            t.puck.SetPosition(at);
            t.puck.velocity = velocity;
            t.puck.force = Vector3.zero;
        }

        [CorvaTest]
        public static void AFastPaddleStrikesAPuckItPassedAndASlowOneOnlyByItsEnd()
        {
            TableFixture t = TableFixture.Build();
            t.TakeTable();
            PlacePuck(t, TableFixture.At(0.8f, 0f), Vector3.zero);
            // 0.8 in one frame, from 0.4 before the puck to 0.4 past it: 0.4 away at both ends.
            Place(t.player, TableFixture.At(1.2f, 0.05f), TableFixture.At(0.4f, 0.05f));
            Assert.True((t.player.GetPosition() - t.puck.GetPosition()).magnitude > 0.3f, "the end point is out of reach");
            Assert.Near(0.05, t.table.ContactDistance(t.player), 1e-6, "the distance to the path");
            Assert.True(t.table.PaddleTouchesPuck(t.player), "the fast paddle touches");

            // 0.04 of travel: the end point alone counts.
            Place(t.player, TableFixture.At(0.8f - 0.342f, 0.0f), TableFixture.At(0.8f - 0.302f, 0.0f));
            Assert.True(t.player.Travel() < 0.05f, "a slow paddle");
            Assert.Near(0.302, t.table.ContactDistance(t.player), 1e-5, "the end point's distance");
            Assert.False(t.table.PaddleTouchesPuck(t.player), "0.302 is out of reach");
            Place(t.player, TableFixture.At(0.8f - 0.338f, 0.0f), TableFixture.At(0.8f - 0.298f, 0.0f));
            Assert.True(t.table.PaddleTouchesPuck(t.player), "0.298 is in reach");
            // A slow paddle that passed over the puck does not count by its path.
            Place(t.player, TableFixture.At(0.8f + 0.31f, 0.0f), TableFixture.At(0.8f + 0.35f, 0.0f));
            Assert.False(t.table.PaddleTouchesPuck(t.player), "0.31 from the end");
        }

        [CorvaTest]
        public static void TheRatioIsAHalfAtACentralHitAndNearZeroAtAGrazingOne()
        {
            Assert.Near(0.5, AirHockeyTable.StrikeRatio(0f), 1e-6, "central");
            Assert.Near(Math.Acos(0.15 / 0.3) / Math.PI, AirHockeyTable.StrikeRatio(0.15f), 1e-6, "half way: 1/3");
            Assert.True(AirHockeyTable.StrikeRatio(0.2999f) < 0.01f, "grazing: " + AirHockeyTable.StrikeRatio(0.2999f));
            float[,] impulses =
            {
                // ratio, paddle speed, impulse = clamp(ratio 25 v^2 / 2, 100, 500)
                { 0.5f, 1f, 100f },
                { 0.5f, 6f, 225f },
                { 0.4f, 8f, 320f },
                { 0.5f, 60f, 500f },
                { 0.01f, 30f, 112.5f },
            };
            for (int i = 0; i < impulses.GetLength(0); ++i)
                Assert.Near(impulses[i, 2], AirHockeyTable.StrikeImpulse(impulses[i, 0], impulses[i, 1]), 1e-3,
                            "ratio " + impulses[i, 0] + " at " + impulses[i, 1]);
        }

        [CorvaTest]
        public static void ACentralStrikeSendsThePuckAlongThePaddlesPathWithTheClampedImpulse()
        {
            TableFixture t = TableFixture.Build();
            t.TakeTable();
            float dt = Time.deltaTime;
            // The paddle's path of 0.35 towards -x runs through the puck's centre: contact distance 0.
            PlacePuck(t, TableFixture.At(0.5f, 0.1f), new Vector3(0.6f, 0f, 0.8f));
            Place(t.player, TableFixture.At(0.8f, 0.1f), TableFixture.At(0.45f, 0.1f));
            Assert.Near(0.0, t.table.ContactDistance(t.player), 1e-6, "on the path");
            t.table.StrikePuck(t.player);
            // Ratio 0.5 > 0.25: moveDir x 0.5 + side x 0.5, and side is 0 for a puck on the path.
            Vector3 direction = new Vector3(-1f, 0f, 0f);
            float speed = 0.35f / dt;
            Assert.True(0.5f * 25f * speed * speed * 0.5f > 500f, "fast enough for the cap");
            TableFixture.Near(direction * 1f, t.puck.velocity, 1e-5, "the same speed (1) along the strike");
            TableFixture.Near(direction * 500f, t.puck.force, 1e-2, "the impulse capped at 500");
            // 0.05 apart: pushed to 0.3 + 0.01 from the paddle along the strike.
            TableFixture.Near(TableFixture.At(0.5f - 0.26f, 0.1f), t.puck.GetPosition(), 1e-5, "pushed out");
            Assert.False(t.player.canHit, "locked");
            Assert.Equal("paddle", t.scene.sounds[0], "the paddle's sound");
        }

        [CorvaTest]
        public static void AGrazingStrikeSendsThePuckStraightAwayFromThePaddle()
        {
            TableFixture t = TableFixture.Build();
            t.TakeTable();
            float dt = Time.deltaTime;
            // The path ends 0.28 beside the puck: ratio acos(0.28 / 0.3) / pi, about 0.12.
            PlacePuck(t, TableFixture.At(0.5f, 0.28f), Vector3.zero);
            Place(t.player, TableFixture.At(0.7f, 0f), TableFixture.At(0.5f, 0f));
            float d = t.table.ContactDistance(t.player);
            Assert.Near(0.28, d, 1e-5, "the contact distance");
            float ratio = (float)(Math.Acos(d / 0.3) / Math.PI);
            Assert.True(ratio < 0.25f, "a grazing ratio " + ratio);
            t.table.StrikePuck(t.player);
            float speed = 0.2f / dt;
            float impulse = Mathf.Clamp(ratio * 25f * speed * speed * 0.5f, 100f, 500f);
            TableFixture.Near(TableFixture.At(0.5f, 0.31f), t.puck.GetPosition(), 1e-5, "pushed out along +z");
            TableFixture.Near(new Vector3(0f, 0f, impulse), t.puck.force, 1e-2,
                              "straight away from the paddle (ratio " + ratio + ", impulse " + impulse + ")");
        }

        [CorvaTest]
        public static IEnumerator TheHitLockLeavesOnlyThePushOutForHalfASecond()
        {
            TableFixture t = TableFixture.Build();
            t.TakeTable();
            yield return null;
            PlacePuck(t, TableFixture.At(0.5f, 0f), new Vector3(-1f, 0f, 0f));
            Place(t.player, TableFixture.At(0.8f, 0f), TableFixture.At(0.7f, 0f));
            t.table.StrikePuck(t.player);
            float locked = Time.time;
            Assert.False(t.player.canHit, "locked after the strike");

            // A second contact at rest within the lock: velocity and force stay, the puck moves out.
            PlacePuck(t, TableFixture.At(0.5f, 0f), new Vector3(0.7f, 0f, 0.1f));
            Place(t.player, TableFixture.At(0.6f, 0f), TableFixture.At(0.6f, 0f));
            t.table.StrikePuck(t.player);
            TableFixture.Near(new Vector3(0.7f, 0f, 0.1f), t.puck.velocity, 0.0, "velocity kept");
            TableFixture.Near(Vector3.zero, t.puck.force, 0.0, "no push");
            TableFixture.Near(TableFixture.At(0.3f, 0f), t.puck.GetPosition(), 1e-5, "separated to 0.3");
            Assert.Equal(1, t.scene.sounds.Count, "no second sound");

            while (!t.player.canHit && Time.time < locked + 1f)
                yield return null;
            Assert.Near(0.5, Time.time - locked, 1.5 / 60.0, "unlocked half a second later");
        }

        [CorvaTest]
        public static void ARestingPaddleReflectsThePuckOnTheLineBetweenThem()
        {
            TableFixture t = TableFixture.Build();
            t.TakeTable();
            Vector3 c = TableFixture.At(0.6f, 0f);
            Place(t.player, c, c);
            // The puck 0.2 off along (0.6, 0, 0.8), coming in along -x.
            Vector3 n = new Vector3(0.6f, 0f, 0.8f);
            PlacePuck(t, c + n * 0.2f, new Vector3(-1f, 0f, 0f));
            Assert.True(t.table.PaddleTouchesPuck(t.player), "in reach");
            t.table.StrikePuck(t.player);
            Vector3 v = new Vector3(-1f, 0f, 0f);
            Vector3 reflected = v - 2f * Vector3.Dot(v, n) * n;
            TableFixture.Near(reflected, t.puck.velocity, 1e-5, "reflected on n");
            TableFixture.Near(n * 100f, t.puck.force, 1e-4, "pushed by n x 100");
            TableFixture.Near(c + n * 0.3f, t.puck.GetPosition(), 1e-5, "separated to 0.3 along n");
            Assert.False(t.player.canHit, "locked");
        }
    }
}
