// The sprite text component: set-up run by SetText before the engine woke it, fonts and materials
// from the UI manager or none, the copy marker, tabs, hiding, persistence, copying, the disable
// notification, and settings from scenes that are out of range or not numbers.
using System;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;

namespace SpriteKitTests.TextComponentTests
{
    public static class TextComponentTests
    {
        [CorvaTest]
        public static void SetTextBeforeAwakeRunsTheSetUpFirst()
        {
            TextFixture.Scene scene = new TextFixture.Scene();
            try
            {
                GameObject holder = scene.stage.Made("Asleep");
                holder.SetActive(false);
                holder.AddComponent(typeof(MeshFilter));
                MeshRenderer renderer = holder.AddComponent(typeof(MeshRenderer)) as MeshRenderer;
                renderer.sharedMaterial = scene.material;
                SpriteText text = holder.AddComponent(typeof(SpriteText)) as SpriteText;
                text.fontAsset = scene.font;
                text.renderCamera = scene.camera;
                text.characterSize = 16;
                Assert.False(text.awakeDone, "the engine has not woken it");
                text.SetText("AB");
                Assert.True(text.awakeDone && text.startDone, "SetText woke and started it");
                Assert.Equal("AB", text.displayText, "laid out");
                Assert.Equal(2, text.mesh.triangles.Length / 6 - (text.capacity - 2), "the mesh built for it");
                Assert.True(text.font != null && text.texture != null, "its font and texture");
                holder.SetActive(true);
                Assert.Equal("AB", text.displayText, "the engine's own wake-up changes nothing");

                // Persistence cannot be undone.
                text.MakePersistent(true);
                text.MakePersistent(false);
                Assert.True(text.Persistent, "still persistent");

                // Hiding switches the renderer.
                text.Hide(true);
                Assert.True(text.IsHidden && !renderer.enabled, "hidden");
                text.Hide(false);
                Assert.True(!text.IsHidden && renderer.enabled, "shown");

                // Without a font, SetText stores nothing.
                SpriteText bare = scene.Text("No font", t => { t.fontAsset = null; });
                bare.SetText("AB");
                Assert.Equal(SpriteText.kDefaultText, bare.text, "the text stays as it was");
                Assert.Equal("", bare.displayText, "nothing is shown");
            }
            finally { scene.Discard(); }
        }

        [CorvaTest]
        public static void FontsFromTheUIManagerThenNone()
        {
            TextFixture.Scene scene = new TextFixture.Scene();
            try
            {
                GameObject managerHolder = scene.stage.Made("UI Manager");
                UIManager manager = managerHolder.AddComponent(typeof(UIManager)) as UIManager;
                manager.fallbackFontDefinition = scene.font;
                manager.fallbackFontMaterial = scene.material;
                manager.cameraEntries[0].entryCamera = scene.camera;
                SpriteText text = TextFixture.Text<SpriteText>(scene.stage, "Fallback", Vector3.zero, null, null, null, null);
                Assert.True(text.fontAsset == scene.font, "the manager's font");
                Assert.True(text.GetComponent<MeshRenderer>().sharedMaterial == scene.material, "and material");
                text.SetText("AB");
                Assert.True(text.renderCamera == scene.camera, "the camera of its first entry");
                Assert.Equal("AB", text.displayText, "drawn with them");
                CorvaEngine.Object.DestroyImmediate(managerHolder);

                CapturedLog.Clear();
                SpriteText none = TextFixture.Text<SpriteText>(scene.stage, "Fontless", Vector3.zero, scene.camera, null, null, null);
                Assert.True(none.font == null, "no manager: no font");
                Assert.Equal(1, CapturedLog.CountContaining("\"Fontless\" has no font definition"), "a warning naming the object");
                Assert.Equal(1, CapturedLog.CountContaining("\"Fontless\" has no font texture"), "and one for the texture");
                none.SetText("AB");
                Assert.Equal("", none.displayText, "it shows nothing");
            }
            finally { scene.Discard(); }
        }

        [CorvaTest]
        public static System.Collections.IEnumerator ACopyKeepsTheMeshItShares()
        {
            TextFixture.Scene scene = new TextFixture.Scene();
            try
            {
                Mesh[] held = new Mesh[2];
                string[] names = { "Label", "Label" + SpriteText.kCopySuffix };
                SpriteText[] texts = new SpriteText[2];
                for (int i = 0; i < 2; ++i)
                {
                    int k = i;
                    held[k] = scene.stage.Keep(new Mesh());
                    texts[k] = TextFixture.Text<SpriteText>(scene.stage, names[k], Vector3.zero, scene.camera, scene.material, scene.font,
                                                            t => t.GetComponent<MeshFilter>().sharedMesh = held[k]);
                    Assert.True(texts[k].previousMesh == held[k], names[k] + ": the filter's mesh is kept aside at wake-up");
                    Assert.True(texts[k].GetComponent<MeshFilter>().sharedMesh == texts[k].mesh, names[k] + ": the filter holds the text's own mesh");
                    texts[k].SetText("A");
                }
                // Destroyed objects go at the end of the frame.
                yield return 1;
                Assert.False(texts[0].isCopy, "an original");
                Assert.True(held[0] == null, "destroys the mesh it held, at Start");
                Assert.True(texts[1].isCopy, "a copy");
                Assert.True(held[1] != null, "leaves the mesh it shares alone");

                // Destroyed while playing, a text takes its own mesh with it.
                Mesh own = texts[0].mesh;
                CorvaEngine.Object.DestroyImmediate(texts[0]);
                yield return 1;
                Assert.True(own == null, "the mesh is destroyed with the text");
            }
            finally { scene.Discard(); }
        }

        [CorvaTest]
        public static void TabsAndCopies()
        {
            TextFixture.Scene scene = new TextFixture.Scene();
            try
            {
                SpriteText none = scene.Text("No tabs", t => { t.tabSize = 0; });
                none.SetText("A\tB");
                Assert.Equal("AB", none.displayText, "tab size 0: tabs become nothing");

                CapturedLog.Clear();
                SpriteText wide = scene.Text("Wide tabs", t => { t.tabSize = 100; });
                Assert.Equal(64, wide.tabSpaces.Length, "held to 64 spaces");
                Assert.Equal(1, CapturedLog.CountContaining("\"Wide tabs\""), "with a warning naming the object");

                Camera other = scene.stage.Camera("Other camera", new Vector3(0, 0, -20), 60f);
                SpriteText source = scene.Text("Source", t =>
                {
                    t.offsetZ = 2; t.characterSize = 32; t.lineSpacing = 1.5f; t.anchor = SpriteText.Anchor.LOWER_RIGHT;
                    t.alignment = SpriteText.Alignment.CENTER; t.tabSize = 2; t.multiline = false; t.maxWidth = 300;
                    t.removeUnsupportedCharacters = false; t.parseColorTags = false; t.password = true; t.maskingCharacter = "a";
                    t.ignoreClipping = true; t.color = new Color(0.1f, 0.2f, 0.3f, 0.4f); t.keepFlag = true; t.hideAtStart = true;
                    t.renderCamera = other;
                });
                source.SetText("AB\tA");
                source.Hide(true);
                SpriteText copy = scene.Text("Copy", null);
                copy.SetText("A");
                copy.Copy(source);
                Assert.True(copy.offsetZ == 2 && copy.characterSize == 32 && copy.lineSpacing == 1.5f, "sizes");
                Assert.Near(source.lineSpan, copy.lineSpan, 1e-6, "line span");
                Assert.True(copy.anchor == SpriteText.Anchor.LOWER_RIGHT && copy.alignment == SpriteText.Alignment.CENTER, "anchor and alignment");
                Assert.True(copy.tabSize == 2 && !copy.multiline && copy.maxWidth == 300, "tabs, lines, width");
                Assert.True(!copy.removeUnsupportedCharacters && !copy.parseColorTags && copy.password && copy.maskingCharacter == "a", "text handling");
                Assert.True(copy.ignoreClipping && copy.keepFlag && copy.hideAtStart && copy.hidden, "flags");
                Assert.True(copy.texture == source.texture && copy.font == source.font && copy.fontAsset == source.fontAsset, "texture and font");
                Assert.True(copy.color.r == 0.1f && copy.color.a == 0.4f, "colour");
                Assert.True(copy.renderCamera == other, "the other's camera");
                Assert.Equal(source.text, copy.text, "the text");
                Assert.Equal("aaaaa", copy.displayText, "laid out with the copied settings: the tab two masks wide");
                Assert.False(copy.GetComponent<MeshRenderer>().enabled, "hidden as the other is");
            }
            finally { scene.Discard(); }
        }

        [CorvaTest]
        public static void DisablingStopsTheAnimationsAimedAtTheText()
        {
            AnimationStage.FreshPump();
            TextFixture.Scene scene = new TextFixture.Scene();
            try
            {
                SpriteText text = scene.Text("Animated", null);
                text.SetText("AB");
                TextColorAnimation.Do(text, QuibAnimation.ANIM_MODE.TO, new Color(0, 0, 0, 1), AnimationStage.Linear, 1f, 0f, null, null);
                LocalPositionAnimation.Do(text.gameObject, QuibAnimation.ANIM_MODE.TO, new Vector3(5, 0, 0), AnimationStage.Linear, 1f, 0f, null, null);
                GameObject bystander = scene.stage.Made("Bystander");
                LocalPositionAnimation.Do(bystander, QuibAnimation.ANIM_MODE.TO, new Vector3(5, 0, 0), AnimationStage.Linear, 1f, 0f, null, null);
                Assert.Equal(3, QuibAnimationPump.Instance.RunningCount, "three running");
                text.enabled = false;
                Assert.Equal(1, QuibAnimationPump.Instance.RunningCount, "the text's two stopped, the bystander's runs");
                QuibAnimationPump.Tick(2f);
                Assert.True(text.transform.localPosition.x == 0f, "stopped where it was, not jumped to the end");
                Assert.True(text.color.r == 1f, "nor its colour");

                // Without a pump, disabling makes none.
                text.enabled = true;
                CorvaEngine.Object.DestroyImmediate(QuibAnimationPump.Instance.gameObject);
                text.enabled = false;
                Assert.False(QuibAnimationPump.Exists, "no pump is made");
            }
            finally { scene.Discard(); AnimationStage.FreshPump(); }
        }

        [CorvaTest]
        public static void SettingsThatAreNotNumbersParkTheMesh()
        {
            TextFixture.Scene scene = new TextFixture.Scene();
            try
            {
                SpriteText text = scene.Text("Bad settings", null);
                text.SetText("AB");
                string[] cases = { "characterSize", "lineSpacing", "offsetZ" };
                float[] bad = { float.NaN, float.PositiveInfinity, float.NegativeInfinity };
                for (int i = 0; i < cases.Length; ++i)
                {
                    CapturedLog.Clear();
                    if (i == 0)
                        text.SetCharacterSize(bad[i]);
                    else if (i == 1)
                        text.SetLineSpacing(bad[i]);
                    else
                    {
                        text.offsetZ = bad[i];
                        text.UpdateText();
                    }
                    text.SetText("AB\nA");
                    text.SetText("B");
                    foreach (Vector3 v in text.mesh.vertices)
                        Assert.True(v.x == 0f && v.y == 0f && v.z == 0f, cases[i] + ": every vertex parked");
                    Assert.Equal(1, CapturedLog.CountContaining("\"Bad settings\""), cases[i] + ": one error naming the object");
                    Assert.Equal(1, CapturedLog.CountContaining(cases[i]), cases[i] + ": and the setting");
                    if (i == 0)
                        text.SetCharacterSize(16);
                    else if (i == 1)
                        text.SetLineSpacing(1.1f);
                    else
                        text.offsetZ = 0;
                    text.SetText("A");
                    Assert.True(text.mesh.vertices[2].x != 0f, cases[i] + ": a sound value draws again");
                }
            }
            finally { scene.Discard(); }
        }

        [CorvaTest]
        public static void EditsOutsidePlayModeAreLaidOutAgain()
        {
            TextFixture.Scene scene = new TextFixture.Scene();
            try
            {
                SpriteText text = scene.Text("Edited", null);
                text.SetText("AB");
                SpriteKitPlayMode.IsPlaying = false;
                text.OnDrawGizmos();
                Assert.True(text.mirror != null, "the first check takes a mirror");
                text.text = "BA";
                text.OnDrawGizmosSelected();
                Assert.Equal("BA", text.displayText, "a changed text is laid out");
                Assert.Near(10 + 1, text.mesh.vertices[4].x, 1e-4, "and built: A after B's advance, at its x offset");
                text.anchor = SpriteText.Anchor.UPPER_RIGHT;
                text.OnDrawGizmos();
                Assert.Near(-TextFixture.Width("BA"), text.mesh.vertices[0].x, 1e-4, "a changed anchor is built");
                text.hideAtStart = true;
                text.OnDrawGizmos();
                Assert.True(text.IsHidden, "a changed hidden setting hides the text");
                text.text = "B";
                text.OnDrawGizmos();
                Assert.Equal("B", text.displayText, "each change once");
                SpriteKitPlayMode.IsPlaying = true;
                text.text = "AA";
                text.OnDrawGizmos();
                Assert.Equal("B", text.displayText, "in play mode the check does nothing");
            }
            finally { scene.Discard(); }
        }

        [CorvaTest]
        public static void ANewFontAndMaterial()
        {
            TextFixture.Scene scene = new TextFixture.Scene();
            try
            {
                SpriteText text = scene.Text("Refonted", null);
                text.SetText("AB");
                // The fixture's definition at scale 2: advances and kerning doubled.
                TextAsset doubled = TextFixture.Asset(scene.stage, TextFixture.Definition().Replace("size=16 ", "size=16 scale=2 "), "Doubled");
                Texture2D small = scene.stage.Keep(SpriteHarness.SolidTexture(128, 128, new Color(1, 1, 1, 1)));
                Material other = scene.stage.Keep(SpriteHarness.SpriteMaterial(small));
                text.SetFont(doubled, other);
                Assert.True(text.fontAsset == doubled && text.font == BitmapFontCache.GetFont(doubled), "the new font");
                Assert.True(text.texture == small && text.GetComponent<MeshRenderer>().sharedMaterial == other, "its material and texture");
                Assert.Near(128, text.textureWorldSize.x, 1e-4, "sized for the 128-texel texture");
                Assert.Equal("AB", text.displayText, "the text laid out again");
                Assert.Near(-1 + 22 - 2, text.mesh.vertices[4].x, 1e-4, "B after A's doubled advance and kerning");
                text.SetFont(BitmapFontCache.GetFont(scene.font), scene.material);
                Assert.Near(-1 + 11 - 1, text.mesh.vertices[4].x, 1e-4, "back on the fixture's font");
            }
            finally { scene.Discard(); }
        }

        [CorvaTest]
        public static void AnOwnersHiddenStateAtEnable()
        {
            TextFixture.Scene scene = new TextFixture.Scene();
            try
            {
                SpriteText text = scene.Text("Label of a control", null);
                GameObject holder = scene.stage.Made("Hidden control");
                TextMeshTests.TextMeshTests.CountingSpriteControl control =
                    holder.AddComponent(typeof(TextMeshTests.TextMeshTests.CountingSpriteControl)) as TextMeshTests.TextMeshTests.CountingSpriteControl;
                control.hidden = true;
                text.Parent = control;
                text.enabled = false;
                text.enabled = true;
                Assert.True(text.IsHidden, "enabled under a hidden control: hidden");
                control.hidden = false;
                text.enabled = false;
                text.enabled = true;
                Assert.False(text.IsHidden, "under a shown one: shown");
            }
            finally { scene.Discard(); }
        }
    }
}
