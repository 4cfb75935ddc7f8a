// Settings from scenes and prefabs that are not numbers never reach a mesh: one error naming the
// sprite, a collapsed quad until the settings are sound; a managed sprite without a batcher; an
// atlas that does not decode.
using System;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;

namespace SpriteKitTests.BadSettingsTests
{
    public static class BadSettingsTests
    {
        static bool Collapsed(SpriteRoot sprite)
        {
            foreach (Vector3 v in sprite.GetVertices())
                if (v.x != 0f || v.y != 0f || v.z != 0f)
                    return false;
            return true;
        }

        static bool AllFinite(SpriteRoot sprite)
        {
            Mesh mesh = ((SpriteQuadMesh)sprite.quad).Mesh;
            foreach (Vector3 v in mesh.vertices)
                if (float.IsNaN(v.x + v.y + v.z) || float.IsInfinity(v.x + v.y + v.z))
                    return false;
            foreach (Vector2 uv in mesh.uv)
                if (float.IsNaN(uv.x + uv.y) || float.IsInfinity(uv.x + uv.y))
                    return false;
            foreach (Color c in mesh.colors)
                if (float.IsNaN(c.r + c.g + c.b + c.a) || float.IsInfinity(c.r + c.g + c.b + c.a))
                    return false;
            return true;
        }

        [CorvaTest]
        public static void NotANumberCollapsesTheQuadWithOneError()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite sprite = stage.Sprite("Bad size", Vector3.zero);
                sprite.SetTexturePixelSize(64, 64);
                sprite.SetSize(2, 1);
                CapturedLog.Clear();
                sprite.SetSize(float.NaN, 1);
                sprite.SetSize(2, float.PositiveInfinity);
                Assert.True(Collapsed(sprite) && AllFinite(sprite), "collapsed, and nothing that is not a number on the mesh");
                Assert.Equal(1, CapturedLog.CountContaining("\"Bad size\""), "one error naming the sprite");
                sprite.SetSize(2, 1);
                Assert.False(Collapsed(sprite), "a sound size builds the quad again");

                string[] cases = { "offset", "bleed", "colour" };
                foreach (string what in cases)
                {
                    CapturedLog.Clear();
                    if (what == "offset")
                        sprite.SetOffset(new Vector3(float.NegativeInfinity, 0, 0));
                    else if (what == "bleed")
                        sprite.SetBleed(float.NaN, 0);
                    else
                        sprite.SetColor(new Color(float.NaN, 0, 0, 1));
                    Assert.True(Collapsed(sprite) && AllFinite(sprite), what + ": collapsed and finite");
                    Assert.Equal(1, CapturedLog.CountContaining("\"Bad size\""), what + ": one error");
                    sprite.SetSize(3, 3);
                    Assert.True(Collapsed(sprite), what + ": stays collapsed while the setting is bad");
                    Assert.Equal(1, CapturedLog.CountContaining("\"Bad size\""), what + ": still one error");
                    if (what == "offset")
                        sprite.SetOffset(Vector3.zero);
                    else if (what == "bleed")
                    {
                        sprite.uvRect = sprite.frame.texRect;
                        sprite.SetBleed(0, 0);
                        sprite.SetSize(3, 3);
                    }
                    else
                        sprite.SetColor(new Color(1, 1, 1, 1));
                    Assert.False(Collapsed(sprite), what + ": sound again");
                    Assert.True(AllFinite(sprite), what + ": finite again");
                }
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void AManagedSpriteWithoutABatcherLogsAndHasNoQuad()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite template = stage.Sprite("Template", Vector3.zero);
                template.managed = true;
                CapturedLog.Clear();
                GameObject copy = stage.Keep((GameObject)CorvaEngine.Object.Instantiate(template.gameObject));
                PixelRegionSprite sprite = (PixelRegionSprite)copy.GetComponent(typeof(PixelRegionSprite));
                Assert.True(sprite.managed, "the copy is managed");
                Assert.True(sprite.isCopy, "its name marks it as a copy");
                Assert.True(sprite.quad == null, "no quad");
                Assert.Equal(1, CapturedLog.CountContaining("\"Template(Clone)\""), "one error naming it");
                sprite.SetSize(4, 4);
                sprite.SetColor(new Color(1, 0, 0, 1));
                sprite.Hide(true);
                Assert.Equal(0f, sprite.width, "geometry needs a quad");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void AnAtlasThatDoesNotDecodeIsRefusedQuietly()
        {
            Texture2D texture = new Texture2D(2, 2);
            try
            {
                byte[] junk = { 0x89, 0x50, 0x4E, 0x47, 1, 2, 3, 4, 5, 6, 7, 8 };
                Assert.False(texture.LoadImage(junk), "a broken PNG");
                Assert.False(texture.LoadImage(new byte[0]), "nothing");
            }
            finally { CorvaEngine.Object.DestroyImmediate(texture); }
        }
    }
}
