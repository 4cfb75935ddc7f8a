// Material properties by name: the main colour and texture members address "_Color" and
// "_MainTex", names are converted to the IDs the ID forms take, and a shader without the main
// colour answers (0, 0, 0, 0). Materials are made over shaders parsed from the texts below.
using System;
using System.Reflection;
using System.Runtime.Serialization;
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

        // SetColor by name converts the name in native code, in the same call; it must set what
        // SetColor(Shader.PropertyToID(name)) sets, for every kind of name: listed ones, one the
        // shader lacks, one first seen here, one longer than the ASCII fast conversion takes, one
        // outside ASCII. Two materials side by side, one set each way, each read back.
        [CorvaTest]
        public static void SetColorByNameSetsWhatTheIDFormSets()
        {
            string longName = "_" + new string('L', 300);
            string[] names = { "_Color", "_TintColor", "_NotInTheShader", "_FirstSeen" + Guid.NewGuid().ToString("N"), longName, "_Farbe\u00e4\u4e2d" };
            Material byName = Native.MakeMaterial(kMainShader);
            Material byID = Native.MakeMaterial(kMainShader);
            for (int i = 0; i < names.Length; ++i)
            {
                Color c = new Color(0.125f * i, 0.5f, 1f - 0.0625f * i, 0.25f + 0.125f * i);
                byName.SetColor(names[i], c);
                byID.SetColor(Shader.PropertyToID(names[i]), c);
                string what = "name " + i + " (" + names[i].Length + " characters)";
                Assert.Equal(byID.HasProperty(names[i]), byName.HasProperty(names[i]), what + ": HasProperty");
                ExpectColor(c, byID.GetColor(names[i]), what + ": the ID form's colour");
                ExpectColor(c, byName.GetColor(names[i]), what + ": the name form's colour");
            }
            foreach (string name in names)
                ExpectColor(byID.GetColor(name), byName.GetColor(name), name.Substring(0, Math.Min(12, name.Length)) + ": after all were set");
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

        // A wrapper whose instance ID names an object of another class, as field data can hold.
        static T WrapperOf<T>(CorvaEngine.Object other) where T : CorvaEngine.Object
        {
            T wrapper = (T)FormatterServices.GetUninitializedObject(typeof(T));
            typeof(CorvaEngine.Object).GetField("m_InstanceID", BindingFlags.Instance | BindingFlags.NonPublic)
                .SetValue(wrapper, other.GetInstanceID());
            return wrapper;
        }

        // Null, destroyed and wrong-class textures all clear the property; so do shaders.
        [CorvaTest]
        public static void TexturesAndShadersThatAreNotThereConvertToNull()
        {
            Material material = Native.MakeMaterial(kMainShader);
            Texture2D texture = new Texture2D(2, 2);
            Texture2D gone = new Texture2D(2, 2);
            CorvaEngine.Object.DestroyImmediate(gone);
            var textures = new[] {
                new { what = "null", texture = (Texture)null },
                new { what = "destroyed", texture = (Texture)gone },
                new { what = "a material's ID as a texture", texture = (Texture)WrapperOf<Texture>(material) },
            };
            foreach (var c in textures)
            {
                material.mainTexture = texture;
                Assert.True(material.mainTexture == texture, c.what + ": the texture to start from");
                material.SetTexture("_MainTex", c.texture);
                Assert.True((object)material.GetTexture("_MainTex") == null, c.what + ": no texture after");
            }

            Shader own = material.shader;
            Assert.True(own != null && own.name == "Tests/Main", "the material's shader");
            // The default shader stands in for a missing one: the resource table's error shader.
            Shader fallback = Native.ProvideDefaultShader();
            Assert.True(fallback != null && fallback != own, "the default shader exists and is another");
            foreach (Shader none in new Shader[] { null, WrapperOf<Shader>(texture) })
            {
                material.shader = own;
                material.shader = none;
                Assert.True(material.shader == fallback, "the shader is cleared and the default answers");
            }
        }

        // IDs no name gave (a null name's -1, other negatives, the largest int) and the null name
        // change nothing and read as absent, on a material that has every named property set.
        [CorvaTest]
        public static void IDsNoNameGaveAreNoProperty()
        {
            Material material = Native.MakeMaterial(kMainShader);
            Color before = new Color(0.125f, 0.25f, 0.375f, 0.5f);
            material.color = before;
            foreach (int id in new int[] { -1, -2, -12345, int.MinValue, int.MaxValue })
                material.SetColor(id, new Color(1, 1, 1, 1));
            Assert.False(material.HasProperty(null), "null name: HasProperty after setting ID -1");
            material.SetColor(null, new Color(1, 1, 1, 1));
            ExpectColor(new Color(0, 0, 0, 0), material.GetColor(null), "null name: colour");
            material.SetTextureOffset(null, new Vector2(5, 5));
            material.SetTextureScale(null, new Vector2(5, 5));
            ExpectColor(before, material.color, "the named colour is untouched");
            Vector2 scale, offset;
            Native.MaterialTextureScaleOffset(material, "_MainTex", out scale, out offset);
            Assert.True(scale.x == 1 && scale.y == 1 && offset.x == 0 && offset.y == 0, "the texture placement is untouched");
        }

        // The copy is what a renderer's shared slot then holds.
        [CorvaTest]
        public static void ACopyIsWhatTheRendererIsGiven()
        {
            Material source = Native.MakeMaterial(kMainShader);
            Material copy = new Material(source);
            Renderer renderer = new GameObject("Given").AddComponent("MeshRenderer") as Renderer;
            renderer.sharedMaterial = copy;
            Assert.True(renderer.sharedMaterial == copy && copy != source, "the copy itself");
        }
    }
}
