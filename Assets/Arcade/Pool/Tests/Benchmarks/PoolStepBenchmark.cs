// One fixed step of the pool table with sixteen moving balls, the script side only: the sixteen
// balls' motion steps (damping, the move, the drag, the rolling turn, the cue pick, the cushion test)
// and eight ball-to-ball contact handlers, against a plain loop in the same run that does the same
// arithmetic on arrays and writes the same positions and rotations to the same transforms. Every
// step starts from the same state, so that both sides do the same work each time. Goals: within 3
// times the plain loop, and no managed allocation per step.
using System;
using System.Collections;
using System.Diagnostics;
using CorvaEngine;
using CorvaTests;

namespace CorvaTests.Benchmarks
{
    public static class PoolStepBenchmark
    {
        const int kBalls = 16;
        const int kContacts = 8;
        const int kSteps = 2000;
        const float kDt = 0.02f;

        sealed class Table
        {
            public GameObject root;
            public PoolGame game;
            public PoolBall[] balls = new PoolBall[kBalls];
            public Collider[] colliders = new Collider[kBalls];
            public Transform[] transforms = new Transform[kBalls];
            public Vector3[] positions = new Vector3[kBalls];
            public Vector3[] velocities = new Vector3[kBalls];
            public Quaternion[] rotations = new Quaternion[kBalls];
            public Vector3[] v = new Vector3[kBalls];
            public Vector3[] a = new Vector3[kBalls];
        }

        static Table Build()
        {
            Table t = new Table();
            t.root = new GameObject("BenchPoolTable");
            t.root.transform.position = new Vector3(1f, 0.8f, 2f);
            t.game = (PoolGame)t.root.AddComponent(typeof(PoolGame));
            GameObject pick = new GameObject("BenchPick");
            pick.AddComponent(typeof(SphereCollider));
            t.game.cuePick = pick.GetComponent<Collider>();
            for (int i = 0; i < kBalls; ++i)
            {
                GameObject ball = new GameObject("BenchBall" + i);
                ball.transform.parent = t.root.transform;
                ball.transform.localPosition = new Vector3(-0.6f + 0.08f * (i % 8), 0f, -0.5f + 0.3f * (i / 8));
                SphereCollider sphere = (SphereCollider)ball.AddComponent(typeof(SphereCollider));
                sphere.radius = 0.03f;
                sphere.isTrigger = true;
                PoolBall pool = (PoolBall)ball.AddComponent(typeof(PoolBall));
                pool.number = i;
                pool.sphere = sphere;
                t.game.RegisterBall(pool);
                t.balls[i] = pool;
                t.colliders[i] = sphere;
                t.transforms[i] = ball.transform;
                t.positions[i] = ball.transform.position;
                t.rotations[i] = ball.transform.rotation;
                t.velocities[i] = new Vector3(0.3f + 0.01f * i, 0f, -0.2f + 0.02f * i);
            }
            return t;
        }

        static void Restore(Table t)
        {
            for (int i = 0; i < kBalls; ++i)
            {
                t.transforms[i].position = t.positions[i];
                t.transforms[i].rotation = t.rotations[i];
                t.balls[i].velocity = t.velocities[i];
                t.balls[i].acceleration = Vector3.zero;
                t.balls[i].moving = true;
                t.v[i] = t.velocities[i];
                t.a[i] = Vector3.zero;
            }
        }

        static void ScriptStep(Table t)
        {
            for (int i = 0; i < kBalls; ++i)
                t.game.StepBall(t.balls[i], kDt);
            for (int c = 0; c < kContacts; ++c)
                t.game.OnBallTrigger(t.balls[2 * c], t.colliders[2 * c + 1]);
        }

        static float Drag(float c)
        {
            return -(c >= 0f ? 1f : -1f) * 0.5f * 0.015f * c * c;
        }

        static void PlainStep(Table t, Transform pick)
        {
            for (int i = 0; i < kBalls; ++i)
            {
                Transform tr = t.transforms[i];
                Vector3 u = t.v[i];
                Vector3 nv = (u + kDt * t.a[i]) * 0.99f;
                t.v[i] = nv;
                tr.position = tr.position + u * kDt;
                t.a[i] = new Vector3(Drag(nv.x), Drag(nv.y), Drag(nv.z));
                tr.Rotate(new Vector3(nv.z / 0.03f, 0f, -nv.x / 0.03f), Space.World);
                if (i == 0)
                    pick.position = tr.position;
                Vector3 p = tr.localPosition;
                if (p.x - 0.05f < -0.8f || p.x + 0.05f > 0.8f || p.z - 0.05f < -1.4f || p.z + 0.05f > 1.4f)
                    t.v[i] = -t.v[i];
            }
            for (int c = 0; c < kContacts; ++c)
            {
                int i = 2 * c, j = 2 * c + 1;
                Vector3 n = Vector3.Normalize(t.transforms[i].position - t.transforms[j].position);
                Vector3 p1 = Vector3.Project(t.v[i], n);
                Vector3 p2 = Vector3.Project(t.v[j], -n);
                Vector3 after = 0.98f * (t.v[i] - p1 + p2);
                t.a[i] += (after - t.v[i]) / kDt;
            }
        }

        static double Time(Table t, bool script, out long allocated)
        {
            Transform pick = t.game.cuePick.transform;
            Stopwatch watch = new Stopwatch();
            long bytes = 0;
            for (int s = 0; s < kSteps; ++s)
            {
                Restore(t);
                long before = GC.GetAllocatedBytesForCurrentThread();
                watch.Start();
                if (script)
                    ScriptStep(t);
                else
                    PlainStep(t, pick);
                watch.Stop();
                bytes += GC.GetAllocatedBytesForCurrentThread() - before;
            }
            allocated = bytes;
            return watch.Elapsed.TotalSeconds;
        }

        [CorvaTest]
        public static IEnumerator OneFixedStepOfSixteenBallsAgainstAPlainLoop()
        {
            Table t = Build();
            yield return 2;
            // The sounds of the contacts go nowhere: the benchmark measures the step.
            SceneSound.Player = clip => { };
            double best = double.MaxValue, bestPlain = double.MaxValue;
            long allocated = 0, plainAllocated = 0;
            for (int round = 0; round < Figures.kRounds; ++round)
            {
                long bytes;
                best = Math.Min(best, Time(t, true, out bytes));
                if (round > 0)
                    allocated = Math.Max(allocated, bytes);
                bestPlain = Math.Min(bestPlain, Time(t, false, out bytes));
                if (round > 0)
                    plainAllocated = Math.Max(plainAllocated, bytes);
            }
            SceneSound.Player = null;
            double scriptUs = best * 1e6 / kSteps, plainUs = bestPlain * 1e6 / kSteps;
            Figures.Report("PoolStepBenchmark: 16 balls, 8 contacts: script step " + Figures.Format(scriptUs) + " us; plain loop " +
                           Figures.Format(plainUs) + " us; ratio " + Figures.Format(scriptUs / plainUs) + "; managed bytes over " +
                           kSteps + " steps: " + allocated + " (plain " + plainAllocated + ")");
            Figures.Goal(scriptUs <= 3.0 * plainUs, "within 3 x the plain loop");
            Figures.Goal(allocated == 0, "no managed allocation per step");
            Cleanup(t);
            Figures.FailOnMissedGoals();
        }

        static void Cleanup(Table t)
        {
            CorvaEngine.Object.DestroyImmediate(t.game.cuePick.gameObject);
            CorvaEngine.Object.DestroyImmediate(t.root);
        }
    }
}
