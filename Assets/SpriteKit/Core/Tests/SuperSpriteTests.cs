// Super-sprite sequences over three state sprites A, B and C, each with a three-frame "boom" at 10
// frames a second: the current step's sprite is stepped by exact tenths, and the shown sprite and
// cell are logged after each step.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Text;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;

namespace SpriteKitTests.SuperSpriteTests
{
    sealed class Ends
    {
        public int sequences;
        public int supers;
        public void Sequence(SuperSpriteAnim a) { ++sequences; }
        public void Super(SuperSprite s) { ++supers; }
    }

    public static class SuperSpriteTests
    {
        static StateSpriteAnim Boom()
        {
            StateSpriteAnim anim = new StateSpriteAnim("boom");
            anim.frameSourceIds = new string[3];
            anim.EnsureFrames();
            for (int k = 0; k < 3; ++k)
                anim.frames[k].texRect = new Rect(k * 0.25f, 0f, 0.25f, 1f);
            anim.framerate = 10f;
            return anim;
        }

        static PlainStateSprite Piece(Stage stage, string name)
        {
            GameObject holder = stage.Made(name);
            holder.SetActive(false);
            PlainStateSprite sprite = holder.AddComponent(typeof(PlainStateSprite)) as PlainStateSprite;
            sprite.states = new StateSpriteAnim[] { Boom() };
            holder.SetActive(true);
            Texture2D texture = stage.Keep(SpriteHarness.SolidTexture(64, 16, new Color(1, 1, 1, 1)));
            sprite.Setup(16, 16, stage.Keep(SpriteHarness.SpriteMaterial(texture)));
            return sprite;
        }

        static SuperSpriteAnimElement Step(StateSpriteBase sprite, string anim)
        {
            SuperSpriteAnimElement e = new SuperSpriteAnimElement();
            e.sprite = sprite;
            e.animName = anim;
            return e;
        }

        static SuperSpriteAnim Sequence(string name, params SuperSpriteAnimElement[] steps)
        {
            SuperSpriteAnim a = new SuperSpriteAnim();
            a.name = name;
            a.steps = steps;
            return a;
        }

        sealed class Scene
        {
            public PlainStateSprite a, b, c;
            public SuperSprite super;
            public Ends ends = new Ends();
        }

        static Scene Build(Stage stage, params SuperSpriteAnim[] extra)
        {
            Scene s = new Scene();
            s.a = Piece(stage, "A");
            s.b = Piece(stage, "B");
            s.c = Piece(stage, "C");
            s.super = stage.Made("Explosion").AddComponent(typeof(SuperSprite)) as SuperSprite;
            List<SuperSpriteAnim> all = new List<SuperSpriteAnim>();
            all.Add(Sequence("blast", Step(s.a, "boom"), Step(s.b, "boom"), Step(s.c, "boom")));
            all.AddRange(extra);
            s.super.animations = all.ToArray();
            s.super.SetAnimCompleteDelegate(s.ends.Super);
            return s;
        }

        static string Shown(SuperSprite super)
        {
            StateSpriteBase s = super.CurrentSprite;
            return s == null ? "-" : s.name + Mathf.RoundToInt(s.uvRect.x / 0.25f);
        }

        // Steps the current sprite until the sequence stops or the count runs out.
        static string Run(SuperSprite super, int count)
        {
            StringBuilder log = new StringBuilder(Shown(super));
            for (int i = 0; i < count && super.CurrentAnim.isPlaying; ++i)
            {
                super.CurrentSprite.StepAnimation(0.1f);
                if (super.CurrentAnim.isPlaying)
                    log.Append(' ').Append(Shown(super));
            }
            return log.ToString();
        }

        [CorvaTest]
        public static void OnceInOrderAndThenTheCompletions()
        {
            Stage stage = new Stage();
            try
            {
                Scene s = Build(stage);
                s.super.animations[0].completedDelegate = null;
                s.super.PlayAnim(0);
                Assert.True(s.b.IsHidden() && s.c.IsHidden() && !s.a.IsHidden(), "only the first step's sprite shows");
                Assert.Equal("A0 A1 A2 B0 B1 B2 C0 C1 C2", Run(s.super, 50), "the steps in order");
                Assert.False(s.super.IsPlaying(), "the super sprite stopped");
                Assert.Equal(1, s.ends.supers, "its completion once");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void LoopCyclesWithAndWithoutPingPong()
        {
            Stage stage = new Stage();
            try
            {
                Scene s = Build(stage);
                SuperSpriteAnim blast = s.super.animations[0];
                blast.loopCycles = 1;
                s.super.PlayAnim(0);
                Assert.Equal("A0 A1 A2 B0 B1 B2 C0 C1 C2 A0 A1 A2 B0 B1 B2 C0 C1 C2", Run(s.super, 50), "twice round");
                Assert.Equal(1, s.ends.supers, "one end");

                blast.pingPong = true;
                s.super.PlayAnim(0);
                Assert.Equal("A0 A1 A2 B0 B1 B2 C0 C1 C2 C1 C0 B2 B1 B0 A2 A1 A0 A1 A2 B0 B1 B2 C0 C1 C2 C1 C0 B2 B1 B0 A2 A1 A0",
                             Run(s.super, 80), "back and forth, the second cycle from frame 1");
                Assert.Equal(2, s.ends.supers, "one more end");

                blast.pingPong = false;
                blast.loopCycles = -1;
                s.super.PlayAnim(0);
                Run(s.super, 200);
                Assert.True(s.super.IsPlaying() && blast.isPlaying, "-1 never ends");
                blast.loopCycles = -7;
                s.super.PlayAnim(0);
                Assert.Equal("A0 A1 A2 B0 B1 B2 C0 C1 C2", Run(s.super, 50), "cycles below -1 play once");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator EachEndAction()
        {
            Stage stage = new Stage();
            try
            {
                for (int action = 0; action <= 3; ++action)
                {
                    PlainStateSprite other = Piece(stage, "D" + action);
                    Scene s = Build(stage, Sequence("rest", Step(other, "boom")));
                    s.super.animations[0].onAnimEnd = (SuperSpriteAnim.AnimEndAction)action;
                    s.super.defaultAnim = 1;
                    s.super.PlayAnim("blast");
                    // Eight steps to C2, the ninth ends the sequence.
                    Run(s.super, 9);
                    Assert.Equal(1, s.ends.supers, "action " + action + ": the end once");
                    switch (action)
                    {
                        case 0:
                            Assert.False(s.super.IsPlaying(), "nothing more plays");
                            Assert.True(s.super.CurrentAnim == s.super.animations[0], "the sequence stays current");
                            break;
                        case 1:
                            Assert.True(s.super.CurrentAnim == s.super.animations[1] && s.super.IsPlaying(), "the default sequence plays");
                            Assert.True(s.super.CurrentSprite == other, "on its sprite");
                            break;
                        case 2:
                            Assert.False(s.super.gameObject.activeSelf, "the object is switched off");
                            break;
                        case 3:
                            yield return 1;
                            Assert.True(s.super == null, "the object is destroyed");
                            Assert.True(s.a == null && s.b == null && s.c == null && other == null, "and every step's sprite");
                            break;
                    }
                }
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void PlayAnimIfNotPlayingByObjectIndexAndName()
        {
            Stage stage = new Stage();
            try
            {
                Scene s = Build(stage, Sequence("second", Step(null, "boom")));
                SuperSpriteAnim blast = s.super.animations[0];
                s.super.PlayAnim(blast);
                s.super.CurrentSprite.StepAnimation(0.1f);
                s.super.PlayAnimIfNotPlaying(blast);
                s.super.PlayAnimIfNotPlaying(0);
                s.super.PlayAnimIfNotPlaying("blast");
                Assert.Equal("A1", Shown(s.super), "a playing sequence is not restarted");
                s.super.PauseAnim();
                s.super.PlayAnimIfNotPlaying(0);
                Assert.Equal("A0", Shown(s.super), "a paused one is");
                s.super.PlayAnimIfNotPlaying("second");
                Assert.True(s.super.CurrentAnim == s.super.animations[1], "another one plays");
                Assert.True(s.a.IsHidden(), "the previous sequence's sprite is hidden");
                Assert.True(s.super.GetAnim(5) == null && s.super.GetAnim(-1) == null && s.super.GetAnim("none") == null, "nothing outside");
                s.super.PlayAnim(9);
                s.super.PlayAnim("none");
                Assert.True(s.super.CurrentAnim == s.super.animations[1], "plays nothing");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void BadStepsAreDroppedOrSkipped()
        {
            Stage stage = new Stage();
            try
            {
                PlainStateSprite a = Piece(stage, "A");
                PlainStateSprite b = Piece(stage, "B");
                PlainStateSprite c = Piece(stage, "C");
                SuperSprite super = stage.Made("Broken").AddComponent(typeof(SuperSprite)) as SuperSprite;
                super.animations = new SuperSpriteAnim[] {
                    Sequence("gaps", null, Step(null, "boom"), Step(a, "boom"), Step(b, "nope"), Step(c, "boom")),
                    null,
                    Sequence("nothing", Step(b, "nope")) };
                CapturedLog.Clear();
                super.PlayAnim(0);
                Assert.Equal(2, CapturedLog.CountContaining("\"nope\""), "one error for each step whose animation is missing");
                Assert.Equal(3, super.animations[0].steps.Length, "null steps and steps without a sprite are dropped");
                Assert.Equal("A0 A1 A2 C0 C1 C2", Run(super, 50), "the step without its animation is skipped as completed");
                Assert.False(super.IsPlaying(), "and the sequence ends");
                super.animations[2].loopCycles = -1;
                super.PlayAnim(2);
                Assert.False(super.animations[2].isPlaying, "a sequence with nothing to play stops");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void HidingPausesAndShowingResumes()
        {
            Stage stage = new Stage();
            try
            {
                Scene s = Build(stage);
                s.super.PlayAnim(0);
                s.super.Hide(true);
                Assert.True(s.super.IsHidden() && s.a.IsHidden(), "hidden");
                Assert.False(s.a.IsAnimating(), "and paused");
                s.super.Hide(false);
                Assert.False(s.super.IsHidden(), "shown");
                Assert.True(s.a.IsAnimating(), "and playing again");

                s.super.animations[0].deactivateSprites = true;
                s.super.PlayAnim(0);
                Run(s.super, 3);
                Assert.False(s.a.gameObject.activeSelf, "a finished step's object is switched off");
                Assert.True(s.b.gameObject.activeSelf, "the current one's is on");
            }
            finally { stage.Discard(); }
        }
    }
}
