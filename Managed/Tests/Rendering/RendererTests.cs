// A renderer's material slots from C#: material answers the renderer's own copy, made once and kept
// in slot 0; the material setters give a renderer without slots one and keep a renderer's three.
// Lights keep the colour a script gives them.
using System;
using CorvaEngine;

namespace CorvaTests.RenderingTests
{
    public static class RendererTests
    {
        static Renderer MakeRenderer(string name)
        {
            GameObject owner = new GameObject(name);
            Renderer renderer = owner.AddComponent("MeshRenderer") as Renderer;
            Assert.True(renderer != null, "a mesh renderer answers as a Renderer");
            return renderer;
        }

        [CorvaTest]
        public static void MaterialIsOneCopyThatReplacesTheSharedOne()
        {
            Renderer renderer = MakeRenderer("Copying");
            Material shared = Native.MakeMaterial(MaterialTests.kMainShader);
            shared.color = new Color(0.25f, 0.5f, 1, 1);
            renderer.sharedMaterial = shared;
            Assert.True(renderer.sharedMaterial == shared, "sharedMaterial answers the slot as set");

            Material first = renderer.material;
            Material second = renderer.material;
            Assert.True(first != shared, "material is a copy");
            Assert.Equal(first.GetInstanceID(), second.GetInstanceID(), "read twice, one copy");
            Assert.Equal("Tests/Main (Instance)", first.name, "named after the shared one");
            Assert.True(renderer.sharedMaterial == first, "the copy now fills slot 0");
            Assert.True(first.color.b == 1 && first.color.g == 0.5f, "with the shared one's values");
            first.color = new Color(1, 0, 0, 1);
            Assert.True(shared.color.r == 0.25f, "and values of its own");
            Assert.Equal(1, Native.RendererMaterialCount(renderer), "still one slot");

            Material[] all = renderer.materials;
            Assert.Equal(1, all.Length, "materials: one per slot");
            Assert.Equal(first.GetInstanceID(), all[0].GetInstanceID(), "the copy already made");
        }

        [CorvaTest]
        public static void TheMaterialSettersKeepThreeSlotsAndMakeOne()
        {
            Material a = Native.MakeMaterial(MaterialTests.kMainShader);
            var cases = new[] {
                new { slots = 0, after = 1, shared = false },
                new { slots = 0, after = 1, shared = true },
                new { slots = 1, after = 1, shared = false },
                new { slots = 2, after = 2, shared = true },
                new { slots = 3, after = 3, shared = false },
                new { slots = 3, after = 3, shared = true },
            };
            foreach (var c in cases)
            {
                string what = (c.shared ? "sharedMaterial" : "material") + " on " + c.slots + " slots";
                Renderer renderer = MakeRenderer("Slots");
                Native.SetRendererMaterialCount(renderer, c.slots);
                Assert.Equal(c.slots, Native.RendererMaterialCount(renderer), what + ": the slots to start from");
                if (c.slots == 0)
                    Assert.True((object)renderer.sharedMaterial == null, what + ": no slot, no shared material");
                if (c.shared)
                    renderer.sharedMaterial = a;
                else
                    renderer.material = a;
                Assert.Equal(c.after, Native.RendererMaterialCount(renderer), what + ": slots after");
                Assert.True(renderer.sharedMaterial == a, what + ": slot 0 holds the material");
            }
        }

        [CorvaTest]
        public static void EnabledIsTheRenderersOwnFlag()
        {
            Renderer renderer = MakeRenderer("Flag");
            Assert.True(renderer.enabled, "a new renderer draws");
            renderer.enabled = false;
            Assert.False(renderer.enabled, "switched off");
            renderer.enabled = true;
            Assert.True(renderer.enabled, "and on again");
        }

        [CorvaTest]
        public static void ADestroyedRendererRaisesTheNullReferenceError()
        {
            Renderer renderer = MakeRenderer("Gone");
            CorvaEngine.Object.DestroyImmediate(renderer);
            Assert.Throws<NullReferenceException>(() => { Material m = renderer.material; }, "material");
            Assert.Throws<NullReferenceException>(() => { renderer.sharedMaterial = null; }, "set sharedMaterial");
            Assert.Throws<NullReferenceException>(() => { bool e = renderer.enabled; }, "enabled");
        }

        [CorvaTest]
        public static void ALightKeepsItsColour()
        {
            GameObject owner = new GameObject("Lit");
            Light light = owner.AddComponent("Light") as Light;
            Assert.True(light != null, "a light answers as a Light");
            Color warm = new Color(1, 0.75f, 0.5f, 0.25f);
            light.color = warm;
            Color read = light.color;
            Assert.True(read.r == 1 && read.g == 0.75f && read.b == 0.5f && read.a == 0.25f, "the colour set: " + read);
        }
    }
}
