// Frame animations as sequence tables, the grid and composite builders, the frame-animation
// ticker on the host's fake clock (1/60 s a frame), and the animated region sprite's playing,
// stepping and end actions. Expected frames come from the Parts' rules worked out here.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Text;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;

namespace SpriteKitTests.AnimationTests
{
    // A ticker item that records its steps.
    sealed class Recorder : IFrameAnimated
    {
        public static readonly List<string> steps = new List<string>();
        public readonly string name;
        public Action onStep;
        public Recorder(string name) { this.name = name; }
        public ILinkedItem PrevItem { get; set; }
        public ILinkedItem NextItem { get; set; }
        public bool StepAnimation(float elapsed)
        {
            steps.Add(name + " " + elapsed.ToString("0.####", System.Globalization.CultureInfo.InvariantCulture));
            if (onStep != null)
                onStep();
            return true;
        }
    }

    public static class AnimationTests
    {
        // Frames whose rectangle's x is their index.
        static FrameAnimation Numbered(int count)
        {
            SPRITE_FRAME[] frames = new SPRITE_FRAME[count];
            for (int i = 0; i < count; ++i)
            {
                frames[i] = new SPRITE_FRAME(0f);
                frames[i].texRect = new Rect(i, 0, 1, 1);
            }
            FrameAnimation anim = new FrameAnimation();
            anim.SetAnim(frames);
            return anim;
        }

        static string Play(FrameAnimation anim, int steps)
        {
            StringBuilder shown = new StringBuilder();
            SPRITE_FRAME f = new SPRITE_FRAME(0f);
            for (int i = 0; i < steps; ++i)
            {
                if (!anim.GetNextFrame(ref f))
                    return shown.Append("end").ToString();
                shown.Append((int)f.texRect.x).Append(' ');
            }
            return shown.ToString().TrimEnd();
        }

        [CorvaTest]
        public static void SequencesOfFourFrames()
        {
            FrameAnimation once = Numbered(4);
            Assert.Equal("0 1 2 3 end", Play(once, 20), "forwards once");
            FrameAnimation pingPong = Numbered(4);
            pingPong.pingPong = true;
            Assert.Equal("0 1 2 3 2 1 0 end", Play(pingPong, 20), "ping-pong, out and back");
            FrameAnimation forever = Numbered(4);
            forever.loopCycles = -1;
            Assert.Equal("0 1 2 3 0 1 2 3 0 1", Play(forever, 10), "loopCycles -1 never ends");
            FrameAnimation reversed = Numbered(4);
            reversed.PlayInReverse();
            Assert.Equal("3 2 1 0 end", Play(reversed, 20), "reversed");
            FrameAnimation reversedTwice = Numbered(4);
            reversedTwice.loopCycles = 1;
            reversedTwice.PlayInReverse();
            Assert.Equal("3 2 1 0 3 2 1 0 end", Play(reversedTwice, 20), "reversed, the second pass from 3 again");
            FrameAnimation twice = Numbered(4);
            twice.loopCycles = 1;
            Assert.Equal("0 1 2 3 0 1 2 3 end", Play(twice, 20), "loopCycles 1: two passes");
            Assert.Equal(8, twice.GetFramesDisplayed(), "frames displayed");
        }

        [CorvaTest]
        public static void DurationsPositionsAndEmptyAnimations()
        {
            FrameAnimation anim = Numbered(15);
            anim.loopCycles = 1;
            anim.pingPong = true;
            anim.CalcLength();
            Assert.Near(1, anim.GetLength(), 1e-6, "15 frames at 15 a second");
            Assert.Near(4, anim.GetDuration(), 1e-5, "ping-pong, two passes: 4 s");
            FrameAnimation single = Numbered(4);
            single.SetPosition(1f);
            Assert.Equal(3, single.GetCurPosition(), "SetPosition(1) selects the last frame");
            single.SetPosition(0.5f);
            Assert.Equal(1, single.GetCurPosition(), "(4 - 1) x 0.5 truncated");
            FrameAnimation looped = Numbered(5);
            looped.loopCycles = 1;
            looped.pingPong = true;
            looped.SetPosition(0.75f);
            // c = 0.5: cycle 1, g = 0.5: the way back from the last frame.
            Assert.Equal(4, looped.GetCurPosition(), "second pass, turning back");
            Assert.Equal(-1, looped.StepDirection, "going back");
            FrameAnimation empty = new FrameAnimation();
            Assert.Equal(new Rect(1, 1, 1, 1), empty.GetCurrentFrame().texRect, "an animation without frames gives the default frame");
            Assert.Equal("end", Play(empty, 3), "and no next frame");
        }

        [CorvaTest]
        public static void GridBuilders()
        {
            FrameAnimation wrapped = new FrameAnimation();
            SPRITE_FRAME[] frames = wrapped.BuildWrappedUVAnim(new Vector2(0.5f, 0.75f), new Vector2(0.25f, 0.25f), 3);
            Assert.Equal("0.5 0.75 0", frames[0].texRect.x + " " + frames[1].texRect.x + " " + frames[2].texRect.x, "0.5, 0.75, then 0");
            Assert.Equal("0.75 0.75 0.5", frames[0].texRect.y + " " + frames[1].texRect.y + " " + frames[2].texRect.y, "the third a row down");
            FrameAnimation grid = new FrameAnimation();
            frames = grid.BuildUVAnim(new Vector2(0, 0.75f), new Vector2(0.25f, 0.25f), 2, 3, 5);
            Assert.Equal(5, frames.Length, "five cells");
            Assert.Equal("0 0.25 0 0.25 0", string.Join(" ", Array.ConvertAll(frames, f => f.texRect.x.ToString())), "two a row");
            Assert.Equal("0.75 0.75 0.5 0.5 0.25", string.Join(" ", Array.ConvertAll(frames, f => f.texRect.y.ToString())), "rows going down");
        }

        [CorvaTest]
        public static void APixelGridBuildsItsFramesOnTheSpritesTexture()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite sprite = stage.Sprite("Grid owner", Vector3.zero);
                sprite.SetTexturePixelSize(64, 64);
                PixelGridAnimation grid = new PixelGridAnimation();
                grid.pixelStart = new Vector2(0, 15);
                grid.cellPixelSize = new Vector2(16, 16);
                grid.columns = 4;
                grid.rows = 1;
                grid.cellCount = 4;
                grid.BuildFrames(sprite);
                Assert.Equal(4, grid.GetFrameCount(), "four cells");
                for (int k = 0; k < 4; ++k)
                    SpriteHarness.Near(new Rect(0.25f * k, 0.75f, 0.25f, 0.25f), grid.GetFrame(k).texRect, "cell " + k);
                PixelGridAnimation copy = (PixelGridAnimation)grid.Clone();
                Assert.Equal(4, copy.cellCount, "the clone keeps the grid");
                Assert.Equal(4, copy.GetFrameCount(), "and the frames");
            }
            finally { stage.Discard(); }
        }

        static PixelGridAnimation Part(float x, int count)
        {
            PixelGridAnimation part = new PixelGridAnimation();
            SPRITE_FRAME[] frames = new SPRITE_FRAME[count];
            for (int i = 0; i < count; ++i)
            {
                frames[i] = new SPRITE_FRAME(0f);
                frames[i].texRect = new Rect(x + i, 0, 1, 1);
            }
            part.SetAnim(frames);
            return part;
        }

        [CorvaTest]
        public static void ACompositePlaysItsPartsInTurn()
        {
            CompositeAnimation composite = new CompositeAnimation();
            composite.AppendPart(Part(0, 2));
            composite.AppendPart(Part(10, 3));
            StringBuilder shown = new StringBuilder();
            SPRITE_FRAME f = new SPRITE_FRAME(0f);
            for (int i = 0; i < 10 && composite.GetNextFrame(ref f); ++i)
                shown.Append((int)f.texRect.x).Append(' ');
            Assert.Equal("0 1 10 11 12 ", shown.ToString(), "the first part, then the second");
            Assert.Equal(5, composite.GetFramesDisplayed(), "frames displayed");
            Assert.Near(5.0 / 15, composite.GetLength(), 1e-6, "length: the parts' durations");
        }

        [CorvaTest]
        public static IEnumerator TheTickerStepsNewestFirstOnScaledRealTime()
        {
            Recorder a = new Recorder("a"), b = new Recorder("b"), c = new Recorder("c");
            try
            {
                Recorder.steps.Clear();
                FrameAnimationTicker.TimeScale = 1f;
                FrameAnimationTicker.Add(a);
                FrameAnimationTicker.Add(b);
                FrameAnimationTicker.Add(c);
                Assert.True(FrameAnimationTicker.IsRunning, "the pump started");
                yield return 2;
                Recorder.steps.Clear();
                yield return 1;
                Assert.Equal("c 0.0167 b 0.0167 a 0.0167", string.Join(" ", Recorder.steps.ToArray()), "newest first, 1/60 s each");

                // b removes itself, and c (stepped first) removes b's successor a: the walk goes
                // on past both and nothing else is missed.
                b.onStep = () => FrameAnimationTicker.Remove(b);
                c.onStep = () => FrameAnimationTicker.Remove(b);
                Recorder.steps.Clear();
                yield return 1;
                Assert.Equal("c 0.0167 a 0.0167", string.Join(" ", Recorder.steps.ToArray()), "c's step took b out before its turn");
                c.onStep = null;
                FrameAnimationTicker.TimeScale = -1f;
                Assert.Equal(0f, FrameAnimationTicker.TimeScale, "-1 becomes 0");
                Recorder.steps.Clear();
                yield return 1;
                Assert.Equal("c 0 a 0", string.Join(" ", Recorder.steps.ToArray()), "steps of 0");
                FrameAnimationTicker.TimeScale = 2f;
                Recorder.steps.Clear();
                yield return 1;
                Assert.Equal("c 0.0333 a 0.0333", string.Join(" ", Recorder.steps.ToArray()), "twice the real time");
                FrameAnimationTicker.TimeScale = 1f;
                FrameAnimationTicker.Remove(a);
                FrameAnimationTicker.Remove(c);
                Assert.True(FrameAnimationTicker.Head == null && FrameAnimationTicker.IsRunning, "empty, the pump still running");
                FrameAnimationTicker.Add(a);
                Recorder.steps.Clear();
                yield return 1;
                Assert.Equal("a 0.0167", string.Join(" ", Recorder.steps.ToArray()), "added again: one pump, one step a tick");
            }
            finally
            {
                FrameAnimationTicker.TimeScale = 1f;
                FrameAnimationTicker.Remove(a);
                FrameAnimationTicker.Remove(b);
                FrameAnimationTicker.Remove(c);
            }
        }

        // Four cells of a 64 x 64 texture, at 10 frames a second.
        static AnimatedRegionSprite Animated(Stage stage, string name, FrameAnimation.END_ACTION end, int cells)
        {
            Texture2D texture = stage.Keep(SpriteHarness.SolidTexture(64, 64, new Color(1, 1, 1, 1)));
            AnimatedRegionSprite sprite = AnimatedRegionSprite.CreateInScene(name, Vector3.zero);
            stage.Keep(sprite.gameObject);
            PixelGridAnimation grid = new PixelGridAnimation();
            grid.name = "walk";
            grid.framerate = 10;
            grid.onAnimEnd = end;
            grid.pixelStart = new Vector2(0, 15);
            grid.cellPixelSize = new Vector2(16, 16);
            grid.columns = 4;
            grid.rows = 1;
            grid.cellCount = cells;
            sprite.AppendAnimation(grid);
            sprite.Configure(16, 16, new Vector2(0, 63), new Vector2(16, 16), stage.Keep(SpriteHarness.SpriteMaterial(texture)));
            Assert.Equal(cells, grid.GetFrameCount(), "the grid's frames are built on the texture's size");
            return sprite;
        }

        [CorvaTest]
        public static void PlayingAtTenFramesASecond()
        {
            Stage stage = new Stage();
            try
            {
                AnimatedRegionSprite sprite = Animated(stage, "Walker", FrameAnimation.END_ACTION.STAY, 4);
                sprite.PlayAnim(0);
                Assert.True(sprite.ticking && sprite.animating, "playing: on the ticker");
                SpriteHarness.Near(new Rect(0, 0.75f, 0.25f, 0.25f), sprite.uvRect, "the first frame at once");
                Assert.True(sprite.StepAnimation(0.25f), "goes on");
                SpriteHarness.Near(new Rect(0.5f, 0.75f, 0.25f, 0.25f), sprite.uvRect, "0.25 s: two frames on");
                Assert.Near(0.05, sprite.timeAccumulated, 1e-5, "0.05 s left over");
                Vector2[] uvs = ((SpriteQuadMesh)sprite.quad).Mesh.uv;
                SpriteHarness.Near(new Vector2(0.5f, 1f), uvs[0], "on the mesh");
                sprite.SetFramerate(15);
                Assert.Near(1.0 / 15, sprite.timeBetweenFrames, 1e-7, "SetFramerate(15)");
                sprite.StepAnimation(float.PositiveInfinity);
                sprite.StepAnimation(1e30f);
                Assert.False(sprite.ticking, "a huge step runs out the animation, and stays on its last frame");
                SpriteHarness.Near(new Rect(0.75f, 0.75f, 0.25f, 0.25f), sprite.uvRect, "the last frame");
                Assert.Equal(2, sprite.GetAnimIndex("WALK") + 2, "GetAnimIndex ignores case");
                Assert.True(sprite.FindAnimation("WALK") == null && sprite.FindAnimation("walk") != null, "FindAnimation does not");
                CapturedLog.Clear();
                sprite.PlayAnim(7);
                sprite.PlayAnim("run");
                sprite.PlayAnim(-1);
                Assert.Equal(1, CapturedLog.CountContaining("animation 7"), "an index out of range is named");
                Assert.Equal(1, CapturedLog.CountContaining("\"run\""), "an unknown name too");
                Assert.Equal(1, CapturedLog.CountContaining("animation -1"), "and a negative index");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void SingleFramesReversedZeroRatesAndEndActions()
        {
            Stage stage = new Stage();
            try
            {
                int completions = 0;
                AnimatedRegionSprite single = Animated(stage, "Single", FrameAnimation.END_ACTION.STAY, 1);
                single.SetAnimCompleteDelegate(s => ++completions);
                single.PlayAnim(0);
                Assert.Equal(1, completions, "a single frame that stays: completed at once");
                Assert.False(single.ticking, "without the ticker");

                AnimatedRegionSprite reversed = Animated(stage, "Reversed", FrameAnimation.END_ACTION.STAY, 4);
                reversed.frameAnimations[0].framerate = 0;
                reversed.PlayAnimInReverse(0);
                Assert.Near(0.0001, reversed.frameAnimations[0].framerate, 1e-9, "a frame rate of 0 becomes 0.0001");
                SpriteHarness.Near(new Rect(0.75f, 0.75f, 0.25f, 0.25f), reversed.uvRect, "from the last frame");

                completions = 0;
                AnimatedRegionSprite restart = Animated(stage, "Restarts", FrameAnimation.END_ACTION.PLAY_DEFAULT, 2);
                restart.SetAnimCompleteDelegate(s => ++completions);
                restart.PlayAnim(0);
                restart.StepAnimation(0.1f);
                Assert.False(restart.StepAnimation(0.1f), "the end");
                Assert.Equal(1, completions, "PLAY_DEFAULT: completed once");
                Assert.True(restart.ticking && restart.CurrentAnimation != null, "and playing again");
                SpriteHarness.Near(new Rect(0, 0.75f, 0.25f, 0.25f), restart.uvRect, "from its first frame");

                completions = 0;
                AnimatedRegionSprite doomed = Animated(stage, "Doomed", FrameAnimation.END_ACTION.DESTROY, 2);
                doomed.SetAnimCompleteDelegate(s => ++completions);
                doomed.PlayAnim(0);
                doomed.StepAnimation(0.25f);
                Assert.Equal(1, completions, "DESTROY: completed once, before the object goes");
                Assert.True(doomed.destroyed && !doomed.ticking, "off the ticker, marked");

                AnimatedRegionSprite hidden = Animated(stage, "Hides", FrameAnimation.END_ACTION.HIDE, 2);
                hidden.PlayAnim(0);
                hidden.StepAnimation(0.25f);
                Assert.True(hidden.IsHidden() && !((Renderer)hidden.GetComponent(typeof(Renderer))).enabled, "HIDE hides");
                AnimatedRegionSprite back = Animated(stage, "Back to static", FrameAnimation.END_ACTION.SHOW_STATIC, 2);
                back.PlayAnim(0);
                back.StepAnimation(0.25f);
                SpriteHarness.Near(new Rect(0, 0, 0.25f, 0.25f), back.uvRect, "SHOW_STATIC: the static region again");
                Assert.True(back.CurrentAnimation == null, "no animation");
                // Frame rates from a scene that are not positive numbers play as one frame a
                // second: no endless step, nothing but numbers on the mesh.
                foreach (float rate in new[] { float.NaN, -5f, float.PositiveInfinity })
                {
                    AnimatedRegionSprite odd = Animated(stage, "Rate " + rate, FrameAnimation.END_ACTION.STAY, 4);
                    odd.frameAnimations[0].framerate = rate;
                    odd.frameAnimations[0].loopCycles = -1;
                    odd.PlayAnim(0);
                    odd.StepAnimation(2.5f);
                    odd.StepAnimation(float.NaN);
                    foreach (Vector2 uv in ((SpriteQuadMesh)odd.quad).Mesh.uv)
                        Assert.False(float.IsNaN(uv.x + uv.y) || float.IsInfinity(uv.x + uv.y), "frame rate " + rate + ": finite texture coordinates");
                    Assert.True(odd.timeBetweenFrames == 1f, "frame rate " + rate + ": one frame a second");
                }
                AnimatedRegionSprite off = Animated(stage, "Deactivates", FrameAnimation.END_ACTION.DEACTIVATE, 2);
                off.PlayAnim(0);
                off.StepAnimation(0.25f);
                Assert.False(off.gameObject.activeSelf, "DEACTIVATE");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void DisablingHidingAndCopying()
        {
            Stage stage = new Stage();
            try
            {
                AnimatedRegionSprite sprite = Animated(stage, "Looping", FrameAnimation.END_ACTION.STAY, 4);
                sprite.frameAnimations[0].loopCycles = -1;
                sprite.PlayAnim(0);
                // A looping animation owed an endless number of frames steps one pass and drops
                // the rest.
                Assert.True(sprite.StepAnimation(1e30f), "a huge step of a looping animation returns");
                Assert.True(sprite.timeAccumulated < 1f, "with the time beyond one pass dropped: " + sprite.timeAccumulated);
                sprite.gameObject.SetActive(false);
                Assert.True(sprite.animating && !sprite.ticking, "disabled: off the ticker, still animating");
                sprite.gameObject.SetActive(true);
                Assert.True(sprite.animating && sprite.ticking, "enabled: on the ticker again");
                sprite.Hide(true);
                Assert.False(sprite.ticking || sprite.animating, "hidden: paused");
                sprite.Hide(false);
                Assert.False(sprite.ticking, "shown: not restarted");

                AnimatedRegionSprite copy = Animated(stage, "Copy", FrameAnimation.END_ACTION.STAY, 4);
                copy.defaultAnim = 3;
                copy.playAnimOnStart = true;
                PixelRegionSprite still = stage.Sprite("Static", Vector3.zero);
                copy.Copy(still);
                Assert.True(copy.defaultAnim == 3 && copy.playAnimOnStart, "a static source leaves them");
                sprite.defaultAnim = 2;
                copy.Copy(sprite);
                Assert.Equal(2, copy.defaultAnim, "an animated source gives its default animation");
                Assert.True(copy.frameAnimations[0] != sprite.frameAnimations[0] && copy.frameAnimations[0].GetFrameCount() == 4, "its animations, cloned and built");
            }
            finally { stage.Discard(); }
        }

        // On the fake clock (1/60 s a frame) at 10 frames a second, cell k shows from the tick at
        // which k tenths of a second have passed since the start.
        [CorvaTest]
        public static IEnumerator TheTickerAdvancesAPlayingSpriteOnTheClock()
        {
            Stage stage = new Stage();
            try
            {
                AnimatedRegionSprite sprite = Animated(stage, "On the clock", FrameAnimation.END_ACTION.STAY, 4);
                sprite.frameAnimations[0].loopCycles = -1;
                sprite.PlayAnim(0);
                string seen = "";
                int last = -1;
                for (int tick = 1; tick <= 30; ++tick)
                {
                    yield return 1;
                    int cell = Mathf.RoundToInt(sprite.uvRect.x / 0.25f);
                    if (cell != last)
                    {
                        seen += cell + "@" + tick + " ";
                        last = cell;
                    }
                }
                // The ticker's first tick is one frame after it started stepping; a step of
                // 1/60 s each, a frame every 6 ticks.
                Assert.True(seen.StartsWith("0@1 1@") && seen.Contains(" 2@") && seen.Contains(" 3@") && seen.Contains(" 0@"), "cells in turn: " + seen);
                string[] parts = seen.Trim().Split(' ');
                int t1 = int.Parse(parts[1].Split('@')[1]), t2 = int.Parse(parts[2].Split('@')[1]);
                Assert.Equal(6, t2 - t1, "a new cell every 6 frames: " + seen);
            }
            finally { stage.Discard(); }
        }

        // The ticker survives scene loads: a persistent sprite playing a looping animation still
        // changes frames after a new level has replaced the scene.
        [CorvaTest]
        public static IEnumerator APersistentSpriteStillAnimatesAfterASceneLoad()
        {
            Stage stage = new Stage();
            try
            {
                int level = Native.WriteTestLevel("SpriteKitNextLevel");
                Assert.True(level > 0, "a level was written");
                AnimatedRegionSprite sprite = Animated(stage, "Persistent walker", FrameAnimation.END_ACTION.STAY, 4);
                sprite.frameAnimations[0].loopCycles = -1;
                sprite.persistent = true;
                yield return 1;
                sprite.PlayAnim(0);
                Application.LoadLevel(level);
                yield return 2;
                Assert.True(GameObject.Find("SpriteKitNextLevel") != null, "the new level is loaded");
                Assert.True(sprite != null && sprite.ticking, "the persistent sprite is still on the ticker");
                float before = sprite.uvRect.x;
                bool changed = false;
                for (int frame = 0; frame < 20 && !changed; ++frame)
                {
                    yield return 1;
                    changed = sprite.uvRect.x != before;
                }
                Assert.True(changed, "and still changes frames");
            }
            finally { stage.Discard(); }
        }
    }
}
