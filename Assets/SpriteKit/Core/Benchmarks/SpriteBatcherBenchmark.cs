// 10,000 sprites in one batcher, per frame with the batcher's flush: (a) every sprite changes
// shape, (b) 1% of them do, (c) none does, (d) every sprite moves by its transform alone; against
// a plain loop that rebuilds one 40,000-vertex mesh (vertices, texture coordinates, colours) and
// assigns it, in the same run. Goals: (a) within 1.5 times the plain loop; (c) at most a tenth of
// it, and so (b), though its flush gives the batch mesh all 40,000 positions (the batch's mesh
// assignment alone is printed beside it); (d) at most its 10,000 transform writes alone (the
// workload's own, outside the flush) plus that tenth; and no managed allocation per frame once warm.
using System;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace CorvaTests.Benchmarks
{
    public static class SpriteBatcherBenchmark
    {
        const int kSprites = 10000;
        const int kFrames = 20;

        static void Shapes(PixelRegionSprite[] sprites, int frame, int step)
        {
            for (int i = frame % step; i < sprites.Length; i += step)
            {
                float side = 8 + (frame + i) % 8;
                sprites[i].SetSize(side, side);
            }
        }

        static void Moves(PixelRegionSprite[] sprites, Transform[] transforms, int frame)
        {
            for (int i = 0; i < transforms.Length; ++i)
                transforms[i].position = new Vector3(i % 100, i / 100 + (frame & 1), 0);
        }

        static void Plain(Mesh mesh, Vector3[] vertices, Vector2[] uvs, Color[] colors, int frame)
        {
            for (int i = 0; i < kSprites; ++i)
            {
                float half = (8 + (frame + i) % 8) * 0.5f, x = i % 100, y = i / 100;
                int v = 4 * i;
                vertices[v] = new Vector3(x - half, y + half, 0);
                vertices[v + 1] = new Vector3(x - half, y - half, 0);
                vertices[v + 2] = new Vector3(x + half, y - half, 0);
                vertices[v + 3] = new Vector3(x + half, y + half, 0);
                uvs[v] = new Vector2(0, 1);
                uvs[v + 1] = new Vector2(0, 0);
                uvs[v + 2] = new Vector2(1, 0);
                uvs[v + 3] = new Vector2(1, 1);
                colors[v] = colors[v + 1] = colors[v + 2] = colors[v + 3] = new Color(1, 1, 1, 1);
            }
            mesh.vertices = vertices;
            mesh.uv = uvs;
            mesh.colors = colors;
        }

        static double Best(Action<int> frame, out long allocated)
        {
            double best = double.MaxValue;
            allocated = 0;
            for (int round = 0; round < Figures.kRounds; ++round)
            {
                long bytes = 0;
                double seconds = Figures.Seconds(() =>
                {
                    long before = GC.GetAllocatedBytesForCurrentThread();
                    for (int f = 0; f < kFrames; ++f)
                        frame(f);
                    bytes = GC.GetAllocatedBytesForCurrentThread() - before;
                });
                best = Math.Min(best, seconds);
                allocated = Math.Max(allocated, bytes);
            }
            return best / kFrames * 1e3;
        }

        [CorvaTest]
        public static void TenThousandBatchedSpritesAgainstOneRebuiltMesh()
        {
            List<CorvaEngine.Object> made = new List<CorvaEngine.Object>();
            try
            {
                Material material = BenchmarkScene.SpriteMaterial(made);
                SpriteBatcher batcher = BenchmarkScene.Batcher(made, material, kSprites);
                PixelRegionSprite[] sprites = BenchmarkScene.Batched(made, batcher, kSprites, 8);
                Transform[] transforms = new Transform[kSprites];
                for (int i = 0; i < kSprites; ++i)
                    transforms[i] = sprites[i].transform;
                batcher.LateUpdate();

                Mesh plainMesh = new Mesh();
                made.Add(plainMesh);
                plainMesh.MarkDynamic();
                Vector3[] vertices = new Vector3[4 * kSprites];
                Vector2[] uvs = new Vector2[4 * kSprites];
                Color[] colors = new Color[4 * kSprites];

                long plainBytes, allBytes, fewBytes, noneBytes, moveBytes;
                Shapes(sprites, 1, 1);
                batcher.LateUpdate();
                Plain(plainMesh, vertices, uvs, colors, 1);
                double plain = Best(f => Plain(plainMesh, vertices, uvs, colors, f), out plainBytes);
                double all = Best(f => { Shapes(sprites, f, 1); batcher.LateUpdate(); }, out allBytes);
                double few = Best(f => { Shapes(sprites, f, 100); batcher.LateUpdate(); }, out fewBytes);
                double none = Best(f => batcher.LateUpdate(), out noneBytes);
                double moves = Best(f => { Moves(sprites, transforms, f); batcher.LateUpdate(); }, out moveBytes);
                // What (b) and (d) cannot do without, measured alone: the flush of any shape change
                // assigns the whole 40,000-vertex position array to the batch's skinned mesh and
                // recalculates its bounds (the batch is one mesh), and (d) is its 10,000 transform writes (the batcher's bones
                // follow them with no flush work).
                long assignBytes, writeBytes;
                Mesh batchMesh = batcher.batchMesh;
                Vector3[] batchPositions = batchMesh.vertices;
                double assign = Best(f => { batchMesh.vertices = batchPositions; batchMesh.RecalculateBounds(); }, out assignBytes);
                double writes = Best(f => Moves(sprites, transforms, f), out writeBytes);
                // (b) keeps its tenth of the rebuilt mesh: the assignment is printed beside it, not added to it.
                Figures.Report("SpriteBatcherBenchmark: (b) 1% change " + Figures.Format(few) + " ms; its batch mesh given the same 40,000 positions and its bounds alone " +
                               Figures.Format(assign) + " ms");
                Figures.Report("SpriteBatcherBenchmark: (d) all move " + Figures.Format(moves) + " ms against the 10,000 transform writes alone " +
                               Figures.Format(writes) + " ms plus a tenth of the rebuilt mesh " + Figures.Format(0.1 * plain) + " ms: " +
                               Figures.Format(moves / (writes + 0.1 * plain)) + "x");
                Figures.Report("SpriteBatcherBenchmark: 10,000 batched sprites per frame with the flush: (a) all change shape " + Figures.Format(all) +
                               " ms, (b) 1% change " + Figures.Format(few) + " ms, (c) none " + Figures.Format(none) + " ms, (d) all move " +
                               Figures.Format(moves) + " ms; one 40,000-vertex mesh rebuilt and assigned " + Figures.Format(plain) +
                               " ms; managed bytes over " + kFrames + " warm frames: " + allBytes + ", " + fewBytes + ", " + noneBytes + ", " + moveBytes);
                Figures.Goal(all <= 1.5 * plain, "(a) within 1.5 x the rebuilt mesh");
                Figures.Goal(few <= 0.1 * plain, "(b) at most a tenth of it");
                Figures.Goal(none <= 0.1 * plain, "(c) at most a tenth of it");
                Figures.Goal(moves <= writes + 0.1 * plain, "(d) at most the transform writes alone plus a tenth of the rebuilt mesh");
                Figures.Goal(allBytes == 0 && fewBytes == 0 && noneBytes == 0 && moveBytes == 0, "no managed allocation per frame once warm");
            }
            finally { BenchmarkScene.Destroy(made); }
            Figures.FailOnMissedGoals();
        }
    }
}
