// The screen-space GUI elements' calls on the engine's own elements under the GL device: the texture
// element's colour, texture and inset as set, the element hit test's half-open rectangle against
// the window, a camera's GUI layer answering with the topmost element once a frame has drawn it,
// the text element's own material, and the exceptions for destroyed elements.
using System;
using System.Collections;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.GUIElementTests
{
    public static class GUIElementTests
    {
        static Vector3 V(float x, float y, float z) { return new Vector3(x, y, z); }

        static string Text(Rect r) { return r.x + " " + r.y + " " + r.width + " " + r.height; }

        // A texture element of fixed pixel size (scale 0): its rectangle is the inset at the position.
        static GUITexture MakeElement(string name, float z, Rect inset)
        {
            GameObject gameObject = new GameObject(name);
            gameObject.transform.position = V(0, 0, z);
            gameObject.transform.localScale = V(0, 0, 1);
            GUITexture element = (GUITexture)gameObject.AddComponent("GUITexture");
            Assert.True(element != null, "the game object has a texture element");
            element.pixelInset = inset;
            return element;
        }

        [CorvaTest]
        public static void TheTextureElementKeepsItsColourTextureAndInsetAsSet()
        {
            GUITexture element = MakeElement("values", 0, new Rect(1.5f, -2, 64, 32.25f));
            Assert.Equal("1.5 -2 64 32.25", Text(element.pixelInset), "the inset read back");
            Color colour = element.color;
            Assert.Equal("0.5 0.5 0.5 0.5", colour.r + " " + colour.g + " " + colour.b + " " + colour.a, "the default colour");
            element.color = new Color(0.25f, 1.5f, -1, 0.75f);
            colour = element.color;
            Assert.Equal("0.25 1.5 -1 0.75", colour.r + " " + colour.g + " " + colour.b + " " + colour.a, "stored unclamped");
            Assert.True(element.texture == null, "no texture yet");
            Texture2D texture = new Texture2D(4, 4);
            element.texture = texture;
            Assert.True(element.texture == texture, "the texture set");
            element.texture = null;
            Assert.True(element.texture == null, "the texture cleared");
            CorvaEngine.Object.DestroyImmediate(element.gameObject);
            CorvaEngine.Object.DestroyImmediate(texture);
        }

        // Against the window: the left and bottom edges hit, the right and top edges do not.
        [CorvaTest]
        public static void AnElementsHitTestIsHalfOpen()
        {
            GUITexture element = MakeElement("hit", 0, new Rect(10, 20, 30, 40));
            Assert.True(element.HitTest(V(10, 20, 0)), "lower-left corner");
            Assert.True(element.HitTest(V(39.9f, 59.9f, 0)), "just inside the upper right");
            Assert.False(element.HitTest(V(40, 30, 0)), "right edge");
            Assert.False(element.HitTest(V(20, 60, 0)), "top edge");
            Assert.False(element.HitTest(V(9.9f, 30, 0)), "left of it");

            // The internal call also takes a camera: its pixel viewport then places the element.
            GameObject holder = new GameObject("hit camera");
            Camera camera = (Camera)holder.AddComponent("Camera");
            MethodInfo call = typeof(GUIElement).GetMethod("INTERNAL_CALL_HitTest", BindingFlags.Static | BindingFlags.NonPublic);
            Assert.True(call != null, "the element's internal call");
            object[] arguments = { element, V(10, 20, 0), camera };
            Assert.True((bool)call.Invoke(null, arguments), "with the camera");
            CorvaEngine.Object.DestroyImmediate(camera);
            Assert.Throws<TargetInvocationException>(() => call.Invoke(null, new object[] { element, V(10, 20, 0), camera }),
                "a destroyed camera");
            CorvaEngine.Object.DestroyImmediate(holder);
            CorvaEngine.Object.DestroyImmediate(element.gameObject);
        }

        // The layer sees the elements once a frame has drawn them: the one at z 1 over the one at
        // z 0, never one on layer 2, nothing outside the viewport.
        [CorvaTest]
        public static IEnumerator ACamerasLayerAnswersWithTheTopmostElement()
        {
            GameObject holder = new GameObject("layer camera");
            Camera camera = (Camera)holder.AddComponent("Camera");
            GUILayer layer = (GUILayer)holder.AddComponent("GUILayer");
            Assert.True(camera != null && layer != null, "camera and layer");
            GUITexture low = MakeElement("low", 0, new Rect(0, 0, 100, 100));
            GUITexture high = MakeElement("high", 1, new Rect(0, 0, 50, 50));
            GUITexture ignored = MakeElement("ignored", 5, new Rect(0, 0, 100, 100));
            ignored.gameObject.layer = 2;
            Assert.True(layer.HitTest(V(10, 10, 0)) == null, "nothing before a frame drew the layer");
            yield return 1;
            Assert.True(layer.HitTest(V(10, 10, 0)) == high, "z 1 over z 0; layer 2 never hit");
            Assert.True(layer.HitTest(V(75, 75, 0)) == low, "outside the high element");
            Assert.True(layer.HitTest(V(Screen.width, 10, 0)) == null, "viewport x 1");
            Assert.True(layer.HitTest(V(200, 200, 0)) == null || Screen.width <= 200 || Screen.height <= 200,
                "no element there");
            CorvaEngine.Object.DestroyImmediate(low.gameObject);
            CorvaEngine.Object.DestroyImmediate(high.gameObject);
            CorvaEngine.Object.DestroyImmediate(ignored.gameObject);
            CorvaEngine.Object.DestroyImmediate(holder);
        }

        // Without a material of its own the text element makes its own instance of the built-in
        // font's material, keeps it and hands the same one back.
        [CorvaTest]
        public static void TheTextMaterialIsTheElementsOwnInstance()
        {
            GameObject gameObject = new GameObject("text");
            GUIText text = (GUIText)gameObject.AddComponent("GUIText");
            Assert.True(text != null, "the game object has a text element");
            Material first = text.material;
            Assert.True(first != null, "a material");
            Assert.True(first.name.EndsWith(" (Instance)"), "an instance: " + first.name);
            Assert.True(text.material == first, "kept on the element");
            CorvaEngine.Object.DestroyImmediate(gameObject);
        }

        [CorvaTest]
        public static void DestroyedElementsRaiseTheNullReferenceException()
        {
            GUITexture element = MakeElement("destroyed", 0, new Rect(0, 0, 1, 1));
            GameObject holder = new GameObject("destroyed text");
            GUIText text = (GUIText)holder.AddComponent("GUIText");
            GUILayer layer = (GUILayer)holder.AddComponent("GUILayer");
            CorvaEngine.Object.DestroyImmediate(element);
            CorvaEngine.Object.DestroyImmediate(text);
            CorvaEngine.Object.DestroyImmediate(layer);
            Assert.Throws<NullReferenceException>(() => { Rect r = element.pixelInset; }, "inset");
            Assert.Throws<NullReferenceException>(() => element.pixelInset = new Rect(), "set inset");
            Assert.Throws<NullReferenceException>(() => { Color c = element.color; }, "colour");
            Assert.Throws<NullReferenceException>(() => element.color = new Color(), "set colour");
            Assert.Throws<NullReferenceException>(() => { Texture t = element.texture; }, "texture");
            Assert.Throws<NullReferenceException>(() => element.texture = null, "set texture");
            Assert.Throws<NullReferenceException>(() => element.HitTest(V(0, 0, 0)), "element hit test");
            Assert.Throws<NullReferenceException>(() => { Material m = text.material; }, "material");
            Assert.Throws<NullReferenceException>(() => layer.HitTest(V(0, 0, 0)), "layer hit test");
            CorvaEngine.Object.DestroyImmediate(holder);
        }
    }
}
