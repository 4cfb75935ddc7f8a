// The own-mesh quad on its game object and the pixel-region sprite's rectangles, read back from
// the mesh; the UI manager's camera taken at start only when the sprite had none.
using System;
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitTests.QuadAndRegionTests
{
    public static class QuadAndRegionTests
    {
        static Mesh MeshOf(SpriteRoot sprite) { return ((SpriteQuadMesh)sprite.quad).Mesh; }

        static void ExpectUVs(Rect r, SpriteRoot sprite, string what)
        {
            Vector2[] uvs = MeshOf(sprite).uv;
            Vector2[] expected = { new Vector2(r.x, r.y + r.height), new Vector2(r.x, r.y),
                                   new Vector2(r.x + r.width, r.y), new Vector2(r.x + r.width, r.y + r.height) };
            for (int i = 0; i < 4; ++i)
                SpriteHarness.Near(expected[i], uvs[i], what + ", texture coordinate " + i);
        }

        static Material Textured(Stage stage, int width, int height)
        {
            Texture2D texture = stage.Keep(SpriteHarness.SolidTexture(width, height, new Color(1, 1, 1, 1)));
            return stage.Keep(SpriteHarness.SpriteMaterial(texture));
        }

        [CorvaTest]
        public static void AQuadOnABareObjectAddsAMeshFilterAndAMeshRenderer()
        {
            Stage stage = new Stage();
            try
            {
                GameObject bare = stage.Made("Bare");
                Assert.True(bare.GetComponent(typeof(MeshFilter)) == null && bare.GetComponent(typeof(Renderer)) == null, "no mesh components before");
                PixelRegionSprite sprite = bare.AddComponent(typeof(PixelRegionSprite)) as PixelRegionSprite;
                Assert.True(sprite.quad is SpriteQuadMesh, "the sprite made its own quad");
                Assert.True(bare.GetComponent(typeof(MeshFilter)) != null, "a mesh filter");
                Assert.True(bare.GetComponent(typeof(MeshRenderer)) is MeshRenderer, "a mesh renderer, as the engine's MeshRenderer");
                Assert.True(((MeshFilter)bare.GetComponent(typeof(MeshFilter))).sharedMesh == MeshOf(sprite), "the quad's mesh is the filter's");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void TextureCoordinatesNeedAMeshAndVerticesMakeOne()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite sprite = stage.Sprite("Lazy mesh", Vector3.zero);
                MeshFilter filter = (MeshFilter)sprite.GetComponent(typeof(MeshFilter));
                filter.sharedMesh = null;
                SpriteQuadMesh quad = new SpriteQuadMesh();
                quad.OwnerSprite = sprite;
                Assert.True(sprite.quad == quad, "attaching the quad makes it the sprite's");
                Assert.True(quad.MeshIfAny == null, "no mesh yet");
                quad.UpdateTexCoords();
                Assert.True(filter.sharedMesh == null && quad.MeshIfAny == null, "texture coordinates make no mesh");
                quad.Vertices[1] = new Vector3(1, 2, 3);
                quad.UpdateVertices();
                Assert.True(filter.sharedMesh != null && filter.sharedMesh == quad.MeshIfAny, "vertices make the filter's mesh");
                Assert.Equal(new Vector3(1, 2, 3), filter.sharedMesh.vertices[1], "with the vertices");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void TrianglesColoursAndHiding()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite sprite = stage.Sprite("Quad", Vector3.zero);
                foreach (int winding in new[] { 0, 1, 0 })
                {
                    sprite.SetWinding(winding);
                    Assert.Equal("0 3 1 3 2 1", string.Join(" ", Array.ConvertAll(MeshOf(sprite).triangles, t => t.ToString())), "winding " + winding);
                }
                sprite.SetColor(new Color(0.2f, 0.4f, 0.6f, 0.8f));
                foreach (Color c in MeshOf(sprite).colors)
                    Assert.Equal(new Color(0.2f, 0.4f, 0.6f, 0.8f), c, "every vertex colour");
                Renderer renderer = (Renderer)sprite.GetComponent(typeof(Renderer));
                sprite.Hide(true);
                Assert.True(sprite.quad.IsHidden() && !renderer.enabled && sprite.IsHidden(), "hidden: the renderer is off");
                sprite.Hide(false);
                Assert.True(!sprite.quad.IsHidden() && renderer.enabled && !sprite.IsHidden(), "shown again");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void TheRegionGivesTheTextureRectangle()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite sprite = stage.Sprite("Region", Vector3.zero);
                sprite.Configure(64, 32, new Vector2(0, 255), new Vector2(64, 32), Textured(stage, 256, 256));
                Assert.Equal(new Vector2(256, 256), sprite.textureSize, "the material's texture size");
                SpriteHarness.Near(new Rect(0, 0, 0.25f, 0.125f), sprite.uvRect, "(0, 255), 64 x 32 on 256 x 256");
                ExpectUVs(new Rect(0, 0, 0.25f, 0.125f), sprite, "on the mesh");
                Assert.Equal(sprite.uvRect, sprite.frame.texRect, "the frame shows the region");
                // A region inside the texture starts on its texel's edge: column 16, and row 47 from
                // the top whose lower edge is 16 rows from the bottom of 64.
                sprite.Configure(16, 16, new Vector2(16, 47), new Vector2(16, 16), Textured(stage, 64, 64));
                SpriteHarness.Near(new Rect(0.25f, 0.25f, 0.25f, 0.25f), sprite.uvRect, "(16, 47), 16 x 16 on 64 x 64");
                Vector3[] v = sprite.GetVertices();
                Assert.Equal(16f, v[2].x - v[0].x, "16 wide");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void TheRegionSpriteHasNoAnimations()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite sprite = stage.Sprite("No animations", Vector3.zero);
                sprite.regionSize = new Vector2(12, 34);
                foreach (string name in new[] { "", "Idle", "idle", null })
                    Assert.Equal(-1, sprite.GetAnimIndex(name), "GetAnimIndex of " + (name ?? "null"));
                Rect before = sprite.uvRect;
                sprite.PlayAnimByIndex(0);
                Assert.Equal(before, sprite.uvRect, "PlayAnimByIndex changes nothing");
                Assert.Equal(new Vector2(12, 34), sprite.GetDefaultPixelSize(null, null), "the default size is the region's");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void SetRegionSizePushesNothingAndSetRegionCornerPushesWithTheBleed()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite sprite = stage.Sprite("Region setters", Vector3.zero);
                sprite.Configure(64, 32, new Vector2(0, 255), new Vector2(64, 32), Textured(stage, 256, 256));
                sprite.SetRegionSize(128, 64);
                SpriteHarness.Near(new Rect(0, 0, 0.5f, 0.25f), sprite.frame.texRect, "the stored rectangle grew");
                ExpectUVs(new Rect(0, 0, 0.25f, 0.125f), sprite, "the mesh still shows the old one");
                Assert.Equal(64f, sprite.width, "no automatic size: the size stays");
                sprite.bleedPixels = new Vector2(2, 1);
                sprite.SetRegionCorner(64, 127);
                // Column 64 is u 0.25; row 127's lower edge is (256 - 128) / 256 = 0.5.
                Rect inset = new Rect(0.25f + 2f / 256, 0.5f + 1f / 256, 0.5f - 4f / 256, 0.25f - 2f / 256);
                ExpectUVs(inset, sprite, "the new corner with the bleed, at once");
                sprite.autoResize = true;
                // Set up 64 wide for 0.25 of the texture: 256 per texture unit, so 32 texels
                // (0.125) are 32 wide.
                sprite.SetRegionSize(32, 16);
                Assert.Near(32, sprite.width, 1e-4, "with auto-resize the size follows the region");
                Assert.Near(16, sprite.height, 1e-4, "and its height");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator ACameraSetBeforeSetUpIsKeptEvenWithAUIManager()
        {
            Stage stage = new Stage();
            try
            {
                Camera own = stage.Camera("Own camera", new Vector3(0, 0, -10), 0f);
                Camera ui = stage.Camera("UI camera", new Vector3(0, 0, -20), 0f);
                UIManager manager = stage.Made("UI manager").AddComponent(typeof(UIManager)) as UIManager;
                manager.cameraEntries[0].entryCamera = ui;
                Material material = Textured(stage, 64, 64);
                PixelRegionSprite kept = stage.Sprite("Kept camera", Vector3.zero);
                kept.renderCamera = own;
                kept.Configure(16, 16, new Vector2(0, 15), new Vector2(16, 16), material);
                PixelRegionSprite taken = stage.Sprite("Taken camera", Vector3.zero);
                taken.Configure(16, 16, new Vector2(0, 15), new Vector2(16, 16), material);
                Assert.True(kept.cameraUnsetAtInit == false && taken.cameraUnsetAtInit, "which had a camera at set-up");
                yield return 1;
                Assert.True(UIManager.Exists && UIManager.Instance == manager, "the scene's UI manager");
                Assert.True(kept.renderCamera == own, "the camera set before set-up is kept");
                Assert.True(taken.renderCamera == ui, "a sprite without one takes the UI manager's first camera");
                Assert.Near(2 * 20 * Math.Tan(Math.PI / 6) / ui.pixelHeight, taken.worldUnitsPerPixel, 1e-6, "and measures through it");
            }
            finally { stage.Discard(); }
            Assert.False(UIManager.Exists, "the destroyed manager is forgotten");
        }
    }
}
