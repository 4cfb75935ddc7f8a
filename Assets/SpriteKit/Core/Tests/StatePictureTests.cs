// A state-sprite button of the harness atlas's cells: normal shows cell 0, pressed cells 1 and 2
// (two frames at 10 a second), disabled cell 3, each state with a transition of a 0.2 s local move
// (quadratic in-out) and a colour element. Switched normal, pressed, normal, disabled; the pump
// and the frame ticker are stepped by exact times and each checkpoint is drawn and read back: the
// state's cell at the eased position, tinted by the eased colour.
using System;
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitTests.DrawnPictureTests
{
    public static class StatePictureTests
    {
        const int kCell = DrawnPictureTests.kCell;
        const float kMove = 0.2f;

        static readonly Vector3[] kTargets = { new Vector3(40f, 300f, 0f), new Vector3(72f, 268f, 0f), new Vector3(40f, 300f, 0f), new Vector3(72f, 300f, 0f) };
        static readonly Color[] kColours = { new Color(1f, 1f, 1f, 1f), new Color(0.5f, 0.75f, 1f, 1f), new Color(1f, 1f, 1f, 1f), new Color(0.5f, 0.5f, 0.5f, 1f) };
        // The state each phase switches to: normal, pressed, normal, disabled.
        static readonly int[] kPhases = { 0, 1, 0, 2 };

        static double Eased(double t)
        {
            double x = Math.Min(t / kMove, 1.0);
            return x < 0.5 ? 2 * x * x : 1 - 2 * (1 - x) * (1 - x);
        }

        static byte[] Pixel(int x, int y, int cell, int left, int top, double[] tint)
        {
            int column = x - left, row = top - 1 - y;
            if (column < 0 || column >= kCell || row < 0 || row >= kCell)
                return DrawnPictureTests.kBackground;
            byte[] texel = DrawnPictureTests.CellTexel(cell, column, row);
            byte[] tinted = new byte[4];
            for (int c = 0; c < 3; ++c)
                tinted[c] = (byte)Math.Round(texel[c] * (Math.Round(tint[c] * 255) / 255));
            tinted[3] = 255;
            return tinted;
        }

        static StateSpriteAnim State(string name, Rect[] cells)
        {
            StateSpriteAnim anim = new StateSpriteAnim(name);
            anim.frameSourceIds = new string[cells.Length];
            anim.EnsureFrames();
            for (int k = 0; k < cells.Length; ++k)
                anim.frames[k].texRect = cells[k];
            anim.framerate = 10f;
            return anim;
        }

        [CorvaTest]
        public static IEnumerator AButtonShowsEachStatesCellWhereItsTransitionPutsIt()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            float tickerScale = FrameAnimationTicker.TimeScale;
            try
            {
                Material material = DrawnPictureTests.AtlasMaterial(stage);
                Camera camera = DrawnPictureTests.TargetCamera(stage);
                // The cells' texture rectangles, as a pixel-region sprite computes them.
                Rect[] cells = new Rect[4];
                for (int k = 0; k < 4; ++k)
                {
                    PixelRegionSprite probe = DrawnPictureTests.Configured(stage.Sprite("Probe " + k, new Vector3(-500f, -500f, 0f)), camera, k, material);
                    cells[k] = probe.uvRect;
                }
                GameObject holder = stage.Made("Button");
                holder.transform.position = kTargets[0];
                holder.SetActive(false);
                PlainStateSprite button = holder.AddComponent(typeof(PlainStateSprite)) as PlainStateSprite;
                button.states = new StateSpriteAnim[] {
                    State("normal", new Rect[] { cells[0] }), State("pressed", new Rect[] { cells[1], cells[2] }), State("disabled", new Rect[] { cells[3] }) };
                button.anchor = SpriteRoot.QUAD_ANCHOR.UPPER_LEFT;
                button.pixelPerfect = true;
                button.renderCamera = camera;
                holder.SetActive(true);
                button.Setup(kCell, kCell, material);
                StateTransitionSet set = new StateTransitionSet(new QuibTransition[] {
                    new QuibTransition("normal"), new QuibTransition("pressed"), new QuibTransition("disabled") });
                int[] targetOf = { 0, 1, 3 };
                for (int s = 0; s < 3; ++s)
                {
                    QuibTransition t = set.transitions[s];
                    t.MainSubject = holder;
                    AnimationParams move = t.AddElement(QuibAnimation.ANIM_TYPE.LOCAL_POSITION);
                    move.vector = kTargets[targetOf[s]];
                    move.duration = kMove;
                    move.easing = QuibAnimation.EASING_TYPE.QUADRATIC_IN_OUT;
                    AnimationParams tint = t.AddElement(QuibAnimation.ANIM_TYPE.SPRITE_COLOR);
                    tint.color = kColours[targetOf[s]];
                    tint.duration = kMove;
                    tint.easing = QuibAnimation.EASING_TYPE.QUADRATIC_IN_OUT;
                }
                // The loops keep running on the fake clock but move nothing: the test steps them.
                QuibAnimationPump.timeScale = 0f;
                FrameAnimationTicker.TimeScale = 0f;

                Vector3 from = kTargets[0];
                Color fromColour = kColours[0];
                double[] checkpoints = { 0.05, 0.125, 0.25 };
                for (int phase = 0; phase < kPhases.Length; ++phase)
                {
                    int state = kPhases[phase];
                    button.PlayAnim(state);
                    set.transitions[state].Start();
                    Vector3 to = kTargets[targetOf[state]];
                    Color toColour = kColours[targetOf[state]];
                    double at = 0;
                    foreach (double t in checkpoints)
                    {
                        float step = (float)(t - at);
                        at = t;
                        QuibAnimationPump.Tick(step);
                        button.StepAnimation(step);
                        yield return 1;
                        double e = Eased(t);
                        int left = (int)Math.Round(from.x + (to.x - from.x) * e), top = (int)Math.Round(from.y + (to.y - from.y) * e);
                        double[] tint = { fromColour.r + (toColour.r - fromColour.r) * e, fromColour.g + (toColour.g - fromColour.g) * e,
                                          fromColour.b + (toColour.b - fromColour.b) * e };
                        // Pressed: frame 0 before 0.1 s, frame 1 after (and kept once it ends at 0.2 s).
                        int cell = state == 0 ? 0 : state == 2 ? 3 : (t < 0.1 ? 1 : 2);
                        string differs = DrawnPictureTests.Compare((x, y) => Pixel(x, y, cell, left, top, tint));
                        Assert.True(differs == null, "phase " + phase + " at " + t + " s (cell " + cell + ", left " + left + ", top " + top + "): " + differs);
                    }
                    from = to;
                    fromColour = toColour;
                }
            }
            finally
            {
                FrameAnimationTicker.TimeScale = tickerScale;
                stage.Discard();
                AnimationStage.FreshPump();
            }
        }
    }
}
