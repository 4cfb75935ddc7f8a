// Named routes and the texture components on real renderers: the registry by lower-cased name (the
// first of two names that differ in case kept, and kept when the second is disabled), copies out of
// it, one line for an unknown name; the flipbook's frame from the game clock; the warnings that stop
// a component; the scroller that keeps counting while its renderer is off; clip speeds.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

namespace ArcadeTests
{
    public static class RouteAndTextureTests
    {
        const string kShader = @"Shader ""Tests/Flipbook"" {
    Properties { _MainTex (""Base"", 2D) = ""white"" {} _Detail (""Detail"", 2D) = ""white"" {} }
    SubShader { Pass { SetTexture [_MainTex] { combine texture } } }
}";

        static RouteNodes Route(string objectName, string routeName, params Vector3[] points)
        {
            GameObject holder = SceneFixture.Make(objectName);
            holder.SetActive(false);
            RouteNodes route = holder.AddComponent<RouteNodes>();
            route.routeName = routeName;
            route.nodes = new List<Vector3>(points);
            holder.SetActive(true);
            return route;
        }

        [CorvaTest]
        public static void TwoRoutesDifferingInCaseKeepTheFirstEvenWhenTheSecondGoes()
        {
            SceneFixture.Fresh();
            Vector3 a = new Vector3(1f, 2f, 3f), b = new Vector3(-4f, 0f, 6f);
            RouteNodes first = Route("First", "Tour Path", a, b);
            RouteNodes second = Route("Second", "TOUR path", b, a, b);
            foreach (string name in new[] { "Tour Path", "TOUR path", "tour path" })
            {
                Vector3[] found = RouteNodes.GetNodes(name);
                Assert.True(found != null && found.Length == 2 && found[0] == a && found[1] == b, name + ": the first route's points");
            }
            second.enabled = false;
            Vector3[] kept = RouteNodes.GetNodes("tour path");
            Assert.True(kept != null && kept.Length == 2 && kept[0] == a, "disabling the second keeps the first registered");
            first.enabled = false;
            LogWatch log = new LogWatch();
            Assert.True(RouteNodes.GetNodes("tour path") == null, "disabling the first removes the name");
            Assert.Equal(1, log.Count, "one line for the name now unknown");
            second.enabled = true;
            Vector3[] now = RouteNodes.GetNodes("Tour Path");
            Assert.True(now != null && now.Length == 3, "the second registers when it is enabled again and the name is free");
            second.enabled = false;
        }

        [CorvaTest]
        public static void GetNodesGivesACopyAndOneLineForAnUnknownName()
        {
            SceneFixture.Fresh();
            RouteNodes route = Route("Copied", "copied route", Vector3.one, Vector3.up);
            Vector3[] found = RouteNodes.GetNodes("Copied Route");
            found[0] = new Vector3(9f, 9f, 9f);
            Assert.Equal(Vector3.one, route.nodes[0], "the route keeps its points");
            Assert.Equal(Vector3.one, RouteNodes.GetNodes("copied route")[0], "a second lookup sees them too");

            LogWatch log = new LogWatch();
            Assert.True(RouteNodes.GetNodes("no such route") == null, "nothing for an unknown name");
            Assert.Equal(1, log.Count, "one line");
            Assert.True(log.Lines[0].StartsWith(RouteNodes.kUnknownRouteText), "the lookup's line: " + log.Lines[0]);
            Assert.True(RouteNodes.GetNodes(null) == null, "a missing name is an unknown one");

            // Any text registers, the empty one too, and a route of no points keeps none.
            RouteNodes empty = Route("Nameless", string.Empty);
            Assert.Equal(0, RouteNodes.GetNodes(string.Empty).Length, "the empty name, no points");
            empty.enabled = false;
            route.enabled = false;
        }

        [CorvaTest]
        public static void TheRouteIsDrawnAsItsCurveInItsColour()
        {
            SceneFixture.Fresh();
            RouteNodes route = Route("Drawn", "drawn", Vector3.zero, new Vector3(2f, 0f, 0f), new Vector3(2f, 0f, 2f));
            route.gizmoColor = new Color(0.25f, 0.5f, 0.75f, 1f);
            Native.BeginGizmoCapture();
            route.DrawRoute();
            float[] calls = Native.TakeGizmoCalls();
            Assert.True(calls != null && calls.Length > 0, "lines drawn");
            route.drawRoute = false;
            Native.BeginGizmoCapture();
            route.DrawRoute();
            float[] none = Native.TakeGizmoCalls();
            Assert.True(none == null || none.Length == 0, "nothing with drawing off");
            route.enabled = false;
        }

        static Material FlipbookMaterial()
        {
            Material material = Native.MakeMaterial(kShader);
            SceneFixture.Keep(material);
            return material;
        }

        static Texture2D Frame(string name)
        {
            Texture2D texture = new Texture2D(2, 2);
            texture.name = name;
            SceneFixture.Keep(texture);
            return texture;
        }

        static GameObject Rendered(string name, bool active)
        {
            GameObject holder = SceneFixture.Make(name);
            holder.SetActive(active);
            holder.AddComponent(typeof(MeshFilter));
            MeshRenderer renderer = holder.AddComponent(typeof(MeshRenderer)) as MeshRenderer;
            renderer.sharedMaterial = FlipbookMaterial();
            return holder;
        }

        [CorvaTest]
        public static void TheFlipbooksFrameIsTheGameTimesFrameModuloTheCount()
        {
            Assert.Equal(3, TextureFlipbook.FrameAt(1.0f, 15f, 4), "15 mod 4 at 1.0 s");
            Assert.Equal(3, TextureFlipbook.FrameAt(1.066f, 15f, 4), "still frame 3 just before 16/15 s");
            Assert.Equal(0, TextureFlipbook.FrameAt(16f / 15f, 15f, 4), "16 mod 4 from 16/15 s");
            Assert.Equal(1, TextureFlipbook.FrameAt(17f / 15f + 1e-4f, 15f, 4), "then frame 1");
            Assert.Equal(0, TextureFlipbook.FrameAt(0f, 15f, 4), "the first frame at 0");
            foreach (float rate in new[] { 1e30f, -1e30f, -15f, float.NaN, float.PositiveInfinity })
            {
                int frame = TextureFlipbook.FrameAt(1.0f, rate, 4);
                Assert.True(frame >= 0 && frame < 4, "a frame of the four at rate " + rate + ": " + frame);
            }
            Assert.Equal(1, TextureFlipbook.FrameAt(1.0f, -15f, 4), "-15 wraps to frame 1");
        }

        [CorvaTest]
        public static IEnumerator AFlipbookShowsTheClocksFrameOnItsMaterial()
        {
            SceneFixture.Fresh();
            GameObject holder = Rendered("Flipbook", false);
            TextureFlipbook book = holder.AddComponent<TextureFlipbook>();
            book.frames = new List<Texture> { Frame("f0"), Frame("f1"), Frame("f2"), Frame("f3") };
            holder.SetActive(true);
            yield return null;
            Material material = holder.GetComponent<Renderer>().material;
            int seen = 0;
            for (int frame = 0; frame < 30; ++frame)
            {
                yield return null;
                int expected = TextureFlipbook.FrameAt(Time.time, 15f, 4);
                Assert.Equal(expected, book.currentFrame, "at " + Time.time);
                if (expected != 0)
                    Assert.Equal("f" + expected, material.GetTexture("_MainTex").name, "the frame on the material at " + Time.time);
                seen |= 1 << expected;
            }
            Assert.Equal(15, seen, "all four frames came round");
        }

        [CorvaTest]
        public static IEnumerator AFlipbookWithoutFramesOrTheTextureComponentsWithoutThePropertyWarnOnceAndStop()
        {
            SceneFixture.Fresh();
            LogWatch log = new LogWatch();
            GameObject noFrames = Rendered("NoFrames", true);
            TextureFlipbook empty = noFrames.AddComponent<TextureFlipbook>();
            GameObject noProperty = Rendered("NoProperty", false);
            TextureFlipbook missing = noProperty.AddComponent<TextureFlipbook>();
            missing.frames = new List<Texture> { Frame("only") };
            missing.textureProperty = "_Glow";
            noProperty.SetActive(true);
            GameObject scrolled = Rendered("NoScrollProperty", false);
            TextureScroller scroller = scrolled.AddComponent<TextureScroller>();
            scroller.textureProperty = "_Glow";
            scrolled.SetActive(true);
            yield return 5;
            Assert.False(empty.enabled, "no frames: stopped");
            Assert.False(missing.enabled, "no property: stopped");
            Assert.False(scroller.enabled, "the scroller without the property: stopped");
            Assert.Equal(Vector2.zero, scroller.offset, "and it never scrolled");
            List<string> lines = log.Lines;
            Assert.Equal(3, lines.Count, "one warning each: " + string.Join(" | ", lines.ToArray()));
            Assert.True(lines.Exists(l => l.Contains("NoFrames")), "naming the object without frames");
            Assert.True(lines.Exists(l => l.Contains("NoProperty") && l.Contains("_Glow")), "naming the object and the property");
            Assert.True(lines.Exists(l => l.Contains("NoScrollProperty") && l.Contains("_Glow")), "the scroller's, naming both");
            Assert.True(noProperty.GetComponent<Renderer>().material.GetTexture("_MainTex") == null ||
                        noProperty.GetComponent<Renderer>().material.GetTexture("_MainTex").name != "only", "no frame applied");
        }

        [CorvaTest]
        public static IEnumerator AScrollerOnADisabledRendererKeepsCountingAndAppliesWhenItIsBack()
        {
            SceneFixture.Fresh();
            GameObject holder = Rendered("Scroller", false);
            TextureScroller scroller = holder.AddComponent<TextureScroller>();
            scroller.scrollSpeed = new Vector2(0.6f, -0.3f);
            holder.SetActive(true);
            Renderer renderer = holder.GetComponent<Renderer>();
            yield return 3;
            Material material = renderer.material;
            Vector2 scale, offset;
            Native.MaterialTextureScaleOffset(material, "_MainTex", out scale, out offset);
            Assert.Equal(scroller.offset, offset, "applied while the renderer is on");

            renderer.enabled = false;
            Vector2 before = scroller.offset;
            yield return 12;
            Vector2 counted = scroller.offset;
            float dt = Time.deltaTime;
            Assert.Near(before.x + 12 * 0.6f * dt, counted.x, 1e-4, "x counted on while off");
            Assert.Near(before.y - 12 * 0.3f * dt, counted.y, 1e-4, "y counted on while off");
            Native.MaterialTextureScaleOffset(material, "_MainTex", out scale, out offset);
            Assert.Near(before.x, offset.x, 1e-6, "the material kept its offset while off");

            renderer.enabled = true;
            yield return null;
            Native.MaterialTextureScaleOffset(material, "_MainTex", out scale, out offset);
            Assert.Equal(scroller.offset, offset, "applied again once back");
        }

        [CorvaTest]
        public static IEnumerator AnimationSpeedSetsEveryClipsSpeedAtStart()
        {
            SceneFixture.Fresh();
            GameObject holder = SceneFixture.Make("Animated");
            holder.SetActive(false);
            Animation animation = (Animation)holder.AddComponent(typeof(Animation));
            foreach (string name in new[] { "walk", "run", "wave" })
            {
                AnimationClip clip = new AnimationClip();
                clip.SetCurve("", typeof(Transform), "m_LocalPosition.x", AnimationCurve.Linear(0, 0, 1, 2));
                SceneFixture.Keep(clip);
                animation.AddClip(clip, name);
            }
            AnimationSpeed speed = holder.AddComponent<AnimationSpeed>();
            speed.speed = 2.5f;
            holder.SetActive(true);
            Assert.Equal(1f, animation["walk"].speed, "before its start");
            yield return null;
            int states = 0;
            foreach (AnimationState state in animation)
            {
                Assert.Equal(2.5f, state.speed, state.name);
                ++states;
            }
            Assert.Equal(3, states, "every clip's state");
        }
    }
}
