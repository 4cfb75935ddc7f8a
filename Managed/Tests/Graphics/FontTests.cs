// The font's managed side: the vertex bound, the overloads' defaults, the texture-rebuilt callback
// as the font system calls it by name, and the font's calls on real native fonts, their glyphs
// against FreeType's.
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

        // The name goes to the native font, which scripts read back through the object's name.
        [CorvaTest]
        public static void ConstructorsNameTheNativeFont()
        {
            Assert.Equal("", new Font().name, "no name");
            Assert.Equal("Serif Bold", new Font("Serif Bold").name, "named");
        }

        // Size 0 and style 0 fill in for the arguments left out: each overload caches the glyph at
        // the size and style the matching GetCharacterInfo overload asks for, and no other.
        [CorvaTest]
        public static void OverloadsDefaultSizeAndStyleToZero()
        {
            Font font = Native.MakeDynamicFont(15);
            CharacterInfo info;
            Assert.False(font.GetCharacterInfo('a', out info), "nothing requested yet");
            font.RequestCharactersInTexture("a");
            Assert.True(font.GetCharacterInfo('a', out info), "size 0, style 0");
            Assert.Equal("97 0 0", info.index + " " + info.size + " " + info.style, "record of 'a'");
            Assert.True(font.GetCharacterInfo('a', out info, 16), "the font's own size is size 0");
            Assert.False(font.GetCharacterInfo('a', out info, 14), "not at 14");

            font.RequestCharactersInTexture("b", 14);
            Assert.True(font.GetCharacterInfo('b', out info, 14), "size 14, style 0");
            Assert.Equal("98 14 0", info.index + " " + info.size + " " + info.style, "record of 'b'");
            Assert.False(font.GetCharacterInfo('b', out info), "not at the font's own size");
            Assert.False(font.GetCharacterInfo('b', out info, 14, 2), "not in italic");

            font.RequestCharactersInTexture("\u00e9", 14, 2);
            Assert.True(font.GetCharacterInfo('\u00e9', out info, 14, 2), "size 14, italic");
            Assert.Equal("233 14 2", info.index + " " + info.size + " " + info.style, "record of e acute");
            Assert.False(font.GetCharacterInfo('\u00e9', out info, 14), "not upright");
        }

        // A glyph never requested leaves the record as the caller had it.
        [CorvaTest]
        public static void AGlyphNeverRequestedLeavesTheRecordUntouched()
        {
            Font font = Native.MakeDynamicFont(15);
            CharacterInfo info = new CharacterInfo();
            info.index = 12345;
            info.width = 7.5f;
            Assert.False(font.GetCharacterInfo('Q', out info, 20, 1), "not in the texture");
            Assert.Equal(12345, info.index, "index untouched");
            Assert.True(info.width == 7.5f, "advance untouched");
        }

        // Each glyph of a requested text is in the texture as FreeType renders it: the advance,
        // the quad relative to the pen and the line's top, and the texels at its uvs (transposed
        // when the record says flipped).
        [CorvaTest]
        public static void RequestedGlyphsHoldFreeTypesBitmapsAtTheirUvs()
        {
            const float ascent = 15;
            const int size = 32;
            const string text = "Corva Arcade";
            Font font = Native.MakeDynamicFont(ascent);
            font.RequestCharactersInTexture(text, size, 0);
            int[] m = new int[5];
            foreach (char c in text)
            {
                string what = "'" + c + "'";
                byte[] bitmap = Native.FreeTypeGlyph(c, size, m);
                int w = m[0], rows = m[1], left = m[2], top = m[3];
                CharacterInfo info;
                Assert.True(font.GetCharacterInfo(c, out info, size, 0), what + " is in the texture");
                Assert.Equal((int)c, info.index, what + " index");
                Assert.Equal(size, info.size, what + " size");
                Assert.True(info.width == (float)Math.Floor(m[4] / 64.0 + 0.5), what + " advance " + info.width);
                if (w * rows == 0)
                    continue;
                Assert.True(info.vert.x == left && info.vert.y == top - ascent && info.vert.width == w &&
                            info.vert.height == -rows, what + " quad " + info.vert);
                int tx = (int)Math.Round(info.uv.x * 256), ty = (int)Math.Round((info.uv.y + info.uv.height) * 256);
                int storedWidth = (int)Math.Round(info.uv.width * 256), storedHeight = (int)Math.Round(-info.uv.height * 256);
                Assert.Equal(info.flipped ? rows : w, storedWidth, what + " stored width");
                Assert.Equal(info.flipped ? w : rows, storedHeight, what + " stored height");
                for (int y = 0; y < rows; ++y)
                    for (int x = 0; x < w; ++x)
                    {
                        int texel = info.flipped ? Native.FontTexel(font, tx + rows - 1 - y, ty + w - 1 - x)
                                                 : Native.FontTexel(font, tx + x, ty + y);
                        if (texel != bitmap[y * w + x])
                            Assert.Fail(what + " texel " + x + "," + y + ": " + texel + " in the texture, FreeType " + bitmap[y * w + x]);
                    }
            }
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

        const string kFontShader = @"Shader ""Tests/FontText"" {
    Properties { _MainTex (""Font Texture"", 2D) = ""white"" { } _Color (""Text Color"", Color) = (1, 1, 1, 1) }
    SubShader { Pass { Color [_Color] SetTexture [_MainTex] { combine texture * primary } } }
}";

        [CorvaTest]
        public static void TheMaterialIsTheFontsDefaultMaterial()
        {
            Font font = new Font();
            Assert.True(font.material == null, "none at first");
            Material material = Native.MakeMaterial(kFontShader);
            font.material = material;
            Assert.True(font.material == material, "the one set");
            font.material = null;
            Assert.True(font.material == null, "cleared");
        }

        // A font made by a script has a glyph table and no font file: it is not dynamic, and its
        // family names cannot be set.
        [CorvaTest]
        public static void AScriptFontIsStaticAndKeepsItsEmptyFamilyNames()
        {
            Font font = new Font("Fixed");
            Assert.False(font.dynamic, "not dynamic");
            Assert.Equal(0, font.fontNames.Length, "no family names");
            font.fontNames = new string[] { "Arial", "Helvetica" };
            Assert.Equal(0, font.fontNames.Length, "still none after setting them");
        }

        static CharacterInfo Glyph(int index, float width, bool flipped)
        {
            CharacterInfo info = new CharacterInfo();
            info.index = index;
            info.uv = new Rect(0.25f, 0.5f, 0.125f, -0.0625f);
            info.vert = new Rect(1, -2, 8, -10);
            info.width = width;
            info.size = 0;
            info.style = 0;
            info.flipped = flipped;
            return info;
        }

        // Records cross field by field; one without an index takes its position in the array, and
        // the font answers for what the records hold.
        [CorvaTest]
        public static void GlyphRecordsAreReplacedAndReadBack()
        {
            Font font = new Font();
            Assert.Equal(0, font.characterInfo.Length, "none at first");
            font.characterInfo = new CharacterInfo[] { Glyph('A', 9, true), Glyph(-1, 4.5f, false), Glyph(0x141, 7, false) };
            CharacterInfo[] read = font.characterInfo;
            Assert.Equal(3, read.Length, "three records");
            Assert.Equal(65, read[0].index, "first index");
            Assert.Equal(1, read[1].index, "an index of -1 becomes the position");
            Assert.Equal(0x141, read[2].index, "a code beyond the ASCII table");
            Assert.True(read[0].uv.x == 0.25f && read[0].uv.y == 0.5f && read[0].uv.width == 0.125f &&
                        read[0].uv.height == -0.0625f, "uv " + read[0].uv);
            Assert.True(read[0].vert.x == 1 && read[0].vert.y == -2 && read[0].vert.width == 8 && read[0].vert.height == -10,
                        "vert " + read[0].vert);
            Assert.True(read[0].width == 9 && read[1].width == 4.5f, "advances");
            Assert.True(read[0].flipped && !read[1].flipped, "flipped flags");
            Assert.True(font.HasCharacter('A'), "'A'");
            Assert.True(font.HasCharacter((char)1), "the record that took index 1");
            Assert.True(font.HasCharacter('\u0141'), "U+0141 through the glyph cache");
            Assert.False(font.HasCharacter('B'), "'B'");
            font.characterInfo = new CharacterInfo[0];
            Assert.False(font.HasCharacter('A'), "gone with the records");
        }

        [CorvaTest]
        public static void ADestroyedFontRaisesTheNullReferenceError()
        {
            Font font = new Font();
            CorvaEngine.Object.DestroyImmediate(font);
            Assert.Throws<NullReferenceException>(() => { Material m = font.material; }, "get material");
            Assert.Throws<NullReferenceException>(() => { font.material = null; }, "set material");
            Assert.Throws<NullReferenceException>(() => { string[] n = font.fontNames; }, "get fontNames");
            Assert.Throws<NullReferenceException>(() => { font.fontNames = new string[0]; }, "set fontNames");
            Assert.Throws<NullReferenceException>(() => { CharacterInfo[] c = font.characterInfo; }, "get characterInfo");
            Assert.Throws<NullReferenceException>(() => { font.characterInfo = new CharacterInfo[0]; }, "set characterInfo");
            Assert.Throws<NullReferenceException>(() => { bool d = font.dynamic; }, "dynamic");
            Assert.Throws<NullReferenceException>(() => font.HasCharacter('A'), "HasCharacter");
            Assert.Throws<NullReferenceException>(() => font.RequestCharactersInTexture("A", 16, 0), "RequestCharactersInTexture");
            CharacterInfo gone;
            Assert.Throws<NullReferenceException>(() => font.GetCharacterInfo('A', out gone, 16, 0), "GetCharacterInfo");
        }
    }
}
