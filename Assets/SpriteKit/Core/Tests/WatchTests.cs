// The edit-time watches, reached through the kit's play-mode switch (this program is always a
// player): settings changed in the fields are applied at the next watch.
using System;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitTests.WatchTests
{
    public static class WatchTests
    {
        [CorvaTest]
        public static void InPlayModeTheWatchDoesNothing()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite sprite = stage.Sprite("Playing", Vector3.zero);
                sprite.pixelPerfect = true;
                sprite.WatchForEdits();
                Assert.False(sprite.autoResize, "nothing validated");
                Assert.True(sprite.snapshot == null, "no snapshot made");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void PixelPerfectInTheFieldsTurnsAutoResizeOn()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite sprite = stage.Sprite("Pixel perfect", Vector3.zero);
                SpriteKitPlayMode.IsPlaying = false;
                sprite.WatchForEdits();
                Assert.True(sprite.snapshot is PixelRegionSnapshot, "the region sprite's own snapshot");
                sprite.pixelPerfect = true;
                Assert.False(sprite.autoResize, "not before the watch");
                sprite.WatchForEdits();
                Assert.True(sprite.autoResize, "at the next watch");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void ManagedSwitchedOffInTheFieldsCreatesAnOwnQuad()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite sprite = stage.Sprite("Managed", Vector3.zero);
                SpriteKitPlayMode.IsPlaying = false;
                sprite.WatchForEdits();
                sprite.managed = true;
                sprite.WatchForEdits();
                Assert.True(sprite.managed && sprite.quad == null, "managed: the own quad is gone");
                Assert.True(sprite.GetComponent(typeof(MeshFilter)) == null && sprite.GetComponent(typeof(Renderer)) == null,
                            "outside play mode the filter and renderer are destroyed at once");
                sprite.managed = false;
                sprite.WatchForEdits();
                Assert.True(!sprite.managed && sprite.quad is SpriteQuadMesh, "an own quad again");
                Assert.True(sprite.GetComponent(typeof(MeshFilter)) != null && sprite.GetComponent(typeof(MeshRenderer)) != null, "with its mesh components");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void AChangedHideAtStartHidesOrShowsAtOnce()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite sprite = stage.Sprite("Hidden", Vector3.zero);
                Renderer renderer = (Renderer)sprite.GetComponent(typeof(Renderer));
                SpriteKitPlayMode.IsPlaying = false;
                sprite.WatchForEdits();
                sprite.hideAtStart = true;
                sprite.WatchForEdits();
                Assert.True(!renderer.enabled && sprite.hidden, "hidden");
                sprite.hideAtStart = false;
                sprite.WatchForEdits();
                Assert.True(renderer.enabled && !sprite.hidden, "shown");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void AChangedRegionReinitialisesTheSprite()
        {
            Stage stage = new Stage();
            try
            {
                Texture2D texture = stage.Keep(SpriteHarness.SolidTexture(64, 64, new Color(1, 1, 1, 1)));
                PixelRegionSprite sprite = stage.Sprite("Edited region", Vector3.zero);
                sprite.Configure(16, 16, new Vector2(0, 15), new Vector2(16, 16), stage.Keep(SpriteHarness.SpriteMaterial(texture)));
                SpriteKitPlayMode.IsPlaying = false;
                sprite.WatchForEdits();
                sprite.regionCorner = new Vector2(32, 63);
                sprite.regionSize = new Vector2(32, 16);
                sprite.WatchForEdits();
                SpriteHarness.Near(new Rect(0.5f, 0, 0.5f, 0.25f), sprite.uvRect, "the new region");
                Vector2[] uvs = ((SpriteQuadMesh)sprite.quad).Mesh.uv;
                SpriteHarness.Near(new Vector2(0.5f, 0.25f), uvs[0], "on the mesh, top left");
                SpriteHarness.Near(new Vector2(1f, 0f), uvs[2], "bottom right");
                Assert.False(sprite.snapshot.ApplyChanges(sprite), "captured again: no change left");
            }
            finally { stage.Discard(); }
        }
    }
}
