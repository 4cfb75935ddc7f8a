// The font's managed side: the vertex bound, the overloads' defaults as the native side receives
// them (on the recording doubles while the font calls are pending), and the texture-rebuilt
// callback as the font system calls it by name.
using System;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.GraphicsTests
{
    public static class FontTests
    {
        // Four vertices per character, plus four.
        [CorvaTest]
        public static void MaxVertsForStringIsFourPerCharacterAndFour()
        {
            string[] texts = { "", "a", "0123456789", "\u00e9\u4e2d" };
            int[] expected = { 4, 8, 44, 12 };
            for (int i = 0; i < texts.Length; ++i)
                Assert.Equal(expected[i], Font.GetMaxVertsForString(texts[i]), "\"" + texts[i] + "\"");
            Assert.Throws<NullReferenceException>(() => Font.GetMaxVertsForString(null), "null text");
        }

        [CorvaTest]
        public static void ConstructorsHandTheNameToTheNativeFont()
        {
            DoubleCalls.Clear();
            new Font();
            new Font("Serif Bold");
            Assert.Equal("Font.Internal_CreateFont(null); Font.Internal_CreateFont(Serif Bold)", DoubleCalls.Take());
        }

        // Size 0 and style 0 fill in for the arguments left out.
        [CorvaTest]
        public static void RequestOverloadsDefaultSizeAndStyleToZero()
        {
            Font font = new Font();
            DoubleCalls.Clear();
            font.RequestCharactersInTexture("abc");
            font.RequestCharactersInTexture("abc", 14);
            font.RequestCharactersInTexture("abc", 14, 2);
            font.RequestCharactersInTexture("", 0, 1);
            Assert.Equal("Font.RequestCharactersInTexture(abc, 0, 0); Font.RequestCharactersInTexture(abc, 14, 0); " +
                         "Font.RequestCharactersInTexture(abc, 14, 2); Font.RequestCharactersInTexture(, 0, 1)",
                         DoubleCalls.Take());
        }

        // The double has every glyph and writes the character, size and style it was asked for into
        // the record, so the record seen here is the one the native side filled.
        [CorvaTest]
        public static void CharacterInfoOverloadsDefaultSizeAndStyleToZero()
        {
            Font font = new Font();
            DoubleCalls.Clear();
            CharacterInfo a, b, c;
            Assert.True(font.GetCharacterInfo('A', out a), "two arguments");
            Assert.True(font.GetCharacterInfo('\u00e9', out b, 12), "three arguments");
            Assert.True(font.GetCharacterInfo('z', out c, 12, 2), "four arguments");
            Assert.Equal("Font.GetCharacterInfo(U+0041, 0, 0); Font.GetCharacterInfo(U+00E9, 12, 0); " +
                         "Font.GetCharacterInfo(U+007A, 12, 2)", DoubleCalls.Take());
            Assert.Equal("65 0 0", a.index + " " + a.size + " " + a.style, "record of 'A'");
            Assert.Equal("233 12 0", b.index + " " + b.size + " " + b.style, "record of e acute");
            Assert.Equal("122 12 2", c.index + " " + c.size + " " + c.style, "record of 'z'");
        }

        static void AddToEvent(Font font, Font.FontTextureRebuildCallback handler, bool add)
        {
            EventInfo callback = typeof(Font).GetEvent("m_FontTextureRebuildCallback", BindingFlags.Instance | BindingFlags.NonPublic);
            Assert.True(callback != null, "the callback event");
            MethodInfo accessor = add ? callback.GetAddMethod(true) : callback.GetRemoveMethod(true);
            accessor.Invoke(font, new object[] { handler });
        }

        // The engine calls the method by name on the font whose texture it rebuilt.
        [CorvaTest]
        public static void RebuildCallbackRunsWhatIsSetWhenTheEngineCallsIt()
        {
            Font font = new Font();
            Font other = new Font();
            Assert.True(Native.InvokeFontTextureRebuilt(font), "the engine's method cache has the callback");
            Assert.True(font.textureRebuildCallback == null, "none set");

            string calls = "";
            Font.FontTextureRebuildCallback first = () => calls += "1";
            Font.FontTextureRebuildCallback second = () => calls += "2";
            font.textureRebuildCallback = first;
            Native.InvokeFontTextureRebuilt(font);
            Native.InvokeFontTextureRebuilt(other);
            Assert.Equal("1", calls, "set through the property, called for this font only");

            AddToEvent(font, second, true);
            Native.InvokeFontTextureRebuilt(font);
            Assert.Equal("112", calls, "added through the event: both run, in order");
            Assert.Equal(2, font.textureRebuildCallback.GetInvocationList().Length, "the property reads the combined field");

            AddToEvent(font, first, false);
            Native.InvokeFontTextureRebuilt(font);
            Assert.Equal("1122", calls, "removed through the event");

            font.textureRebuildCallback = null;
            Native.InvokeFontTextureRebuilt(font);
            Assert.Equal("1122", calls, "cleared");
        }

        // On the font system: a font made by a script is a live engine object from its constructor on.
        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.Font::Internal_CreateFont")]
        public static void NewFontIsALiveEngineObject()
        {
            Font font = new Font();
            Assert.True(font != null, "live");
            Assert.NotEqual(0, font.GetInstanceID(), "instance ID");
        }
    }
}
