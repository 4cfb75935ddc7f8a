// The two text kinds of the animation pump: the colour animation writes its start colour at once
// in FROM_TO without a delay, the alpha animation writes the red, green and blue it took at its
// start on every step; the mesh's colours follow the text's colour; kinds 3 and 19 of the pump.
using System;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitTests.TextAnimationTests
{
    public static class TextAnimationTests
    {
        static void MeshColourIs(SpriteText text, Color expected, string what)
        {
            Color[] colours = text.mesh.colors;
            for (int i = 0; i < 4 * text.displayText.Length; ++i)
            {
                Assert.Near(expected.r, colours[i].r, 1.0 / 255, what + ": vertex " + i + " r");
                Assert.Near(expected.g, colours[i].g, 1.0 / 255, what + ": vertex " + i + " g");
                Assert.Near(expected.b, colours[i].b, 1.0 / 255, what + ": vertex " + i + " b");
                Assert.Near(expected.a, colours[i].a, 1.0 / 255, what + ": vertex " + i + " a");
            }
        }

        [CorvaTest]
        public static void TheColourAnimationShowsItsStartAtOnce()
        {
            AnimationStage.FreshPump();
            TextFixture.Scene scene = new TextFixture.Scene();
            try
            {
                SpriteText text = scene.Text("Fading", null);
                text.SetText("AB");
                Color from = new Color(0.2f, 0.4f, 0.6f, 0.8f), to = new Color(1f, 0f, 0.6f, 0f);
                TextColorAnimation a = TextColorAnimation.Do(text, QuibAnimation.ANIM_MODE.FROM_TO, from, to, AnimationStage.Linear, 1f, 0f, null, null);
                Assert.Equal(QuibAnimation.ANIM_TYPE.TEXT_COLOR, a.type, "kind 3");
                Assert.True(a.GetSubject() == (object)text, "its subject is the text");
                Assert.True(text.color == from, "FROM_TO without a delay: the start colour at once");
                MeshColourIs(text, from, "the mesh at once");
                QuibAnimationPump.Tick(0.25f);
                Color quarter = new Color(0.4f, 0.3f, 0.6f, 0.6f);
                Assert.Near(quarter.r, text.color.r, 1e-5, "a quarter: r");
                Assert.Near(quarter.g, text.color.g, 1e-5, "g");
                Assert.Near(quarter.a, text.color.a, 1e-5, "a");
                MeshColourIs(text, quarter, "the mesh a quarter in");
                QuibAnimationPump.Tick(1f);
                MeshColourIs(text, to, "at the end");
                Assert.Equal(0, QuibAnimationPump.Instance.RunningCount, "ended");

                // From a transition's record the subject is found on the game object.
                QuibTransition owner = new QuibTransition("fade");
                AnimationParams record = new AnimationParams(owner);
                record.mode = QuibAnimation.ANIM_MODE.TO;
                record.color = new Color(0, 0, 0, 1);
                record.duration = 1f;
                TextColorAnimation fromParams = (TextColorAnimation)QuibAnimationPump.Instance.GetAnimation(QuibAnimation.ANIM_TYPE.TEXT_COLOR);
                Assert.True(fromParams.StartFromParams(text.gameObject, record), "started on the text's object");
                Assert.True(fromParams.subject == text, "its text");
                TextColorAnimation none = (TextColorAnimation)QuibAnimationPump.Instance.GetAnimation(QuibAnimation.ANIM_TYPE.TEXT_COLOR);
                Assert.False(none.StartFromParams(scene.stage.Made("Textless"), record), "an object without a text: not started");
            }
            finally { scene.Discard(); AnimationStage.FreshPump(); }
        }

        [CorvaTest]
        public static void TheAlphaAnimationKeepsTheColourItTook()
        {
            AnimationStage.FreshPump();
            TextFixture.Scene scene = new TextFixture.Scene();
            try
            {
                Color taken = new Color(0.2f, 0.4f, 0.6f, 1f);
                SpriteText text = scene.Text("Alpha", t => { t.color = taken; });
                text.SetText("AB");
                TextAlphaAnimation a = TextAlphaAnimation.Do(text, QuibAnimation.ANIM_MODE.TO, new Color(0.9f, 0.9f, 0.9f, 0f), AnimationStage.Linear, 1f, 0f, null, null);
                Assert.Equal(QuibAnimation.ANIM_TYPE.TEXT_ALPHA, a.type, "kind 19");
                for (int step = 1; step <= 3; ++step)
                {
                    // A script colours the text between steps; the step writes the colour taken at
                    // the start with the new alpha.
                    text.SetColor(new Color(1f, 1f, 1f, 1f));
                    QuibAnimationPump.Tick(0.25f);
                    Color expected = new Color(taken.r, taken.g, taken.b, 1f - 0.25f * step);
                    Assert.Near(expected.r, text.color.r, 1e-6, "step " + step + ": r taken at the start");
                    Assert.Near(expected.g, text.color.g, 1e-6, "step " + step + ": g");
                    Assert.Near(expected.b, text.color.b, 1e-6, "step " + step + ": b");
                    Assert.Near(expected.a, text.color.a, 1e-5, "step " + step + ": the alpha");
                    MeshColourIs(text, expected, "step " + step + ": the mesh follows");
                }
            }
            finally { scene.Discard(); AnimationStage.FreshPump(); }
        }
    }
}
