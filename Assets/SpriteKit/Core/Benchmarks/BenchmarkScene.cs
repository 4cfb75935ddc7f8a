// What the sprite benchmarks set up alike: the sprites' material on a 64 x 64 texture, a batcher
// of a given size, and batched sprites laid out 100 to a row; everything made is listed so the
// benchmark can destroy it.
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace CorvaTests.Benchmarks
{
    public static class BenchmarkScene
    {
        public static Material SpriteMaterial(List<CorvaEngine.Object> made)
        {
            Texture2D texture = new Texture2D(64, 64, TextureFormat.RGBA32, false);
            made.Add(texture);
            Material material = Native.MakeMaterial(SpriteKitTests.SpriteHarness.kSpriteShader);
            material.mainTexture = texture;
            made.Add(material);
            return material;
        }

        public static SpriteBatcher Batcher(List<CorvaEngine.Object> made, Material material, int slots)
        {
            GameObject batcherObject = new GameObject("Benchmark batcher");
            made.Add(batcherObject);
            ((SkinnedMeshRenderer)batcherObject.AddComponent(typeof(SkinnedMeshRenderer))).sharedMaterial = material;
            batcherObject.SetActive(false);
            SpriteBatcher batcher = (SpriteBatcher)batcherObject.AddComponent(typeof(SpriteBatcher));
            batcher.growthStep = slots;
            batcherObject.SetActive(true);
            return batcher;
        }

        // Sprite i at (i mod 100, i / 100), showing the atlas's top-left 8 x 8 texels at this size.
        public static PixelRegionSprite[] Batched(List<CorvaEngine.Object> made, SpriteBatcher batcher, int count, float size)
        {
            PixelRegionSprite[] sprites = new PixelRegionSprite[count];
            for (int i = 0; i < count; ++i)
            {
                GameObject holder = new GameObject("Batched " + i);
                made.Add(holder);
                holder.transform.position = new Vector3(i % 100, i / 100, 0);
                holder.SetActive(false);
                PixelRegionSprite sprite = (PixelRegionSprite)holder.AddComponent(typeof(PixelRegionSprite));
                sprite.managed = true;
                sprite.manager = batcher;
                holder.SetActive(true);
                sprite.Configure(size, size, new Vector2(0, 7), new Vector2(8, 8));
                sprites[i] = sprite;
            }
            return sprites;
        }

        public static void Destroy(List<CorvaEngine.Object> made)
        {
            for (int i = made.Count - 1; i >= 0; --i)
                if (made[i] != null)
                    CorvaEngine.Object.DestroyImmediate(made[i]);
        }
    }
}
