// A steady frame of the stop games (no throw, goal or routine starting) allocates no managed memory:
// the hoop game's clock, and the puck table's step with its computer paddle's brain and move, each
// stepped as the engine steps them once a frame, after a first frame that sets them going.
using System;
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public static class SteadyFrameAllocationTests
    {
        // Enough frames that a wait allocated in each would show above the counter's granularity.
        const int kFrames = 5000;

        static T Piece<T>(string name, Vector3 at) where T : Component
        {
            return SceneFixture.Make(name, at, null).AddComponent<T>();
        }

        [CorvaTest]
        public static void ASteadyFrameOfTheHoopAndThePuckTableAllocatesNothing()
        {
            SceneFixture.Fresh();
            BasketballGame hoop = SceneFixture.Make("SteadyHoop").AddComponent<BasketballGame>();
            // Far more time than the frames measured take, so that the clock never runs out.
            hoop.timeLeft = 1e6f;
            IEnumerator clock = hoop.ClockRoutine();

            AirHockeyTable table = SceneFixture.Make("SteadyTable").AddComponent<AirHockeyTable>();
            table.tableRoot = SceneFixture.Make("SteadyTableRoot").transform;
            table.playerPaddle = Piece<TablePaddle>("SteadyPlayer", new Vector3(1.2f, 0f, 0.5f));
            table.opponentPaddle = Piece<TablePaddle>("SteadyOpponent", new Vector3(-1.2f, 0f, -0.5f));
            table.puck = Piece<TablePuck>("SteadyPuck", new Vector3(0.5f, 0f, 0f));
            // Each piece at home where it stands (the table's reset puts them there), with no travel
            // behind it.
            foreach (TablePiece piece in new TablePiece[] { table.playerPaddle, table.opponentPaddle, table.puck })
                piece.SetHomePosition(piece.transform.position);
            table.Engage();
            table.playing = true;
            // A slow puck in the player's half, far from both paddles.
            table.puck.SetVelocity(new Vector3(0.001f, 0f, 0f));
            IEnumerator brain = table.AiBrainRoutine();
            // The first frame makes the brain, which starts the computer paddle's first move: routines
            // starting. Its move is then sent far off, so that it goes on for every frame measured.
            Assert.True(clock.MoveNext() && brain.MoveNext(), "the first frame");
            table.aiTarget = new Vector3(-100f, 0f, -0.5f);
            table.aiMoveSpeed = 0.0001f;
            IEnumerator move = table.AiMoveRoutine();
            Func<string> frame = () =>
            {
                if (!clock.MoveNext())
                    return "the clock ended";
                if (!brain.MoveNext())
                    return "the brain ended";
                if (!move.MoveNext())
                    return "the move ended";
                if (table.PaddleTouchesPuck(table.playerPaddle) || table.PaddleTouchesPuck(table.opponentPaddle))
                    return "a strike";
                table.StepPuck();
                return null;
            };
            Assert.Equal(null, frame(), "the second frame");
            long before = GC.GetAllocatedBytesForCurrentThread();
            string stopped = null;
            for (int i = 0; i < kFrames && stopped == null; ++i)
                stopped = frame();
            long allocated = GC.GetAllocatedBytesForCurrentThread() - before;
            Assert.Equal(null, stopped, "every frame goes on without a strike or an end");
            Assert.Equal(0L, allocated, "bytes allocated over " + kFrames + " steady frames");
        }
    }
}
