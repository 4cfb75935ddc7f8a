// Whole frames on the GL device (llvmpipe): 2,000 batched sprites changing shape every frame,
// drawn by their batcher, against a plain mesh renderer whose 8,000-vertex mesh a script rebuilds
// every frame (vertices, texture coordinates and colours), each measured over the same number of
// frames in the same run. Goal: the batcher's frames within 1.5 times the plain renderer's.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using CorvaEngine;
using CorvaTests;

namespace CorvaTests.Benchmarks
{
    public static class SpriteFrameBenchmark
    {
        const int kSprites = 2000;
        const int kFrames = 120;

        [CorvaTest]
        public static IEnumerator BatcherFramesAgainstARebuiltMeshRenderer()
        {
            List<CorvaEngine.Object> made = new List<CorvaEngine.Object>();
            try
            {
                Material material = BenchmarkScene.SpriteMaterial(made);
                GameObject cameraHolder = new GameObject("Frame camera");
                made.Add(cameraHolder);
                cameraHolder.transform.position = new Vector3(50, 10, -10);
                Camera camera = (Camera)cameraHolder.AddComponent(typeof(Camera));
                camera.orthographic = true;
                camera.orthographicSize = 30;

                SpriteBatcher batcher = BenchmarkScene.Batcher(made, material, kSprites);
                GameObject batcherObject = batcher.gameObject;
                PixelRegionSprite[] sprites = BenchmarkScene.Batched(made, batcher, kSprites, 0.8f);

                GameObject plainObject = new GameObject("Frame plain mesh");
                made.Add(plainObject);
                MeshFilter filter = (MeshFilter)plainObject.AddComponent(typeof(MeshFilter));
                ((Renderer)plainObject.AddComponent(typeof(MeshRenderer))).sharedMaterial = material;
                Mesh mesh = new Mesh();
                made.Add(mesh);
                mesh.MarkDynamic();
                Vector3[] vertices = new Vector3[4 * kSprites];
                Vector2[] uvs = new Vector2[4 * kSprites];
                Color[] colors = new Color[4 * kSprites];
                int[] triangles = new int[6 * kSprites];
                for (int i = 0; i < kSprites; ++i)
                {
                    int v = 4 * i;
                    int[] quad = { v, v + 3, v + 1, v + 3, v + 2, v + 1 };
                    Array.Copy(quad, 0, triangles, 6 * i, 6);
                }
                mesh.vertices = vertices;
                mesh.triangles = triangles;
                filter.sharedMesh = mesh;
                plainObject.SetActive(false);

                double batched = 0, plain = 0;
                for (int round = 0; round < 3; ++round)
                {
                    batcherObject.SetActive(true);
                    yield return 2;
                    Stopwatch watch = Stopwatch.StartNew();
                    for (int f = 0; f < kFrames; ++f)
                    {
                        for (int i = 0; i < kSprites; ++i)
                        {
                            float side = 0.5f + ((f + i) % 4) * 0.1f;
                            sprites[i].SetSize(side, side);
                        }
                        yield return 1;
                    }
                    batched = round == 0 ? watch.Elapsed.TotalMilliseconds : Math.Min(batched, watch.Elapsed.TotalMilliseconds);
                    batcherObject.SetActive(false);
                    plainObject.SetActive(true);
                    yield return 2;
                    watch = Stopwatch.StartNew();
                    for (int f = 0; f < kFrames; ++f)
                    {
                        for (int i = 0; i < kSprites; ++i)
                        {
                            float half = (0.5f + ((f + i) % 4) * 0.1f) * 0.5f, x = i % 100, y = i / 100;
                            int v = 4 * i;
                            vertices[v] = new Vector3(x - half, y + half, 0);
                            vertices[v + 1] = new Vector3(x - half, y - half, 0);
                            vertices[v + 2] = new Vector3(x + half, y - half, 0);
                            vertices[v + 3] = new Vector3(x + half, y + half, 0);
                            uvs[v] = new Vector2(0, 1);
                            uvs[v + 1] = new Vector2(0, 0.875f);
                            uvs[v + 2] = new Vector2(0.125f, 0.875f);
                            uvs[v + 3] = new Vector2(0.125f, 1);
                            colors[v] = colors[v + 1] = colors[v + 2] = colors[v + 3] = new Color(1, 1, 1, 1);
                        }
                        mesh.vertices = vertices;
                        mesh.uv = uvs;
                        mesh.colors = colors;
                        mesh.RecalculateBounds();
                        yield return 1;
                    }
                    plain = round == 0 ? watch.Elapsed.TotalMilliseconds : Math.Min(plain, watch.Elapsed.TotalMilliseconds);
                    plainObject.SetActive(false);
                }
                double batchedFrame = batched / kFrames, plainFrame = plain / kFrames;
                Figures.Report("SpriteFrameBenchmark: 2,000 batched sprites changing shape, a whole frame: " + Figures.Format(batchedFrame) +
                               " ms; a plain mesh renderer's 8,000-vertex mesh rebuilt by a script: " + Figures.Format(plainFrame) +
                               " ms; ratio " + Figures.Format(batchedFrame / plainFrame));
                Figures.Goal(batchedFrame <= 1.5 * plainFrame, "the batcher's frame within 1.5 x the rebuilt mesh's");
            }
            finally { BenchmarkScene.Destroy(made); }
            Figures.FailOnMissedGoals();
        }
    }
}
