// State sprites: their state animations built at wake-up, playing by object, index and name, the
// end modes, the cross-fade, copying, the source material and the editor queries. Frames are the
// cells of a four-cell strip: cell k's rectangle starts at x = k / 4, so the shown cell is read
// back from the sprite's texture rectangle.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;

namespace SpriteKitTests.StateSpriteTests
{
    sealed class Finished
    {
        public int count;
        public void Done(SpriteBase sprite) { ++count; }
    }

    public static class StateSpriteTests
    {
        static StateSpriteAnim State(string name, int frames, float framerate, int endMode)
        {
            StateSpriteAnim anim = new StateSpriteAnim(name);
            anim.frameSourceIds = new string[frames];
            anim.EnsureFrames();
            for (int k = 0; k < frames; ++k)
                anim.frames[k].texRect = new Rect(k * 0.25f, 0f, 0.25f, 1f);
            anim.framerate = framerate;
            anim.endMode = endMode;
            return anim;
        }

        // The state list is in place before the sprite wakes, as a scene's would be.
        static PlainStateSprite Made(Stage stage, string name, params StateSpriteAnim[] states)
        {
            GameObject holder = stage.Made(name);
            holder.SetActive(false);
            PlainStateSprite sprite = holder.AddComponent(typeof(PlainStateSprite)) as PlainStateSprite;
            Assert.True(sprite != null, "the state sprite is added");
            sprite.states = states;
            holder.SetActive(true);
            Assert.Equal(states.Length, sprite.stateAnimations.Length, "one runtime animation per state");
            Texture2D texture = stage.Keep(SpriteHarness.SolidTexture(64, 16, new Color(1, 1, 1, 1)));
            sprite.Setup(16, 16, stage.Keep(SpriteHarness.SpriteMaterial(texture)));
            return sprite;
        }

        static int Cell(SpriteRoot sprite) { return Mathf.RoundToInt(sprite.uvRect.x / 0.25f); }

        [CorvaTest]
        public static void StatesBecomeRuntimeAnimations()
        {
            Stage stage = new Stage();
            try
            {
                StateSpriteAnim pressed = State("pressed", 2, 10f, 2);
                pressed.loopCycles = 3;
                pressed.loopReverse = true;
                StateSpriteAnim broken = new StateSpriteAnim("broken");
                broken.frames = null;
                PlainStateSprite sprite = Made(stage, "Built", State("normal", 1, 15f, 0), pressed, null, broken);
                FrameAnimation a = sprite.stateAnimations[1];
                Assert.Equal("pressed", a.name, "name");
                Assert.Equal(1, a.listIndex, "index");
                Assert.Equal(3, a.loopCycles, "loop cycles");
                Assert.True(a.pingPong, "ping-pong from loopReverse");
                Assert.Equal(10f, a.framerate, "frame rate");
                Assert.Equal(FrameAnimation.END_ACTION.PLAY_DEFAULT, a.onAnimEnd, "end mode");
                Assert.Equal(2, a.GetFrameCount(), "frames converted");
                Assert.Equal(0.25f, a.GetFrame(1).texRect.x, "the second frame's rectangle");
                Assert.Equal(0, sprite.stateAnimations[2].GetFrameCount(), "a null state builds an empty animation");
                Assert.Equal(0, sprite.stateAnimations[3].GetFrameCount(), "a state without frames too");
                Assert.True(sprite.DefaultStateAnim == sprite.states[0], "the default state is the first");
                Assert.True(sprite.DefaultFrameHolder == sprite.states[0].frames[0], "and its first frame record");
                StateSpriteAnim fresh = new StateSpriteAnim();
                Assert.True(fresh.framerate == 15f && fresh.frames.Length == 0 && fresh.frameSources.Length == 0, "a new state: 15 per second, no frames");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator OneFrameShowsAtOnceAndFinishesOneFifteenthLater()
        {
            Stage stage = new Stage();
            try
            {
                StateSpriteAnim single = State("single", 4, 15f, 0);
                single.frames = new SpriteFrameHolder[] { single.frames[2] };
                PlainStateSprite sprite = Made(stage, "Single", State("normal", 1, 15f, 0), single);
                Finished finished = new Finished();
                sprite.SetAnimCompleteDelegate(finished.Done);
                sprite.PlayAnim(1);
                Assert.Equal(2, Cell(sprite), "the frame shows at once");
                Assert.False(sprite.IsAnimating(), "one frame does not tick");
                Assert.Equal(0, finished.count, "not finished yet");
                // The fake clock moves 1/60 s a frame: 1/15 s is four frames.
                yield return 2;
                Assert.Equal(0, finished.count, "not before 1/15 s");
                yield return 4;
                Assert.Equal(1, finished.count, "finished once, 1/15 s on");

                single.framerate = 0f;
                PlainStateSprite still = Made(stage, "Still", single);
                still.SetAnimCompleteDelegate(finished.Done);
                still.PlayAnim(0);
                Assert.Equal(2, finished.count, "a frame rate of 0 finishes at once");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void FourFramesAtTenAdvanceTwoForAQuarterSecond()
        {
            Stage stage = new Stage();
            try
            {
                PlainStateSprite sprite = Made(stage, "Four", State("walk", 4, 10f, 0));
                sprite.PlayAnim(0);
                Assert.Equal(0, Cell(sprite), "the first frame at once");
                Assert.True(sprite.IsAnimating(), "on the ticker");
                Assert.True(sprite.StepAnimation(0.25f), "still playing");
                Assert.Equal(2, Cell(sprite), "two frames on");
                Assert.Near(0.05, sprite.timeAccumulated, 1e-5, "0.05 s kept");
                sprite.PlayAnimAt(0, 3);
                Assert.Equal(3, Cell(sprite), "PlayAnimAt starts on the given frame");
            }
            finally { stage.Discard(); }
        }

        static void RunToEnd(PlainStateSprite sprite)
        {
            // Three frames: the first shows at the start, two steps show the others, the third ends.
            for (int i = 0; i < 3; ++i)
                sprite.StepAnimation(0.1f);
        }

        [CorvaTest]
        public static IEnumerator EachEndMode()
        {
            Stage stage = new Stage();
            try
            {
                for (int mode = 0; mode <= 5; ++mode)
                {
                    PlainStateSprite sprite = Made(stage, "End " + mode, State("normal", 2, 10f, 0), State("act", 3, 10f, mode));
                    sprite.defaultAnim = 0;
                    Finished finished = new Finished();
                    sprite.SetAnimCompleteDelegate(finished.Done);
                    sprite.PlayAnim(1);
                    RunToEnd(sprite);
                    Assert.Equal(1, finished.count, "mode " + mode + ": the completion once");
                    switch (mode)
                    {
                        case 0:
                            Assert.Equal(2, Cell(sprite), "stays on the last frame");
                            Assert.False(sprite.IsAnimating(), "paused");
                            break;
                        case 1:
                            Assert.False(sprite.IsAnimating(), "back to static");
                            Assert.True(sprite.currentAnimation == null, "no current animation");
                            break;
                        case 2:
                            Assert.True(sprite.currentAnimation == sprite.stateAnimations[0], "the start animation plays");
                            Assert.True(sprite.IsAnimating(), "and ticks");
                            Assert.Equal(0, Cell(sprite), "from its first frame");
                            break;
                        case 3:
                            Assert.True(sprite.IsHidden(), "hidden");
                            break;
                        case 4:
                            Assert.False(sprite.gameObject.activeSelf, "deactivated");
                            break;
                        case 5:
                            Assert.True(sprite.destroyed, "marked destroyed");
                            break;
                    }
                    if (mode == 5)
                    {
                        yield return 1;
                        Assert.True(sprite == null, "the object is gone");
                    }
                }
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void EnsureAnimationOnATickingAPausedAndAnotherAnimation()
        {
            Stage stage = new Stage();
            try
            {
                PlainStateSprite sprite = Made(stage, "Ensure", State("normal", 4, 10f, 0), State("over", 4, 10f, 0));
                sprite.PlayAnim(0);
                sprite.StepAnimation(0.1f);
                Assert.Equal(1, Cell(sprite), "one frame on");
                sprite.EnsureAnimation(0);
                sprite.EnsureAnimation("normal");
                sprite.EnsureAnimation(sprite.stateAnimations[0]);
                sprite.PlayAnimUnlessPlaying(0);
                Assert.Equal(1, Cell(sprite), "the ticking animation is left alone");
                sprite.PauseAnim();
                sprite.EnsureAnimation(0);
                Assert.Equal(0, Cell(sprite), "the same one while paused starts again");
                Assert.True(sprite.IsAnimating(), "and ticks");
                sprite.StepAnimation(0.1f);
                sprite.EnsureAnimation("over");
                Assert.True(sprite.currentAnimation == sprite.stateAnimations[1], "another one plays");
                sprite.StopAnim();
                sprite.EnsureAnimation(sprite.stateAnimations[1]);
                Assert.True(sprite.IsAnimating(), "a stopped one plays");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void NamesAndIndicesThatFindNothingLogAndChangeNothing()
        {
            Stage stage = new Stage();
            try
            {
                PlainStateSprite sprite = Made(stage, "Named", State("normal", 4, 10f, 0), State("Pressed", 4, 10f, 0));
                Assert.Equal(1, sprite.GetAnimIndex("PRESSED"), "letter case ignored");
                Assert.Equal(1, sprite.GetStateIndex("pressed"), "the control's name for it");
                Assert.Equal(-1, sprite.GetAnimIndex(null), "null finds nothing");
                Assert.True(sprite.FindAnimation("PRESSED") == null, "FindAnimation compares exactly");
                sprite.PlayAnim(0);
                sprite.StepAnimation(0.1f);
                CapturedLog.Clear();
                sprite.PlayAnim("PRESSED");
                Assert.Equal(1, CapturedLog.CountContaining("\"PRESSED\""), "one error naming it");
                Assert.True(sprite.currentAnimation == sprite.stateAnimations[0] && Cell(sprite) == 1, "nothing changed");
                int[] bad = { -1, 2, 99 };
                foreach (int index in bad)
                {
                    CapturedLog.Clear();
                    sprite.PlayAnim(index);
                    sprite.PlayAnimInReverse(index);
                    sprite.PlayAnimAt(index, 0);
                    Assert.Equal(3, CapturedLog.CountContaining("animation " + index), "three errors naming " + index);
                }
                CapturedLog.Clear();
                sprite.PlayAnim((string)null);
                Assert.Equal(1, CapturedLog.CountContaining("(null)"), "a null name is named");
                Assert.True(sprite.currentAnimation == sprite.stateAnimations[0] && Cell(sprite) == 1, "still nothing changed");
                sprite.PlayStateAnim(1);
                Assert.True(sprite.currentAnimation == sprite.stateAnimations[1], "PlayStateAnim plays by index");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void ShowFrameForwardsAndReversed()
        {
            Stage stage = new Stage();
            try
            {
                PlainStateSprite sprite = Made(stage, "Shown", State("normal", 4, 10f, 0), State("over", 4, 10f, 0));
                sprite.ShowFrameOf(1, 2);
                Assert.Equal(2, Cell(sprite), "frame 2 shown");
                Assert.False(sprite.IsAnimating(), "held");
                Assert.True(sprite.currentAnimation == sprite.stateAnimations[1], "of that animation");
                sprite.ShowFrameOf("normal", 3);
                Assert.Equal(3, Cell(sprite), "by name");
                sprite.ShowFrameOf(sprite.stateAnimations[1], 0);
                Assert.Equal(0, Cell(sprite), "by object");
                sprite.PlayAnimInReverse(1);
                Assert.Equal(3, Cell(sprite), "reversed from the last frame");
                sprite.ShowFrame(1);
                Assert.Equal(1, Cell(sprite), "ShowFrame reversed lands on the frame");
                sprite.StepAnimation(0.1f);
                Assert.Equal(0, Cell(sprite), "and goes on backwards");
                sprite.PlayAnimInReverse("over", 2);
                Assert.Equal(2, Cell(sprite), "reversed from a given frame");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void TheCrossFadeWritesTheNextFrameAndFadesAlpha()
        {
            Stage stage = new Stage();
            try
            {
                StateSpriteAnim fade = State("fade", 3, 10f, 0);
                fade.loopCycles = 1;
                PlainStateSprite sprite = Made(stage, "Fade", fade);
                sprite.blendFrames = true;
                sprite.PlayAnim(0);
                sprite.StepAnimation(0.04f);
                Assert.Near(0.6, sprite.color.a, 1e-5, "40% of an interval gone: alpha 0.6");
                sprite.StepAnimation(0.07f);
                Assert.Equal(1, Cell(sprite), "frame 1");
                Assert.Near(0.9, sprite.color.a, 1e-4, "a tenth of the next interval gone");
                Vector2[] uv2 = sprite.Quad.TexCoords2;
                Rect next = new Rect(0.5f, 0f, 0.25f, 1f);
                SpriteHarness.Near(new Vector2(next.x, next.y + next.height), uv2[0], "second coordinates 0");
                SpriteHarness.Near(new Vector2(next.x, next.y), uv2[1], "second coordinates 1");
                SpriteHarness.Near(new Vector2(next.x + next.width, next.y), uv2[2], "second coordinates 2");
                SpriteHarness.Near(new Vector2(next.x + next.width, next.y + next.height), uv2[3], "second coordinates 3");
                // Looking ahead over the wrap must not use up the one extra pass.
                sprite.StepAnimation(0.1f);
                Assert.Near(0f, sprite.Quad.TexCoords2[1].x, 1e-5, "past the last frame the first comes next");
                for (int i = 0; i < 3; ++i)
                    sprite.StepAnimation(0.1f);
                Assert.True(sprite.IsAnimating(), "the second pass still plays");
                Assert.Equal(2, Cell(sprite), "on its last frame");
                sprite.StepAnimation(0.1f);
                Assert.False(sprite.IsAnimating(), "then it ends");
                Assert.Near(1.0, sprite.color.a, 1e-6, "white at the end");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void BadFrameRatesAndHugeTimesNeverStepWithoutEnd()
        {
            Stage stage = new Stage();
            try
            {
                float[] rates = { 0f, -5f, float.NaN, 1e30f, float.PositiveInfinity };
                foreach (float rate in rates)
                {
                    StateSpriteAnim loop = State("loop", 4, rate, 0);
                    loop.loopCycles = -1;
                    PlainStateSprite sprite = Made(stage, "Rate " + rate, loop);
                    sprite.PlayAnim(0);
                    sprite.StepAnimation(1e30f);
                    sprite.StepAnimation(float.PositiveInfinity);
                    sprite.StepAnimation(float.NaN);
                    Assert.True(Cell(sprite) >= 0 && Cell(sprite) < 4, "rate " + rate + ": a frame of the animation");
                }
                StateSpriteAnim endless = State("endless", 4, 10f, 0);
                endless.loopCycles = -1;
                PlainStateSprite looping = Made(stage, "Looping", endless);
                looping.PlayAnim(0);
                // 2^25 intervals owed: one pass is stepped and the rest dropped.
                Assert.True(looping.StepAnimation(3355443.2f), "still playing");
                Assert.True(looping.timeAccumulated < 0.1f, "the time owed beyond one pass is dropped");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void CopyFromASetUpAndANeverSetUpSpriteAndCopyAll()
        {
            Stage stage = new Stage();
            try
            {
                PlainStateSprite source = Made(stage, "Source", State("normal", 2, 10f, 0), State("over", 3, 12f, 1));
                source.StateFlag = true;
                PlainStateSprite target = Made(stage, "Target", State("x", 1, 15f, 0));
                target.Copy(source);
                Assert.Equal(2, target.stateAnimations.Length, "clones of the set-up source's runtime animations");
                Assert.True(target.stateAnimations[1] != source.stateAnimations[1], "clones, not shared");
                Assert.Equal(3, target.stateAnimations[1].GetFrameCount(), "with their frames");
                Assert.Equal(1, target.states.Length, "the state list itself is not copied");

                GameObject bare = stage.Made("Never set up");
                bare.SetActive(false);
                PlainStateSprite notSetUp = bare.AddComponent(typeof(PlainStateSprite)) as PlainStateSprite;
                notSetUp.states = new StateSpriteAnim[] { State("a", 4, 10f, 0), State("b", 1, 10f, 0), State("c", 2, 10f, 0) };
                notSetUp.quad = null;
                target.Copy(notSetUp);
                Assert.Equal(3, target.stateAnimations.Length, "built from the other's states");
                Assert.Equal(4, target.stateAnimations[0].GetFrameCount(), "with their frames");

                PlainStateSprite all = Made(stage, "All", State("y", 1, 15f, 0));
                all.CopyAll(source);
                Assert.Equal(2, all.states.Length, "the states copied");
                Assert.True(all.states[1] != source.states[1] && all.states[1].frames[0] != source.states[1].frames[0], "as new objects");
                Assert.Equal(12f, all.states[1].framerate, "with their settings");
                Assert.Equal(2, all.stateAnimations.Length, "and rebuilt");
                Assert.Equal(FrameAnimation.END_ACTION.SHOW_STATIC, all.stateAnimations[1].onAnimEnd, "from them");
                Assert.True(all.StateFlag, "the state flag too");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void TheSourceMaterialOfBatchedAndOwnMeshSprites()
        {
            Stage stage = new Stage();
            try
            {
                PlainStateSprite own = Made(stage, "Own mesh", State("normal", 1, 10f, 0));
                string error;
                Material m = own.GetSourceMaterial(out error);
                Assert.True(m != null && m == own.Quad.Material, "an own mesh's material");
                Assert.True(error.Contains("\"Own mesh\""), "the first text names the sprite");

                GameObject holder = stage.Made("Batched without batcher");
                holder.SetActive(false);
                PlainStateSprite lost = holder.AddComponent(typeof(PlainStateSprite)) as PlainStateSprite;
                lost.managed = true;
                CapturedLog.Clear();
                holder.SetActive(true);
                Assert.True(lost.GetSourceMaterial(out error) == null, "no batcher, no material");
                Assert.True(error.Contains("\"Batched without batcher\"") && error.Contains("batcher"), "the second text: " + error);

                GameObject batcherHolder = stage.Made("Batcher");
                batcherHolder.AddComponent(typeof(MeshFilter));
                MeshRenderer renderer = batcherHolder.AddComponent(typeof(MeshRenderer)) as MeshRenderer;
                Texture2D texture = stage.Keep(SpriteHarness.SolidTexture(8, 8, new Color(1, 1, 1, 1)));
                Material shared = stage.Keep(SpriteHarness.SpriteMaterial(texture));
                renderer.sharedMaterial = shared;
                SpriteBatcher batcher = batcherHolder.AddComponent(typeof(SpriteBatcher)) as SpriteBatcher;
                lost.manager = batcher;
                Assert.True(lost.GetSourceMaterial(out error) == shared, "the batcher's renderer's shared material");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void EditorQueriesThroughDelegates()
        {
            Stage stage = new Stage();
            try
            {
                Dictionary<string, string> paths = new Dictionary<string, string> { { "id-a", "Assets/a.png" }, { "id-b", "Assets/b.png" } };
                Dictionary<string, Texture2D> textures = new Dictionary<string, Texture2D> {
                    { "Assets/a.png", stage.Keep(SpriteHarness.SolidTexture(32, 16, new Color(1, 0, 0, 1))) },
                    { "Assets/b.png", stage.Keep(SpriteHarness.SolidTexture(8, 8, new Color(0, 1, 0, 1))) } };
                SpriteRoot.PathFromGUIDDelegate toPath = delegate(string id) { string p; return id != null && paths.TryGetValue(id, out p) ? p : null; };
                SpriteRoot.LoadAssetDelegate load = delegate(string path, Type type)
                {
                    Texture2D t;
                    return path != null && type == typeof(Texture2D) && textures.TryGetValue(path, out t) ? t : null;
                };
                StateSpriteBase.GUIDFromPathDelegate toId = delegate(string path) { return "id:" + path; };

                StateSpriteAnim identified = new StateSpriteAnim("normal");
                identified.frameSourceIds = new string[] { "id-a", "id-b", "id-missing" };
                identified.frameSources = new string[] { "old" };
                identified.EnsureFrames();
                identified.frames[0].sizeScale = new Vector2(0.25f, 0.5f);
                StateSpriteAnim older = new StateSpriteAnim("over");
                older.frameSources = new string[] { "Assets/b.png", "Assets/a.png" };
                older.EnsureFrames();
                PlainStateSprite sprite = Made(stage, "Editor", identified, older);

                Vector2 size = sprite.GetDefaultPixelSize(toPath, load);
                SpriteHarness.Near(new Vector2(32f / 0.5f, 16f / 1f), size, "texture size over twice the size scale");

                sprite.GatherSourceTextures(toPath, load, toId);
                Assert.Equal(5, sprite.SourceTextures.Length, "three identified and two by path");
                Assert.True(sprite.SourceTextures[0] == textures["Assets/a.png"] && sprite.SourceTextures[1] == textures["Assets/b.png"], "by id in order");
                Assert.True(sprite.SourceTextures[2] == null, "a missing texture is an empty entry");
                Assert.True(sprite.SourceTextures[3] == textures["Assets/b.png"] && sprite.SourceTextures[4] == textures["Assets/a.png"], "by path in order");
                Assert.True(sprite.SourceFrames[0] == identified.frames[0] && sprite.SourceFrames[4] == older.frames[1], "the matching records");
                Assert.Equal(0, identified.frameSources.Length, "the identified state's paths are emptied");
                Assert.Equal("id:Assets/b.png", older.frameSourceIds[0], "the older form gets ids");
                Assert.Equal(2, older.frames.Length, "and a record per path");

                StateSpriteAnim noIds = new StateSpriteAnim("empty");
                PlainStateSprite empty = Made(stage, "No ids", noIds);
                SpriteHarness.Near(Vector2.zero, empty.GetDefaultPixelSize(toPath, load), "no ids: (0, 0)");
                StateSpriteAnim unloaded = new StateSpriteAnim("gone");
                unloaded.frameSourceIds = new string[] { "id-missing" };
                unloaded.EnsureFrames();
                unloaded.frames[0].texRect = new Rect(0f, 0f, 0.25f, 0.5f);
                PlainStateSprite fallback = Made(stage, "Fallback", unloaded);
                SpriteHarness.Near(new Vector2(16f, 8f), fallback.GetDefaultPixelSize(toPath, load), "the mesh material's texture (64 x 16) times the rectangle");
                unloaded.frames = new SpriteFrameHolder[0];
                CapturedLog.Clear();
                SpriteHarness.Near(Vector2.zero, fallback.GetDefaultPixelSize(toPath, load), "no default frame: (0, 0)");
                Assert.Equal(1, CapturedLog.CountContaining("\"Fallback\""), "with a warning naming the sprite");
            }
            finally { stage.Discard(); }
        }
    }
}
