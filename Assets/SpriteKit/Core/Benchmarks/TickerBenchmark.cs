// 1,000 animated region sprites playing looping four-cell animations at 10 frames a second,
// stepped by the frame-animation ticker's walk with 1/60 s a tick, against a plain loop that makes
// the same frame steps: advancing each of 1,000 timers and, when a frame is due, writing the
// cell's four texture coordinates into its mesh. Goal: within 1.5 times the plain loop, no
// managed allocation per tick once warm.
using System;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace CorvaTests.Benchmarks
{
    public static class TickerBenchmark
    {
        const int kSprites = 1000;
        const int kTicks = 600;
        const float kStep = 1f / 60f;

        [CorvaTest]
        public static void TheTickerAgainstAPlainFrameLoop()
        {
            List<CorvaEngine.Object> made = new List<CorvaEngine.Object>();
            List<AnimatedRegionSprite> sprites = new List<AnimatedRegionSprite>();
            try
            {
                Material material = BenchmarkScene.SpriteMaterial(made);
                for (int i = 0; i < kSprites; ++i)
                {
                    GameObject holder = new GameObject("Ticked " + i);
                    made.Add(holder);
                    holder.SetActive(false);
                    AnimatedRegionSprite sprite = (AnimatedRegionSprite)holder.AddComponent(typeof(AnimatedRegionSprite));
                    PixelGridAnimation cells = new PixelGridAnimation();
                    cells.framerate = 10;
                    cells.loopCycles = -1;
                    cells.pixelStart = new Vector2(0, 15);
                    cells.cellPixelSize = new Vector2(16, 16);
                    cells.columns = 4;
                    cells.rows = 1;
                    cells.cellCount = 4;
                    sprite.frameAnimations = new PixelGridAnimation[] { cells };
                    holder.SetActive(true);
                    sprite.Configure(16, 16, new Vector2(0, 15), new Vector2(16, 16), material);
                    sprite.PlayAnim(0);
                    sprites.Add(sprite);
                }

                Mesh[] meshes = new Mesh[kSprites];
                for (int i = 0; i < kSprites; ++i)
                {
                    meshes[i] = new Mesh();
                    meshes[i].vertices = new Vector3[4];
                    meshes[i].uv = new Vector2[4];
                    made.Add(meshes[i]);
                }
                float[] timers = new float[kSprites];
                int[] frames = new int[kSprites];
                Vector2[] uvs = new Vector2[4];
                Action plainTick = () =>
                {
                    for (int i = 0; i < kSprites; ++i)
                    {
                        timers[i] += kStep;
                        if (timers[i] < 0.1f)
                            continue;
                        timers[i] -= 0.1f;
                        frames[i] = (frames[i] + 1) & 3;
                        float u = frames[i] * 0.25f;
                        uvs[0] = new Vector2(u, 1f);
                        uvs[1] = new Vector2(u, 0.75f);
                        uvs[2] = new Vector2(u + 0.25f, 0.75f);
                        uvs[3] = new Vector2(u + 0.25f, 1f);
                        meshes[i].uv = uvs;
                    }
                };

                FrameAnimationTicker.StepAll(kStep);
                plainTick();
                double bestTicker = double.MaxValue, bestPlain = double.MaxValue;
                long allocated = 0;
                for (int round = 0; round < Figures.kRounds; ++round)
                {
                    long bytes = 0;
                    double ticker = Figures.Seconds(() =>
                    {
                        long before = GC.GetAllocatedBytesForCurrentThread();
                        for (int t = 0; t < kTicks; ++t)
                            FrameAnimationTicker.StepAll(kStep);
                        bytes = GC.GetAllocatedBytesForCurrentThread() - before;
                    });
                    double plain = Figures.Seconds(() => { for (int t = 0; t < kTicks; ++t) plainTick(); });
                    bestTicker = Math.Min(bestTicker, ticker);
                    bestPlain = Math.Min(bestPlain, plain);
                    allocated = Math.Max(allocated, bytes);
                }
                double tickerTick = bestTicker / kTicks * 1e3, plainTickMs = bestPlain / kTicks * 1e3;
                Figures.Report("TickerBenchmark: 1,000 animated sprites per tick: " + Figures.Format(tickerTick * 1e3) + " us; plain frame loop: " +
                               Figures.Format(plainTickMs * 1e3) + " us; ratio " + Figures.Format(tickerTick / plainTickMs) +
                               "; managed bytes over " + kTicks + " warm ticks: " + allocated);
                Figures.Goal(tickerTick <= 1.5 * plainTickMs, "the ticker within 1.5 x the plain loop");
                Figures.Goal(allocated == 0, "no managed allocation per tick once warm");
            }
            finally
            {
                foreach (AnimatedRegionSprite sprite in sprites)
                    if (sprite != null)
                        sprite.StopTicking();
                BenchmarkScene.Destroy(made);
            }
            Figures.FailOnMissedGoals();
        }
    }
}
