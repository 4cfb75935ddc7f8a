// 1,000 own-mesh pixel-region sprites, each given a new size and a new region every frame, against
// a plain loop that writes the same four vertices and texture coordinates into 1,000 meshes (and
// recalculates their bounds, as every mesh whose vertices move needs), in the same run. Goals:
// the sprites within 1.3 times the plain loop, and no managed allocation per frame once warm.
using System;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace CorvaTests.Benchmarks
{
    public static class SpriteQuadBenchmark
    {
        const int kSprites = 1000;
        const int kFrames = 200;
        const int kAtlas = 256;

        static Vector2 Corner(int frame, int i) { return new Vector2(((frame + i) % 8) * 16, 15 + ((frame + 3 * i) % 8) * 16); }
        static float Side(int frame, int i) { return 16 + (frame + i) % 8; }

        static void SpriteFrame(PixelRegionSprite[] sprites, int frame)
        {
            for (int i = 0; i < sprites.Length; ++i)
            {
                PixelRegionSprite sprite = sprites[i];
                sprite.SetRegionCorner(Corner(frame, i));
                float side = Side(frame, i);
                sprite.SetSize(side, side);
            }
        }

        // What the sprite writes, worked out directly: a centred quad and the region's rectangle.
        static void PlainFrame(Mesh[] meshes, Vector3[] vertices, Vector2[] uvs, int frame)
        {
            for (int i = 0; i < meshes.Length; ++i)
            {
                Vector2 corner = Corner(frame, i);
                float half = Side(frame, i) * 0.5f;
                vertices[0] = new Vector3(-half, half, 0);
                vertices[1] = new Vector3(-half, -half, 0);
                vertices[2] = new Vector3(half, -half, 0);
                vertices[3] = new Vector3(half, half, 0);
                float u0 = corner.x / kAtlas, v0 = (kAtlas - corner.y - 1) / kAtlas, u1 = u0 + 16f / kAtlas, v1 = v0 + 16f / kAtlas;
                uvs[0] = new Vector2(u0, v1);
                uvs[1] = new Vector2(u0, v0);
                uvs[2] = new Vector2(u1, v0);
                uvs[3] = new Vector2(u1, v1);
                Mesh mesh = meshes[i];
                mesh.vertices = vertices;
                mesh.RecalculateBounds();
                mesh.uv = uvs;
            }
        }

        [CorvaTest]
        public static void OwnMeshSpritesAgainstAPlainMeshLoop()
        {
            List<CorvaEngine.Object> made = new List<CorvaEngine.Object>();
            try
            {
                Texture2D texture = new Texture2D(kAtlas, kAtlas, TextureFormat.RGBA32, false);
                made.Add(texture);
                Material material = Native.MakeMaterial(SpriteKitTests.SpriteHarness.kSpriteShader);
                material.mainTexture = texture;
                made.Add(material);
                PixelRegionSprite[] sprites = new PixelRegionSprite[kSprites];
                Mesh[] meshes = new Mesh[kSprites];
                for (int i = 0; i < kSprites; ++i)
                {
                    sprites[i] = PixelRegionSprite.CreateInScene("Benchmark sprite " + i, Vector3.zero);
                    sprites[i].Configure(16, 16, Corner(0, i), new Vector2(16, 16), material);
                    made.Add(sprites[i].gameObject);
                    GameObject plain = new GameObject("Benchmark mesh " + i);
                    MeshFilter filter = (MeshFilter)plain.AddComponent(typeof(MeshFilter));
                    Renderer renderer = (Renderer)plain.AddComponent(typeof(MeshRenderer));
                    renderer.sharedMaterial = material;
                    Mesh mesh = new Mesh();
                    mesh.MarkDynamic();
                    // The channels a sprite's quad has: positions, texture coordinates, colours,
                    // the two triangles and the normals Init recalculates.
                    mesh.vertices = new Vector3[4];
                    mesh.uv = new Vector2[4];
                    mesh.colors = new Color[] { Color.white, Color.white, Color.white, Color.white };
                    mesh.triangles = new int[] { 0, 3, 1, 3, 2, 1 };
                    mesh.RecalculateNormals();
                    filter.sharedMesh = mesh;
                    meshes[i] = mesh;
                    made.Add(plain);
                    made.Add(mesh);
                }
                Vector3[] vertices = new Vector3[4];
                Vector2[] uvs = new Vector2[4];

                // Warm both, then interleave rounds so that both see the same machine.
                SpriteFrame(sprites, 1);
                PlainFrame(meshes, vertices, uvs, 1);
                double bestSprites = double.MaxValue, bestPlain = double.MaxValue, bestCalls = double.MaxValue;
                long allocated = 0;
                for (int round = 0; round < Figures.kRounds; ++round)
                {
                    long bytes = 0;
                    double sprite = Figures.Seconds(() =>
                    {
                        long before = GC.GetAllocatedBytesForCurrentThread();
                        for (int f = 0; f < kFrames; ++f)
                            SpriteFrame(sprites, f);
                        bytes = GC.GetAllocatedBytesForCurrentThread() - before;
                    });
                    allocated = Math.Max(allocated, bytes);
                    double plain = Figures.Seconds(() => { for (int f = 0; f < kFrames; ++f) PlainFrame(meshes, vertices, uvs, f); });
                    // The quads' own engine calls alone (vertices, bounds, texture coordinates):
                    // what of the sprites' time the engine takes.
                    double calls = Figures.Seconds(() =>
                    {
                        for (int f = 0; f < kFrames; ++f)
                            for (int i = 0; i < kSprites; ++i)
                            {
                                sprites[i].quad.UpdateVertices();
                                sprites[i].quad.UpdateTexCoords();
                            }
                    });
                    bestSprites = Math.Min(bestSprites, sprite);
                    bestPlain = Math.Min(bestPlain, plain);
                    bestCalls = Math.Min(bestCalls, calls);
                }
                double spriteFrame = bestSprites / kFrames * 1e3, plainFrame = bestPlain / kFrames * 1e3;
                Figures.Report("SpriteQuadBenchmark: " + kSprites + " sprites, new size and region each, per frame: " +
                               Figures.Format(spriteFrame) + " ms; plain mesh loop: " + Figures.Format(plainFrame) + " ms; ratio " +
                               Figures.Format(spriteFrame / plainFrame) + "; of the sprites' time, their quads' engine calls: " +
                               Figures.Format(bestCalls / kFrames * 1e3) + " ms; managed bytes over " + kFrames + " warm frames: " + allocated);
                Figures.Goal(spriteFrame <= 1.3 * plainFrame, "sprites within 1.3 x the plain loop");
                Figures.Goal(allocated == 0, "no managed allocation per frame once warm");
            }
            finally { BenchmarkScene.Destroy(made); }
            Figures.FailOnMissedGoals();
        }
    }
}
