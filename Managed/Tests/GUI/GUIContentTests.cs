// The content record: its hint hash, the shared empty content and the three temporaries the
// controls' plain overloads reuse.
using System;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    public static class GUIContentTests
    {
        [CorvaTest]
        public static void TheHashIsTheTextsStringHashTimes37WrappingAt32Bits()
        {
            // A long text's hash is large enough that times 37 leaves 32 bits for some of these.
            string[] texts = { "a", "Button", "Clicks: 0", "a rather longer label that wraps", "\u00e9t\u00e9" };
            foreach (string text in texts)
            {
                long wide = (long)text.GetHashCode() * 37;
                int expected = (int)(wide & 0xFFFFFFFFL);
                Assert.Equal(expected, GuiInternals.Hash(new GUIContent(text)), "hash of \"" + text + "\"");
            }
            Assert.Equal(0, GuiInternals.Hash(new GUIContent((string)null)), "null text");
            Assert.Equal(0, GuiInternals.Hash(new GUIContent("")), "empty text");
            Assert.Equal(0, GuiInternals.Hash(new GUIContent()), "no text");
            Assert.True(new GUIContent((string)null).text == null, "null text stays null");
        }

        [CorvaTest]
        public static void ConstructorsFillTheThreeFields()
        {
            GUIContent empty = new GUIContent();
            Assert.Equal("", empty.text);
            Assert.Equal("", empty.tooltip);
            Assert.True(empty.image == null, "no image");
            GUIContent both = new GUIContent("label", "tip");
            Assert.Equal("label", both.text);
            Assert.Equal("tip", both.tooltip);
            GUIContent copy = new GUIContent(both);
            Assert.Equal("label", copy.text);
            Assert.Equal("tip", copy.tooltip);
            Assert.Throws<NullReferenceException>(() => new GUIContent((GUIContent)null), "copy of null");
            Assert.Equal("", GUIContent.none.text);
        }

        [CorvaTest]
        public static void TemporariesAreSharedReusedAndEmptiedAtTheEndOfAPass()
        {
            GUIContent first = GuiInternals.Temp("one");
            GUIContent second = GuiInternals.Temp("two");
            Assert.True(ReferenceEquals(first, second), "one text temporary");
            Assert.Equal("two", first.text, "the second call's text replaces the first's");
            GUIContent image = GuiInternals.Temp((Texture)null);
            GUIContent textImage = GuiInternals.Temp("three", (Texture)null);
            Assert.False(ReferenceEquals(first, image), "text and image temporaries differ");
            Assert.False(ReferenceEquals(image, textImage), "image and text-and-image temporaries differ");
            Assert.False(ReferenceEquals(first, GUIContent.none), "none is no temporary");
            Assert.True(ReferenceEquals(textImage, GuiInternals.Temp("four", (Texture)null)), "one text-and-image temporary");

            GuiInternals.ClearStaticCache();
            Assert.True(first.text == null, "text temporary emptied");
            Assert.True(textImage.text == null, "text-and-image temporary emptied");
            Assert.True(image.image == null && textImage.image == null, "images emptied");
            Assert.Equal("", GUIContent.none.text, "none keeps its text");
        }

        [CorvaTest]
        public static void ArrayTemporariesAreNewContentsPerElement()
        {
            GUIContent[] a = GuiInternals.Temp(new[] { "x", null, "z" });
            GUIContent[] b = GuiInternals.Temp(new[] { "x", null, "z" });
            Assert.Equal(3, a.Length);
            Assert.False(ReferenceEquals(a[0], b[0]), "new contents each call");
            Assert.Equal("x", a[0].text);
            Assert.True(a[1].text == null, "a null element gives null text");
            GUIContent[] images = GuiInternals.Temp(new Texture[] { null, null });
            Assert.Equal(2, images.Length);
            Assert.Equal("", images[0].text, "image contents have empty text");
            Assert.Throws<NullReferenceException>(() => GuiInternals.Temp((string[])null), "a null array");
        }
    }
}
