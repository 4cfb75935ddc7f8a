// A renderer's material slots from C#: material answers the renderer's own copy, made once and kept
// in slot 0; the material setters give a renderer without slots one and keep a renderer's three.
// Lights keep the colour a script gives them.
using System;
using System.Reflection;
using System.Runtime.Serialization;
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

        // Every member, each raising the empty NullReferenceException of a missing native object.
        [CorvaTest]
        public static void ADestroyedRendererRaisesTheNullReferenceError()
        {
            Renderer renderer = MakeRenderer("Gone");
            Material a = Native.MakeMaterial(MaterialTests.kMainShader);
            CorvaEngine.Object.DestroyImmediate(renderer);
            var members = new[] {
                new { what = "get enabled", call = (Action)(() => { bool e = renderer.enabled; }) },
                new { what = "set enabled", call = (Action)(() => { renderer.enabled = true; }) },
                new { what = "get material", call = (Action)(() => { Material m = renderer.material; }) },
                new { what = "set material", call = (Action)(() => { renderer.material = a; }) },
                new { what = "get sharedMaterial", call = (Action)(() => { Material m = renderer.sharedMaterial; }) },
                new { what = "set sharedMaterial", call = (Action)(() => { renderer.sharedMaterial = null; }) },
                new { what = "get materials", call = (Action)(() => { Material[] m = renderer.materials; }) },
                new { what = "get bounds", call = (Action)(() => { Bounds b = renderer.bounds; }) },
            };
            foreach (var member in members)
            {
                NullReferenceException e = Assert.Throws<NullReferenceException>(member.call, member.what);
                Assert.Equal("", e.Message, member.what + ": the message is empty");
            }
        }

        [CorvaTest]
        public static void ARendererWithoutSlotsHasNoMaterials()
        {
            Renderer renderer = MakeRenderer("Empty");
            Native.SetRendererMaterialCount(renderer, 0);
            Assert.True((object)renderer.sharedMaterial == null, "sharedMaterial");
            Assert.True((object)renderer.material == null, "material");
            Material[] all = renderer.materials;
            Assert.True(all != null && all.Length == 0, "materials is an empty array");
            Assert.Equal(0, Native.RendererMaterialCount(renderer), "reading made no slot");
        }

        // Three slots holding a, b, a: reading the array gives each slot a copy of its own, the
        // sources untouched, and reading again answers the same copies.
        [CorvaTest]
        public static void MaterialsGivesACopyPerSlot()
        {
            Renderer renderer = MakeRenderer("Three");
            Material a = Native.MakeMaterial(MaterialTests.kMainShader);
            Material b = Native.MakeMaterial(MaterialTests.kMainShader);
            b.name = "Second";
            Native.SetRendererMaterialCount(renderer, 3);
            renderer.sharedMaterial = a;
            Native.SetRendererMaterial(renderer, 1, b);
            Native.SetRendererMaterial(renderer, 2, a);
            Material[] all = renderer.materials;
            Assert.Equal(3, all.Length, "one element per slot");
            Assert.True(all[0] != a && all[1] != b && all[2] != a, "copies, not the shared materials");
            Assert.True(all[0] != all[2], "a slot's copy is its own even where the sources are one");
            Assert.Equal("Tests/Main (Instance)|Second (Instance)|Tests/Main (Instance)",
                         all[0].name + "|" + all[1].name + "|" + all[2].name, "named after their sources");
            Assert.True(renderer.sharedMaterial == all[0], "the copies fill the slots");
            Material[] again = renderer.materials;
            for (int i = 0; i < 3; ++i)
                Assert.True(again[i] == all[i], "read again, slot " + i + " answers the same copy");
            Assert.Equal("Tests/Main", a.name, "the source keeps its name");
        }

        // A wrapper whose instance ID names an object of another class, as field data can hold.
        static T WrapperOf<T>(CorvaEngine.Object other) where T : CorvaEngine.Object
        {
            T wrapper = (T)FormatterServices.GetUninitializedObject(typeof(T));
            typeof(CorvaEngine.Object).GetField("m_InstanceID", BindingFlags.Instance | BindingFlags.NonPublic)
                .SetValue(wrapper, other.GetInstanceID());
            return wrapper;
        }

        // The setters store the wrapper's instance ID unchecked: a destroyed material, or an ID of
        // another class, leaves a slot that reads back as null and is still a slot.
        [CorvaTest]
        public static void GoneOrWrongMaterialsAreStoredByIDAndReadAsNull()
        {
            Renderer renderer = MakeRenderer("Stale");
            Material gone = Native.MakeMaterial(MaterialTests.kMainShader);
            CorvaEngine.Object.DestroyImmediate(gone);
            renderer.sharedMaterial = gone;
            Assert.Equal(1, Native.RendererMaterialCount(renderer), "the slot was made");
            Assert.Equal(gone.GetInstanceID(), Native.RendererMaterialID(renderer, 0), "holding the destroyed material's ID");
            Assert.True((object)renderer.sharedMaterial == null, "which reads back as null");

            Texture2D texture = new Texture2D(2, 2);
            renderer.material = WrapperOf<Material>(texture);
            Assert.Equal(texture.GetInstanceID(), Native.RendererMaterialID(renderer, 0), "a texture's ID as a material");
            Assert.True((object)renderer.sharedMaterial == null, "is no material");
            // Copying a slot that resolves to nothing copies the engine's default material.
            Material[] all = renderer.materials;
            Assert.True(all.Length == 1 && all[0] != null && all[0].name.EndsWith(" (Instance)"), "materials: a copy for the slot");
            Assert.True(renderer.sharedMaterial == all[0], "which fills the slot");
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
