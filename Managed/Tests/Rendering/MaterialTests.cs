// Material properties by name: the main colour and texture members address "_Color" and
// "_MainTex", names are converted to the IDs the ID forms take, and a shader without the main
// colour answers (0, 0, 0, 0). Materials are made over shaders parsed from the texts below.
using System;
using CorvaEngine;

namespace CorvaTests.RenderingTests
{
    public static class MaterialTests
    {
        public const string kMainShader = @"Shader ""Tests/Main"" {
    Properties {
        _Color (""Main Color"", Color) = (1, 1, 1, 1)
        _TintColor (""Tint"", Color) = (0.5, 0.5, 0.5, 0.5)
        _MainTex (""Base"", 2D) = ""white"" { }
        _DetailTex (""Detail"", 2D) = ""white"" { }
    }
    SubShader { Pass { Color [_Color] SetTexture [_MainTex] { combine texture * primary } } }
}";
        const string kPlainShader = @"Shader ""Tests/Plain"" {
    Properties { _TintColor (""Tint"", Color) = (0.5, 0.5, 0.5, 0.5) }
    SubShader { Pass { Color [_TintColor] } }
}";

        static string Text(Color c) { return "(" + c.r.ToString("R") + ", " + c.g.ToString("R") + ", " + c.b.ToString("R") + ", " + c.a.ToString("R") + ")"; }

        static void ExpectColor(Color expected, Color actual, string what)
        {
            Assert.True(expected.r == actual.r && expected.g == actual.g && expected.b == actual.b && expected.a == actual.a,
                        what + ": expected " + Text(expected) + ", got " + Text(actual));
        }

        [CorvaTest]
        public static void TheMainColourIsTheColourProperty()
        {
            Material material = Native.MakeMaterial(kMainShader);
            Color red = new Color(1, 0, 0, 0.25f);
            material.color = red;
            ExpectColor(red, material.GetColor("_Color"), "color writes _Color");
            ExpectColor(new Color(0.5f, 0.5f, 0.5f, 0.5f), material.GetColor("_TintColor"), "and nothing else");
            Color green = new Color(0, 0.75f, 0, 1);
            material.SetColor("_Color", green);
            ExpectColor(green, material.color, "color reads _Color");
            Color blue = new Color(0, 0, 1, 0.5f);
            material.SetColor(Shader.PropertyToID("_Color"), blue);
            ExpectColor(blue, material.GetColor("_Color"), "the ID form and the name form address one property");
        }

        [CorvaTest]
        public static void AShaderWithoutTheMainColourAnswersTransparentBlack()
        {
            Material material = Native.MakeMaterial(kPlainShader);
            Assert.False(material.HasProperty("_Color"), "no _Color property");
            Assert.True(material.HasProperty("_TintColor"), "but its own colour");
            ExpectColor(new Color(0, 0, 0, 0), material.color, "color without the property");
            ExpectColor(new Color(0.5f, 0.5f, 0.5f, 0.5f), material.GetColor("_TintColor"), "its own colour by name");
        }

        [CorvaTest]
        public static void TheMainTextureMembersAddressOneProperty()
        {
            Material material = Native.MakeMaterial(kMainShader);
            Texture2D texture = new Texture2D(2, 2);
            material.mainTexture = texture;
            Assert.True(material.GetTexture("_MainTex") == texture, "mainTexture writes _MainTex");
            Assert.True(material.GetTexture("_DetailTex") == null, "and nothing else");
            Assert.True(material.mainTexture == texture, "mainTexture reads it back");

            material.mainTextureScale = new Vector2(3, 0.5f);
            Vector2 scale, offset;
            Assert.True(Native.MaterialTextureScaleOffset(material, "_MainTex", out scale, out offset), "the material keeps _MainTex");
            Assert.True(scale.x == 3 && scale.y == 0.5f, "mainTextureScale scales _MainTex: " + scale);
            Assert.True(Native.MaterialTextureScaleOffset(material, "_DetailTex", out scale, out offset), "the material keeps _DetailTex");
            Assert.True(scale.x == 1 && scale.y == 1, "and leaves the other texture alone: " + scale);

            material.SetTextureOffset("_DetailTex", new Vector2(0.125f, -2));
            material.SetTextureScale("_DetailTex", new Vector2(4, 5));
            Native.MaterialTextureScaleOffset(material, "_DetailTex", out scale, out offset);
            Assert.True(offset.x == 0.125f && offset.y == -2 && scale.x == 4 && scale.y == 5, "offset and scale by name: " + offset + " " + scale);
        }

        [CorvaTest]
        public static void AMaterialMadeFromAnotherCopiesItsNameShaderAndValues()
        {
            Material source = Native.MakeMaterial(kMainShader);
            source.color = new Color(0.25f, 0.5f, 0.75f, 1);
            Material copy = new Material(source);
            Assert.Equal("Tests/Main", copy.name, "the source's name");
            Assert.True(copy.shader == source.shader, "the source's shader");
            ExpectColor(new Color(0.25f, 0.5f, 0.75f, 1), copy.color, "the source's colour");
            copy.color = new Color(1, 1, 1, 1);
            ExpectColor(new Color(0.25f, 0.5f, 0.75f, 1), source.color, "values of its own");
        }

        [CorvaTest]
        public static void ANullNameIsNoProperty()
        {
            Material material = Native.MakeMaterial(kMainShader);
            Assert.Equal(-1, Shader.PropertyToID(null), "a null name has ID -1");
            Assert.False(material.HasProperty(null), "so no material has it");
            ExpectColor(new Color(0, 0, 0, 0), material.GetColor(null), "and its colour is transparent black");
        }

        [CorvaTest]
        public static void ADestroyedMaterialRaisesTheNullReferenceError()
        {
            Material material = Native.MakeMaterial(kMainShader);
            CorvaEngine.Object.DestroyImmediate(material);
            Assert.Throws<NullReferenceException>(() => { material.color = new Color(1, 1, 1, 1); }, "set color");
            Assert.Throws<NullReferenceException>(() => { Color c = material.color; }, "get color");
            Assert.Throws<NullReferenceException>(() => material.SetTextureScale("_MainTex", new Vector2(1, 1)), "SetTextureScale");
            Assert.Throws<NullReferenceException>(() => new Material(material), "a copy of it");
        }
    }
}
