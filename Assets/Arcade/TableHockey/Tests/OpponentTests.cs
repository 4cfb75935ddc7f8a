// The computer paddle: its decisions as a table from the pass's state to the move it starts, the
// speeds and targets the routine gives those moves, the attack box, and the move routine's last
// step shortened to what is left, so that it never overshoots.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public static class OpponentTests
    {
        struct Row
        {
            public bool playing, wasPlaying, armed, attacking, patrolLow, ready, puckInOpponentHalf;
            public AiMove move;
            public bool armedAfter, attackingAfter, patrolLowAfter;
        }

        static Row R(bool playing, bool wasPlaying, bool armed, bool attacking, bool patrolLow, bool ready, bool puckIn,
                     AiMove move, bool armedAfter, bool attackingAfter, bool patrolLowAfter)
        {
            return new Row
            {
                playing = playing, wasPlaying = wasPlaying, armed = armed, attacking = attacking, patrolLow = patrolLow,
                ready = ready, puckInOpponentHalf = puckIn, move = move,
                armedAfter = armedAfter, attackingAfter = attackingAfter, patrolLowAfter = patrolLowAfter,
            };
        }

        [CorvaTest]
        public static void EachPassStartsTheMoveItsStateCallsFor()
        {
            const bool T = true, F = false;
            Row[] rows =
            {
                //  playing was  armed atk  low  ready puckIn -> move, armed, attacking, low
                // A move under way: play just stopped sends it home; an armed paddle breaks off for a
                // puck in its half; anything else lets the move go on.
                R(F, T, F, F, F, F, F, AiMove.Home, T, F, F),
                R(F, F, F, F, F, F, T, AiMove.None, F, F, F),
                R(T, T, T, F, F, F, T, AiMove.Break, T, F, F),
                R(T, F, T, F, T, F, T, AiMove.Break, T, F, T),
                R(T, T, F, T, F, F, T, AiMove.None, F, T, F),
                R(T, T, T, F, F, F, F, AiMove.None, T, F, F),
                // Ready: home while not playing; attack an entering puck once armed; home after an
                // attack; otherwise patrol, high and low in turn.
                R(F, F, F, T, T, T, T, AiMove.Home, T, T, T),
                R(T, T, T, F, F, T, T, AiMove.Attack, F, T, F),
                R(T, T, T, F, T, T, T, AiMove.Attack, F, T, T),
                R(T, T, F, T, F, T, T, AiMove.Home, F, F, F),
                R(T, T, T, T, F, T, F, AiMove.Home, F, F, F),
                R(T, T, F, F, T, T, F, AiMove.PatrolLow, T, F, F),
                R(T, T, F, F, F, T, F, AiMove.PatrolHigh, T, F, T),
                R(T, T, F, F, F, T, T, AiMove.PatrolHigh, T, F, T),
            };
            for (int i = 0; i < rows.Length; ++i)
            {
                Row row = rows[i];
                AiBrain brain = new AiBrain(row.wasPlaying) { armed = row.armed, attacking = row.attacking, patrolLow = row.patrolLow };
                AiMove move = brain.Decide(row.playing, row.ready, row.puckInOpponentHalf);
                string what = "row " + (i + 1);
                Assert.Equal(row.move, move, what + ": the move");
                Assert.Equal(row.armedAfter, brain.armed, what + ": armed");
                Assert.Equal(row.attackingAfter, brain.attacking, what + ": attacking");
                Assert.Equal(row.patrolLowAfter, brain.patrolLow, what + ": patrol side");
                Assert.Equal(row.playing, brain.wasPlaying, what + ": play remembered");
            }
        }

        [CorvaTest]
        public static void TheAttackTargetStaysInTheBoxBeforeTheComputersGoal()
        {
            TableFixture t = TableFixture.Build();
            t.TakeTable();
            float[,] cases =
            {
                // puck offset (x, z) -> target offset (x, z)
                { -2f, 1f, -1.4f, 0.55f },
                { 0.5f, -1f, -0.2f, -0.55f },
                { -0.8f, 0.1f, -0.8f, 0.1f },
                { -1.45f, -0.3f, -1.4f, -0.3f },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                Vector3 puck = TableFixture.At(cases[i, 0], cases[i, 1]);
                TableFixture.Near(TableFixture.At(cases[i, 2], cases[i, 3]), t.table.AttackTarget(puck), 1e-6,
                                  "the puck at (" + cases[i, 0] + ", " + cases[i, 1] + ")");
            }
        }

        static IEnumerable Frames(int count)
        {
            for (int i = 0; i < count; ++i)
                yield return null;
        }

        [CorvaTest]
        public static IEnumerator TheRoutineGoesHomeSlowlyPatrolsAndAttacksAtFourAndAHalf()
        {
            TableFixture t = TableFixture.Build();
            t.TakeTable();
            t.table.engaged = false;
            yield return null;
            Vector3 home = t.opponent.GetHomePosition();
            t.table.playing = false;
            t.table.RestartAi();
            Assert.Equal(home, t.table.aiTarget, "not playing: home");
            Assert.Equal(1f, t.table.aiMoveSpeed, "at the return speed");

            // Play starts with the puck in the player's half: the first patrol goes to +z.
            t.puck.SetPosition(TableFixture.At(0.6f, 0f));
            t.table.playing = true;
            foreach (object step in Frames(3)) yield return step;
            TableFixture.Near(home + new Vector3(0f, 0f, 0.55f), t.table.aiTarget, 1e-6, "the first patrol");
            Assert.Equal(1f, t.table.aiMoveSpeed, "patrols at the return speed");

            // The puck comes into the computer's half: the patrol breaks off, then the attack.
            t.puck.SetPosition(TableFixture.At(-0.5f, 0.7f));
            foreach (object step in Frames(3)) yield return step;
            TableFixture.Near(TableFixture.At(-0.5f, 0.55f), t.table.aiTarget, 1e-6, "at the puck, inside the box");
            Assert.Equal(4.5f, t.table.aiMoveSpeed, "at the attack speed");

            t.table.StopAi();
            Vector3 stopped = t.opponent.GetPosition();
            foreach (object step in Frames(3)) yield return step;
            Assert.Equal(stopped, t.opponent.GetPosition(), "StopAi stops the move too");
        }

        [CorvaTest]
        public static IEnumerator TheMoveStepIsShortenedToWhatIsLeft()
        {
            TableFixture t = TableFixture.Build();
            t.TakeTable();
            yield return null;
            Vector3 start = t.opponent.GetPosition();
            // 10 units a second would step 1/6 a frame; 0.12 is left, so the step lands on the target.
            t.table.MoveAiTo(start + new Vector3(0.12f, 0f, 0f), 10f);
            TableFixture.Near(start + new Vector3(0.12f, 0f, 0f), t.opponent.GetPosition(), 1e-6, "no overshoot");
            Assert.False(t.table.aiReady, "the move is under way until its next pass");
            foreach (object step in Frames(2)) yield return step;
            Assert.True(t.table.aiReady, "arrived");

            // At 1 unit a second over 0.505: steps of a sixtieth, stopping once within 0.1.
            start = t.opponent.GetPosition();
            Vector3 target = start + new Vector3(0f, 0f, 0.505f);
            t.table.MoveAiTo(target, 1f);
            float previous = (target - t.opponent.GetPosition()).magnitude;
            int frames = 0;
            while (!t.table.aiReady && frames < 100)
            {
                yield return null;
                ++frames;
                float left = (target - t.opponent.GetPosition()).magnitude;
                Assert.True(left <= previous, "closer every frame");
                previous = left;
            }
            Assert.True(t.table.aiReady, "arrived");
            Assert.True(previous <= 0.1f && previous > 0.1f - 1f / 60f - 1e-5f, "stopped within 0.1, one step short at most: " + previous);
            Assert.Near(0.505 - previous, 25.0 / 60.0, 1e-4, "25 steps of a sixtieth");
        }
    }
}
