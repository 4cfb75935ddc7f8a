// The fade overlay on the headless GL device (its texture is real).
using System.Collections;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

namespace TweenGLTests
{
    using TweenTests;

    public static class OverlayTests
    {
        [CorvaTest]
        public static IEnumerator TheOverlayIsMadeOnceMovedRetexturedFadedAndRemoved()
        {
            TweenSupport.Fresh();
            yield return 2;
            Tweener.RemoveOverlay();
            yield return null;
            GameObject overlay = Tweener.CreateOverlay();
            Assert.True(overlay != null && overlay == Tweener.fadeOverlay, "made");
            Assert.Equal("TweenFadeOverlay", overlay.name, "its name");
            TweenSupport.Exactly(new Vector3(0.5f, 0.5f, 999999f), overlay.transform.position, "centred, in front");
            GUITexture element = overlay.guiTexture;
            Assert.Equal(new Color(0.5f, 0.5f, 0.5f, 0f), element.color, "mid grey, invisible");
            Texture2D texture = (Texture2D)element.texture;
            Assert.Equal(Screen.width, texture.width, "screen wide");
            Assert.Equal(Screen.height, texture.height, "screen high");
            Assert.Equal(5, Native.TextureFormatOf(texture), "32-bit ARGB");
            Assert.Equal(1, Native.MipCountOf(texture), "no mipmaps");
            byte[] pixels = Native.TextureLevelPixels(texture, 0);
            Assert.Equal(texture.width * texture.height * 4, pixels.Length, "every pixel");
            bool black = true;
            for (int i = 0; i < pixels.Length; i += 4)
                black &= pixels[i] == 0 && pixels[i + 1] == 0 && pixels[i + 2] == 0 && pixels[i + 3] == 255;
            Assert.True(black, "opaque black (R, G, B, A): " + pixels[0] + " " + pixels[1] + " " + pixels[2] + " " + pixels[3]);
            int textures = CorvaEngine.Object.FindObjectsOfType(typeof(Texture2D)).Length;
            Assert.True(Tweener.CreateOverlay() == null, "a second call makes none");
            Assert.Equal(textures, CorvaEngine.Object.FindObjectsOfType(typeof(Texture2D)).Length, "and no texture");

            Tweener.SetOverlayDepth(10);
            TweenSupport.Exactly(new Vector3(0.5f, 0.5f, 10f), overlay.transform.position, "depth 10");
            element.color = new Color(0.5f, 0.5f, 0.5f, 0.3f);
            Texture2D other = new Texture2D(4, 4);
            Tweener.SetOverlayTexture(other);
            Assert.True(element.texture == other, "retextured");
            Assert.Equal(new Color(0.5f, 0.5f, 0.5f, 0.3f), element.color, "its colour kept");

            Tweener.OverlayFadeTo(1f, 0.05f);
            yield return 6;
            Assert.Equal(1f, element.color.a, "faded in");

            Tweener.RemoveOverlay();
            yield return null;
            LogWatch log = new LogWatch();
            Tweener.OverlayFadeTo(1f, 1f);
            Tweener.OverlayFadeFrom(1f, 1f);
            Assert.Equal(2, log.Count, "two errors: " + string.Join(" / ", log.Lines.ToArray()));
            Assert.Equal(0, Tweener.CountAll(), "no fade");
            Assert.True(Tweener.CreateOverlay(other) != null, "a new overlay once the old one is gone");
            Tweener.RemoveOverlay();
            TweenSupport.Fresh();
        }
    }
}
