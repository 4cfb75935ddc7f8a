// Resources by path among the loaded build's entries, shaders by name and property IDs, and render
// textures' own sizes.
using System;
using System.IO;
using CorvaEngine;

namespace CorvaTests.ResourceTests
{
    public static class ResourceTests
    {
        static TextAsset Asset(string text) { return Native.MakeTextAsset(System.Text.Encoding.ASCII.GetBytes(text)); }

        static string Found(CorvaEngine.Object found)
        {
            return (object)found == null ? "null" : found.GetType().Name + " " + found.GetInstanceID();
        }

        // A build stores its paths lower-cased; the lookup lower-cases the path it is given.
        [CorvaTest]
        public static void LoadFindsTheEntryWhateverTheCaseOfThePath()
        {
            TextAsset foo = Asset("foo");
            Native.AddResource("foo", foo);
            try
            {
                string expected = "TextAsset " + foo.GetInstanceID();
                Assert.Equal(expected, Found(Resources.Load("Foo")), "Foo");
                Assert.Equal(expected, Found(Resources.Load("foo")), "foo");
                Assert.Equal(expected, Found(Resources.Load("FOO", typeof(TextAsset))), "FOO as a text asset");
                Assert.True(ReferenceEquals(Resources.Load("Foo"), Resources.Load("foo")), "one wrapper for both");
                Assert.Equal("null", Found(Resources.Load("foo", typeof(Texture2D))), "not a texture");
                Assert.Equal("null", Found(Resources.Load("fo")), "no entry fo");
                Assert.Equal("null", Found(Resources.Load("")), "no entry for the empty path");
            }
            finally { Native.RemoveResource("foo"); }
        }

        [CorvaTest]
        public static void LoadWithANullTypeRaises()
        {
            TextAsset foo = Asset("foo");
            Native.AddResource("foo", foo);
            try
            {
                Assert.Equal("(null)", Assert.Throws<NullReferenceException>(() => Resources.Load("foo", null)).Message, "a null type");
            }
            finally { Native.RemoveResource("foo"); }
        }

        // A path is a key of the build's entries and nothing else: the parent folder, the root or
        // a file that exists on disk find nothing, and a key spelt with ".." is found like any other.
        [CorvaTest]
        public static void APathIsOnlyAKeyAmongTheEntries()
        {
            string file = Path.Combine(Path.GetTempPath(), "corva-resource-" + System.Diagnostics.Process.GetCurrentProcess().Id + ".txt");
            File.WriteAllText(file, "a file beside the build");
            TextAsset foo = Asset("foo");
            TextAsset odd = Asset("odd");
            Native.AddResource("foo", foo);
            Native.AddResource("../odd", odd);
            try
            {
                string[] nothing = { "/foo", "../foo", "./foo", "textures/../foo", "foo/", file, file.ToLowerInvariant(), "/etc/passwd", "../../../../etc/hostname" };
                foreach (string path in nothing)
                    Assert.Equal("null", Found(Resources.Load(path)), path);
                Assert.Equal("TextAsset " + odd.GetInstanceID(), Found(Resources.Load("../Odd")), "the key ../odd");
            }
            finally
            {
                Native.RemoveResource("foo");
                Native.RemoveResource("../odd");
                File.Delete(file);
            }
        }

        [CorvaTest]
        public static void FindObjectsOfTypeAllCountsTheLoadedTextures()
        {
            int before = Resources.FindObjectsOfTypeAll(typeof(Texture2D)).Length;
            Texture2D texture = new Texture2D(2, 2);
            CorvaEngine.Object[] all = Resources.FindObjectsOfTypeAll(typeof(Texture2D));
            Assert.Equal(before + 1, all.Length, "one more");
            Assert.True(Array.IndexOf(all, texture) >= 0, "the new texture among them");
            CorvaEngine.Object.DestroyImmediate(texture);
            Assert.Equal(before, Resources.FindObjectsOfTypeAll(typeof(Texture2D)).Length, "and gone again");
        }

        [CorvaTest]
        public static void PropertyIDs()
        {
            string longName = "_" + new string('x', 300);
            Assert.Equal(-1, Shader.PropertyToID(null), "a null name");
            foreach (string name in new[] { "_Color", "_MainTex", longName, "" })
                Assert.Equal(Shader.PropertyToID(name), Shader.PropertyToID(name), "the same name gives the same ID: " + name.Length + " characters");
            Assert.True(Shader.PropertyToID("_Color") >= 0 && Shader.PropertyToID(longName) >= 0, "names get IDs, long ones too");
            Assert.NotEqual(Shader.PropertyToID("_Color"), Shader.PropertyToID("_MainTex"), "two names");
            Assert.NotEqual(Shader.PropertyToID(longName), Shader.PropertyToID(longName.Substring(0, 255)), "past 255 characters the whole name counts");
        }

        [CorvaTest]
        public static void FindAnswersNullForANameNoShaderHas()
        {
            foreach (string name in new[] { "No Such Shader", "", null })
                Assert.True((object)Shader.Find(name) == null, "Find(" + (name ?? "null") + ")");
            Assert.True(new Shader() == null, "a shader made with new has no native shader");
        }

        // A render texture answers the size it was given, itself and through the texture base; odd
        // sides that differ show a swap or a rounding.
        [CorvaTest]
        public static void ARenderTextureReportsItsOwnSize()
        {
            Texture texture = Native.MakeRenderTexture(321, 123);
            RenderTexture renderTexture = (RenderTexture)texture;
            Assert.Equal("321x123", renderTexture.width + "x" + renderTexture.height, "as a render texture");
            Assert.Equal("321x123", texture.width + "x" + texture.height, "through the texture base");
            CorvaEngine.Object.DestroyImmediate(texture);
            Assert.Throws<NullReferenceException>(() => { int w = renderTexture.width; }, "a destroyed render texture");
        }
    }
}
