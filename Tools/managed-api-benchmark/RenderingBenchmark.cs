// The camera, texture and material wrappers against what they end in, in one run: Camera.
// WorldToScreenPoint and Texture2D.SetPixel against the engine's own internal call of each, called
// bare under a second name; Material.SetColor by name against the ID form (on the managed test
// host's material doubles until the material calls are registered); and Physics.Raycast from C#
// against the physics layer's query from C++. Goals: a wrapper within 1.1x its bare
// call, the name form within 2x the ID form, the managed ray cast within the C++ query plus 1.5x
// an empty internal call.
using System;
using System.Runtime.CompilerServices;
using CorvaEngine;

namespace CorvaTests.Benchmarks
{
    // The engine's registered functions under names of their own (Native.AliasInternalCall), with
    // the engine declarations' signatures.
    static class BareCalls
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void WorldToScreenPoint(Camera self, ref Vector3 position, out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetPixel(Texture2D self, int x, int y, ref Color color);

        public static void Bind()
        {
            Assert.True(Native.AliasInternalCall("CorvaEngine.Camera::INTERNAL_CALL_WorldToScreenPoint",
                                                 "CorvaTests.Benchmarks.BareCalls::WorldToScreenPoint"), "the camera call has a function");
            Assert.True(Native.AliasInternalCall("CorvaEngine.Texture2D::INTERNAL_CALL_SetPixel",
                                                 "CorvaTests.Benchmarks.BareCalls::SetPixel"), "the texture call has a function");
        }
    }

    public static class RenderingBenchmark
    {
        const int kCount = 1000000;
        const int kPoints = 1024;
        const int kSide = 64;
        const double kForwardGoal = 1.1;
        const double kNameGoal = 2.0;
        const double kRayGoal = 1.5;

        static readonly Vector3[] s_Points = new Vector3[kPoints];

        static double Best(Func<double> round)
        {
            double best = double.MaxValue;
            for (int r = 0; r < Figures.kRounds; ++r)
                best = Math.Min(best, round());
            return best;
        }

        static float Wrapped(Camera camera, int count)
        {
            float sum = 0;
            for (int i = 0; i < count; ++i)
                sum += camera.WorldToScreenPoint(s_Points[i & (kPoints - 1)]).x;
            return sum;
        }

        static float Bare(Camera camera, int count)
        {
            float sum = 0;
            for (int i = 0; i < count; ++i)
            {
                Vector3 point = s_Points[i & (kPoints - 1)];
                Vector3 value;
                BareCalls.WorldToScreenPoint(camera, ref point, out value);
                sum += value.x;
            }
            return sum;
        }

        static void SetPixels(Texture2D texture, int count)
        {
            Color color = new Color(0.25f, 0.5f, 0.75f, 1f);
            for (int i = 0; i < count; ++i)
                texture.SetPixel(i & (kSide - 1), (i >> 6) & (kSide - 1), color);
        }

        static void SetPixelsBare(Texture2D texture, int count)
        {
            Color color = new Color(0.25f, 0.5f, 0.75f, 1f);
            for (int i = 0; i < count; ++i)
                BareCalls.SetPixel(texture, i & (kSide - 1), (i >> 6) & (kSide - 1), ref color);
        }

        static void ByName(Material material, int count)
        {
            Color color = new Color(0.25f, 0.5f, 0.75f, 1f);
            for (int i = 0; i < count; ++i)
                material.SetColor("_Color", color);
        }

        static void ByID(Material material, int id, int count)
        {
            Color color = new Color(0.25f, 0.5f, 0.75f, 1f);
            for (int i = 0; i < count; ++i)
                material.SetColor(id, color);
        }

        static int Lookups(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; ++i)
                sum += Shader.PropertyToID("_Color");
            return sum;
        }

        [CorvaTest]
        public static void CameraAndTextureWrappersAgainstTheirBareCalls()
        {
            BareCalls.Bind();
            var random = new System.Random(1984);
            for (int i = 0; i < kPoints; ++i)
                s_Points[i] = new Vector3((float)random.NextDouble() * 8 - 4, (float)random.NextDouble() * 6 - 3,
                                          (float)random.NextDouble() * 20 + 1);
            GameObject holder = new GameObject("benchmark camera");
            holder.transform.position = new Vector3(0.5f, 1, -2);
            Camera camera = (Camera)holder.AddComponent("Camera");
            Native.SetCameraTargetTexture(camera, 320, 240);
            Texture2D texture = new Texture2D(kSide, kSide, TextureFormat.ARGB32, false);
            Assert.Equal(Wrapped(camera, kPoints), Bare(camera, kPoints), "the wrapper and the bare call agree");
            Assert.True(Wrapped(camera, kPoints) != 0f, "the points land somewhere on the target");
            SetPixels(texture, 1); SetPixelsBare(texture, 1);

            double wrapped = Best(() => Figures.Seconds(() => Wrapped(camera, kCount)));
            double bare = Best(() => Figures.Seconds(() => Bare(camera, kCount)));
            double set = Best(() => Figures.Seconds(() => SetPixels(texture, kCount)));
            double setBare = Best(() => Figures.Seconds(() => SetPixelsBare(texture, kCount)));
            double wrappedNs = Figures.NanosecondsPer(wrapped, kCount), bareNs = Figures.NanosecondsPer(bare, kCount);
            double setNs = Figures.NanosecondsPer(set, kCount), setBareNs = Figures.NanosecondsPer(setBare, kCount);
            Figures.Report("camera and texture wrappers, ns per call, best of " + Figures.kRounds + " rounds:");
            Figures.Report("  Camera.WorldToScreenPoint " + Figures.Format(wrappedNs) + ", its internal call bare " +
                           Figures.Format(bareNs) + ": " + Figures.Format(wrappedNs / bareNs) + "x");
            Figures.Report("  Texture2D.SetPixel " + Figures.Format(setNs) + ", its internal call bare " + Figures.Format(setBareNs) +
                           ": " + Figures.Format(setNs / setBareNs) + "x");
            Figures.Goal(wrappedNs <= kForwardGoal * bareNs, "Camera.WorldToScreenPoint within " + kForwardGoal + "x its internal call");
            Figures.Goal(setNs <= kForwardGoal * setBareNs, "Texture2D.SetPixel within " + kForwardGoal + "x its internal call");
            CorvaEngine.Object.DestroyImmediate(texture);
            CorvaEngine.Object.DestroyImmediate(holder);
            Figures.FailOnMissedGoals();
        }

        const string kShader = @"Shader ""Benchmarks/Colour"" {
    Properties { _Color (""Main Color"", Color) = (1, 1, 1, 1) }
    SubShader { Pass { Color [_Color] } }
}";

        [CorvaTest]
        public static void MaterialColourByNameAgainstByID()
        {
            Material material = Native.MakeMaterial(kShader);
            int id = Shader.PropertyToID("_Color");
            ByName(material, 1); ByID(material, id, 1); Lookups(1);
            double name = Best(() => Figures.Seconds(() => ByName(material, kCount)));
            double byId = Best(() => Figures.Seconds(() => ByID(material, id, kCount)));
            double lookup = Best(() => Figures.Seconds(() => Lookups(kCount)));
            double nameNs = Figures.NanosecondsPer(name, kCount), idNs = Figures.NanosecondsPer(byId, kCount);
            double lookupNs = Figures.NanosecondsPer(lookup, kCount);
            Figures.Report("material colour, ns per call, best of " + Figures.kRounds + " rounds (" +
                           (Native.PendingOwner("CorvaEngine.Material::INTERNAL_CALL_SetColorByName") != null ? "on the host's double" : "on the engine's call") + "):");
            Figures.Report("  Material.SetColor(string) " + Figures.Format(nameNs) + ", SetColor(int) " + Figures.Format(idNs) + ": " +
                           Figures.Format(nameNs / idNs) + "x; the name's conversion, Shader.PropertyToID, alone " +
                           Figures.Format(lookupNs));
            Figures.Goal(nameNs <= kNameGoal * idNs, "SetColor(string) within " + kNameGoal + "x SetColor(int)");
            CorvaEngine.Object.DestroyImmediate(material);
            Figures.FailOnMissedGoals();
        }

        // The managed query against the physics layer's own in C++ on the same ray and scene, and an
        // empty internal call: the binding may cost at most 1.5 empty calls over the query.
        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.Physics::INTERNAL_CALL_Internal_Raycast")]
        public static System.Collections.IEnumerator PhysicsRaycastAgainstTheCppQuery()
        {
            GameObject box = GameObject.CreatePrimitive(3);
            box.transform.position = new Vector3(0, 0, 5);
            yield return null;
            Vector3 origin = Vector3.zero, direction = Vector3.forward;
            RaycastHit hit;
            Assert.True(Physics.Raycast(origin, direction, out hit), "the ray hits the box");
            int hits = 0;
            Native.TimePhysicsRaycast(ref origin, ref direction, 1, out hits);
            Assert.Equal(1, hits, "the C++ query hits the box too");
            Transform t = box.transform;
            Figures.EmptyCalls(t, 1);
            // The three loops take turns in every round, so that a busy moment of the machine falls on
            // all of them alike; the best round of each counts.
            double managed = double.MaxValue, native = double.MaxValue, empty = double.MaxValue;
            for (int r = 0; r < Figures.kRounds; ++r)
            {
                managed = Math.Min(managed, Figures.Seconds(() =>
                {
                    for (int i = 0; i < kCount; ++i)
                        Physics.Raycast(origin, direction, out hit);
                }));
                native = Math.Min(native, Native.TimePhysicsRaycast(ref origin, ref direction, kCount, out hits));
                Assert.Equal(kCount, hits, "every C++ query hit");
                empty = Math.Min(empty, Figures.Seconds(() => Figures.EmptyCalls(t, kCount)));
            }
            double managedNs = Figures.NanosecondsPer(managed, kCount), nativeNs = Figures.NanosecondsPer(native, kCount);
            double emptyNs = Figures.NanosecondsPer(empty, kCount);
            Figures.Report("physics ray cast, ns per call, best of " + Figures.kRounds + " rounds:");
            double goalNs = nativeNs + kRayGoal * emptyNs;
            Figures.Report("  Physics.Raycast from C# " + Figures.Format(managedNs) + ", the C++ query and one and a half empty internal calls " +
                           Figures.Format(goalNs) + " (PhysicsManager::Raycast " + Figures.Format(nativeNs) + " and an empty call " +
                           Figures.Format(emptyNs) + "): " + Figures.Format(managedNs / goalNs) + "x");
            Figures.Goal(managedNs <= goalNs, "Physics.Raycast within the C++ query plus " + kRayGoal + "x an empty internal call");
            CorvaEngine.Object.DestroyImmediate(box);
            Figures.FailOnMissedGoals();
        }
    }
}
