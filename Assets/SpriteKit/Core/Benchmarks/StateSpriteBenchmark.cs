// 100 state sprites changing state every frame, each change playing the state's frame animation
// and a two-element transition (a local move and a colour), against a plain loop making the same
// frame lookups, texture-coordinate writes, easing steps, position and colour writes on plain
// pixel-region sprites, in the same run. Goals: within 2 times the plain loop, and no managed
// allocation once warm.
using System;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using SpriteKitTests;

namespace CorvaTests.Benchmarks
{
    public static class StateSpriteBenchmark
    {
        const int kSprites = 100;
        const int kFrames = 50;
        const float kStep = 1f / 60f;
        const float kMove = 0.2f;

        static double Best(Action<int> frame, out long allocated)
        {
            double best = double.MaxValue;
            allocated = 0;
            for (int round = 0; round < Figures.kRounds; ++round)
            {
                long bytes = 0;
                double seconds = Figures.Seconds(() =>
                {
                    long before = GC.GetAllocatedBytesForCurrentThread();
                    for (int f = 0; f < kFrames; ++f)
                        frame(f);
                    bytes = GC.GetAllocatedBytesForCurrentThread() - before;
                });
                best = Math.Min(best, seconds);
                allocated = Math.Max(allocated, bytes);
            }
            return best / kFrames * 1e3;
        }

        static StateSpriteAnim State(string name, int first)
        {
            StateSpriteAnim anim = new StateSpriteAnim(name);
            anim.frameSourceIds = new string[2];
            anim.EnsureFrames();
            for (int k = 0; k < 2; ++k)
                anim.frames[k].texRect = new Rect((first + k) * 0.25f, 0f, 0.25f, 1f);
            anim.framerate = 10f;
            anim.loopCycles = -1;
            return anim;
        }

        static QuibTransition Transition(string name, GameObject subject, Vector3 to, Color colour)
        {
            QuibTransition t = new QuibTransition(name);
            t.MainSubject = subject;
            AnimationParams move = t.AddElement(QuibAnimation.ANIM_TYPE.LOCAL_POSITION);
            move.vector = to;
            move.duration = kMove;
            move.easing = QuibAnimation.EASING_TYPE.QUADRATIC_IN_OUT;
            AnimationParams tint = t.AddElement(QuibAnimation.ANIM_TYPE.SPRITE_COLOR);
            tint.color = colour;
            tint.duration = kMove;
            tint.easing = QuibAnimation.EASING_TYPE.QUADRATIC_IN_OUT;
            return t;
        }

        [CorvaTest]
        public static void AHundredStateSpritesChangingStateAgainstAPlainLoop()
        {
            List<CorvaEngine.Object> made = new List<CorvaEngine.Object>();
            try
            {
                if (QuibAnimationPump.Exists)
                    CorvaEngine.Object.DestroyImmediate(QuibAnimationPump.Instance.gameObject);
                QuibAnimationPump.Instance.StartPump();
                Texture2D texture = SpriteHarness.SolidTexture(64, 16, new Color(1, 1, 1, 1));
                made.Add(texture);
                Material material = SpriteHarness.SpriteMaterial(texture);
                made.Add(material);
                EasingFunction easing = QuibAnimation.GetEasingFunction(QuibAnimation.EASING_TYPE.QUADRATIC_IN_OUT);
                Vector3 pressedAt = new Vector3(0f, -2f, 0f);
                Color pressedColour = new Color(0.5f, 0.5f, 0.5f, 1f);

                PlainStateSprite[] sprites = new PlainStateSprite[kSprites];
                QuibTransition[][] transitions = new QuibTransition[kSprites][];
                PixelRegionSprite[] plain = new PixelRegionSprite[kSprites];
                SPRITE_FRAME[][] plainFrames = new SPRITE_FRAME[2][];
                for (int s = 0; s < 2; ++s)
                {
                    plainFrames[s] = new SPRITE_FRAME[2];
                    for (int k = 0; k < 2; ++k)
                    {
                        plainFrames[s][k] = new SPRITE_FRAME(0f);
                        plainFrames[s][k].texRect = new Rect((2 * s + k) * 0.25f, 0f, 0.25f, 1f);
                    }
                }
                float[] plainTime = new float[kSprites];
                int[] plainState = new int[kSprites];
                Vector3[] plainStart = new Vector3[kSprites];
                Color[] plainColourStart = new Color[kSprites];
                for (int i = 0; i < kSprites; ++i)
                {
                    GameObject holder = new GameObject("State sprite " + i);
                    made.Add(holder);
                    holder.SetActive(false);
                    PlainStateSprite sprite = holder.AddComponent(typeof(PlainStateSprite)) as PlainStateSprite;
                    sprite.states = new StateSpriteAnim[] { State("normal", 0), State("pressed", 2) };
                    holder.SetActive(true);
                    // A fixed anchor, as the plain sprites have: a frame change writes texture
                    // coordinates only.
                    sprite.SetAnchor((int)SpriteRoot.QUAD_ANCHOR.MIDDLE_CENTER);
                    sprite.Setup(16, 16, material);
                    sprites[i] = sprite;
                    transitions[i] = new QuibTransition[] {
                        Transition("normal", holder, Vector3.zero, new Color(1f, 1f, 1f, 1f)),
                        Transition("pressed", holder, pressedAt, pressedColour) };
                    PixelRegionSprite p = PixelRegionSprite.CreateInScene("Plain " + i, Vector3.zero);
                    made.Add(p.gameObject);
                    p.SetAnchor((int)SpriteRoot.QUAD_ANCHOR.MIDDLE_CENTER);
                    p.Configure(16, 16, new Vector2(0, 15), new Vector2(16, 16), material);
                    plain[i] = p;
                }

                Action<int> stateFrame = f =>
                {
                    for (int i = 0; i < kSprites; ++i)
                    {
                        int state = (f + i) & 1;
                        sprites[i].PlayAnim(state);
                        transitions[i][state].Start();
                    }
                    FrameAnimationTicker.StepAll(kStep);
                    QuibAnimationPump.Tick(kStep);
                };
                Action<int> plainFrame = f =>
                {
                    for (int i = 0; i < kSprites; ++i)
                    {
                        PixelRegionSprite p = plain[i];
                        int state = (f + i) & 1;
                        if (state != plainState[i])
                        {
                            plainState[i] = state;
                            plainTime[i] = 0f;
                            plainStart[i] = p.transform.localPosition;
                            plainColourStart[i] = p.color;
                            p.SetUVs(plainFrames[state][0].texRect);
                        }
                        float t = Mathf.Min(plainTime[i] + kStep, kMove);
                        plainTime[i] = t;
                        Vector3 to = state == 1 ? pressedAt : Vector3.zero;
                        Color c = state == 1 ? pressedColour : new Color(1f, 1f, 1f, 1f);
                        Vector3 a = plainStart[i];
                        Vector3 pos;
                        pos.x = easing(t, a.x, to.x - a.x, kMove);
                        pos.y = easing(t, a.y, to.y - a.y, kMove);
                        pos.z = easing(t, a.z, to.z - a.z, kMove);
                        p.transform.localPosition = pos;
                        p.transform.BroadcastMessage(QuibAnimation.kPositionMessage, SendMessageOptions.DontRequireReceiver);
                        Color b = plainColourStart[i];
                        p.SetColor(new Color(easing(t, b.r, c.r - b.r, kMove), easing(t, b.g, c.g - b.g, kMove),
                                             easing(t, b.b, c.b - b.b, kMove), easing(t, b.a, c.a - b.a, kMove)));
                        p.SetUVs(plainFrames[state][(int)(t * 10f) & 1].texRect);
                    }
                };
                for (int f = 0; f < 40; ++f)
                {
                    stateFrame(f);
                    plainFrame(f);
                }
                long stateBytes, plainBytes;
                double plainMs = Best(plainFrame, out plainBytes);
                double stateMs = Best(stateFrame, out stateBytes);
                Figures.Report("StateSpriteBenchmark: 100 state sprites changing state every frame (state animation and a two-element transition each) " +
                               Figures.Format(stateMs) + " ms; the plain loop with the same frame lookups, texture-coordinate writes and easing steps " +
                               Figures.Format(plainMs) + " ms; managed bytes over " + kFrames + " warm frames: state sprites " + stateBytes + ", plain " + plainBytes);
                Figures.Goal(stateMs <= 2.0 * plainMs, "the state sprites' frame within 2 x the plain loop");
                Figures.Goal(stateBytes == 0, "no managed allocation per frame once warm");
            }
            finally
            {
                if (QuibAnimationPump.Exists)
                    CorvaEngine.Object.DestroyImmediate(QuibAnimationPump.Instance.gameObject);
                for (int i = made.Count - 1; i >= 0; --i)
                    if (made[i] != null)
                        CorvaEngine.Object.DestroyImmediate(made[i]);
            }
            Figures.FailOnMissedGoals();
        }
    }
}
