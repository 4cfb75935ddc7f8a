// The atlas state sprite: its static frame shown when no animation plays, copying, the start
// animation at Start, and its editor queries through test delegates.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitTests.AtlasStateSpriteTests
{
    public static class AtlasStateSpriteTests
    {
        static StateSpriteAnim State(string name, int frames)
        {
            StateSpriteAnim anim = new StateSpriteAnim(name);
            anim.frameSourceIds = new string[frames];
            for (int k = 0; k < frames; ++k)
                anim.frameSourceIds[k] = name + k;
            anim.EnsureFrames();
            for (int k = 0; k < frames; ++k)
                anim.frames[k].texRect = new Rect(k * 0.25f, 0f, 0.25f, 0.5f);
            anim.framerate = 10f;
            return anim;
        }

        static readonly Rect kStatic = new Rect(0.75f, 0.5f, 0.25f, 0.5f);

        static AtlasStateSprite Made(Stage stage, string name, bool playOnStart, int startIndex, params StateSpriteAnim[] states)
        {
            GameObject holder = stage.Made(name);
            holder.SetActive(false);
            AtlasStateSprite sprite = holder.AddComponent(typeof(AtlasStateSprite)) as AtlasStateSprite;
            sprite.states = states;
            sprite.staticFrameSource.texRect = kStatic;
            sprite.playAnimOnStart = playOnStart;
            sprite.defaultAnim = startIndex;
            holder.SetActive(true);
            Texture2D texture = stage.Keep(SpriteHarness.SolidTexture(64, 32, new Color(1, 1, 1, 1)));
            sprite.Setup(16, 16, stage.Keep(SpriteHarness.SpriteMaterial(texture)));
            return sprite;
        }

        [CorvaTest]
        public static void ANewSpriteHasEmptyNamesAndNoDefaultSize()
        {
            Stage stage = new Stage();
            try
            {
                AtlasStateSprite sprite = AtlasStateSprite.CreateInScene("New atlas", new Vector3(1, 2, 3));
                stage.Keep(sprite.gameObject);
                Assert.Equal("", sprite.staticTexturePath, "empty path");
                Assert.Equal("", sprite.staticTextureGuid, "empty id");
                Assert.True(sprite.states != null && sprite.states.Length == 0, "an empty state list after Awake");
                SpriteHarness.Near(Vector2.zero, sprite.GetDefaultPixelSize(delegate(string id) { return "x"; }, delegate(string p, Type t) { return null; }), "(0, 0)");
                Assert.True(sprite.DefaultStateAnim == null, "no default state");
                Assert.True(sprite.DefaultFrameHolder == sprite.staticFrameSource, "the default frame is the static one");
                SpriteHarness.Near(new Vector3(1, 2, 3), sprite.transform.position, "placed");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator TheStaticFrameAndTheStartAnimation()
        {
            Stage stage = new Stage();
            try
            {
                AtlasStateSprite idle = Made(stage, "Idle", false, 0, State("normal", 2));
                idle.InitUVRect();
                SpriteHarness.Near(kStatic, idle.uvRect, "the static frame is shown");
                SpriteHarness.Near(kStatic, idle.frame.texRect, "and is the current frame");

                AtlasStateSprite playing = Made(stage, "Starts", true, 1, State("normal", 2), State("intro", 3));
                AtlasStateSprite none = Made(stage, "Starts nothing", true, 2, State("normal", 2), State("intro", 3));
                Assert.True(playing.DefaultStateAnim == playing.states[1], "the default state is the start state");
                Assert.True(none.DefaultStateAnim == null, "a start index past the end: none");
                yield return 1;
                Assert.True(playing.currentAnimation == playing.stateAnimations[1], "Start plays the start animation");
                Assert.True(playing.IsAnimating(), "on the ticker");
                Assert.True(none.currentAnimation == null, "a start index equal to the count plays nothing");
                playing.StopAnim();
                SpriteHarness.Near(kStatic, playing.uvRect, "stopping goes back to the static frame");

                int before = playing.stateAnimations.Length;
                FrameAnimation extra = new FrameAnimation(State("extra", 1), -1);
                playing.AddRuntimeAnimation(extra);
                Assert.Equal(before + 1, playing.stateAnimations.Length, "one longer");
                Assert.True(playing.stateAnimations[before] == extra, "the new one last");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void CopyTakesTheStaticFrameAndKeepsPlaying()
        {
            Stage stage = new Stage();
            try
            {
                AtlasStateSprite started = Made(stage, "Started", false, 0, State("normal", 2));
                started.Start();
                started.staticFrame.texRect = new Rect(0.5f, 0f, 0.25f, 0.25f);
                AtlasStateSprite target = Made(stage, "Target", false, 0, State("normal", 2));
                target.Copy(started);
                SpriteHarness.Near(new Rect(0.5f, 0f, 0.25f, 0.25f), target.uvRect, "a started source's run-time static frame");
                Assert.True(target.currentAnimation == null, "nothing plays");

                GameObject holder = stage.Made("Unstarted");
                holder.SetActive(false);
                AtlasStateSprite unstarted = holder.AddComponent(typeof(AtlasStateSprite)) as AtlasStateSprite;
                unstarted.staticFrameSource.texRect = new Rect(0f, 0.5f, 0.5f, 0.5f);
                unstarted.states = new StateSpriteAnim[] { State("normal", 2), State("over", 2) };
                unstarted.width = 7f;
                unstarted.height = 5f;
                target.Copy(unstarted);
                SpriteHarness.Near(new Rect(0f, 0.5f, 0.5f, 0.5f), target.staticFrame.texRect, "an unstarted source's authored frame");
                Assert.True(target.width == 7f && target.height == 5f, "its size");
                Assert.Equal(2, target.stateAnimations.Length, "runtime animations built from a never set-up source's states");

                target.PlayAnim(0);
                target.StepAnimation(0.1f);
                target.Copy(started);
                Assert.True(target.currentAnimation == target.stateAnimations[0] && target.IsAnimating(), "a playing sprite plays its animation again");
                Assert.Near(0.0, target.uvRect.x, 1e-6, "from its start");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void OutsidePlayModeTheWatchAppliesFieldEdits()
        {
            Stage stage = new Stage();
            try
            {
                AtlasStateSprite sprite = Made(stage, "Watched", true, 0, State("normal", 2));
                sprite.WatchForEdits();
                Assert.True(sprite.snapshot == null, "in play mode the watch does nothing");
                SpriteKitPlayMode.IsPlaying = false;
                sprite.WatchForEdits();
                Assert.True(sprite.snapshot != null, "outside play mode it takes a snapshot");
                Assert.True(sprite.currentAnimation == null, "and its Start plays no start animation");
                sprite.pixelPerfect = true;
                sprite.WatchForEdits();
                Assert.True(sprite.autoResize, "an edit in the fields is applied at the next watch");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void GatheringTheSourcesPutsTheStaticFrameLast()
        {
            Stage stage = new Stage();
            try
            {
                Dictionary<string, Texture2D> loaded = new Dictionary<string, Texture2D>();
                Texture2D shared = stage.Keep(SpriteHarness.SolidTexture(40, 20, new Color(1, 1, 1, 1)));
                SpriteRoot.PathFromGUIDDelegate toPath = delegate(string id) { return "Assets/" + id + ".png"; };
                SpriteRoot.LoadAssetDelegate load = delegate(string path, Type type)
                {
                    Assert.True(type == typeof(Texture2D), "asked for a texture");
                    loaded[path] = shared;
                    return shared;
                };
                StateSpriteBase.GUIDFromPathDelegate toId = delegate(string path) { return "guid of " + path; };

                AtlasStateSprite sprite = Made(stage, "Gathered", false, 0, State("normal", 3), State("over", 3));
                sprite.states[0].frameSources = new string[] { "a", "b", "c" };
                sprite.staticTextureGuid = "static-id";
                sprite.staticFrameSource.sizeScale = new Vector2(0.5f, 0.25f);
                sprite.GatherSourceTextures(toPath, load, toId);
                Assert.Equal(7, sprite.SourceTextures.Length, "six frames and the static one");
                Assert.Equal(7, sprite.SourceFrames.Length, "with their records");
                Assert.True(sprite.SourceFrames[6] == sprite.staticFrameSource, "the static frame last");
                Assert.True(sprite.SourceFrames[4] == sprite.states[1].frames[1], "in state order");
                Assert.Equal(0, sprite.states[0].frameSources.Length, "paths emptied");
                Assert.Equal("Assets/static-id.png", sprite.staticTexturePath, "the static path from its id");
                Assert.True(loaded.ContainsKey("Assets/over2.png") && loaded.ContainsKey("Assets/static-id.png"), "loaded by path");
                SpriteHarness.Near(new Vector2(40f, 40f), sprite.GetDefaultPixelSize(toPath, load), "texture size over twice the static frame's scale");

                StateSpriteAnim older = new StateSpriteAnim("older");
                older.frameSources = new string[] { "Assets/x.png", "", "Assets/y.png" };
                AtlasStateSprite old = Made(stage, "Older", false, 0, older);
                old.staticTextureGuid = "";
                old.staticTexturePath = "Assets/static.png";
                old.GatherSourceTextures(toPath, load, toId);
                Assert.Equal(3, old.SourceTextures.Length, "two non-empty paths and the static frame");
                Assert.Equal("guid of Assets/x.png", older.frameSourceIds[0], "ids for the paths");
                Assert.True(older.frameSourceIds[1] == null, "none for the empty one");
                Assert.Equal(3, older.frames.Length, "fresh records, one per path");
                Assert.Equal("guid of Assets/static.png", old.staticTextureGuid, "the static id from its path");

                SpriteRoot.LoadAssetDelegate wrong = delegate(string path, Type type) { return stage.Made("Not a texture"); };
                bool threw = false;
                try { old.GatherSourceTextures(toPath, wrong, toId); }
                catch (InvalidCastException) { threw = true; }
                Assert.True(threw, "an asset that is not a texture is the caller's error");
            }
            finally { stage.Discard(); }
        }
    }
}
