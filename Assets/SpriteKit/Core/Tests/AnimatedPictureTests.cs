// A pixel-region sprite of the harness atlas (cell 0, its top-left corner at (40, 300)) under a
// LocalPositionAnimation TO 80 pixels right and 40 down with the quadratic in-out easing, and a
// SpriteAlphaAnimation from 1 to 0, both over 1 s; the pump's loop runs on the fake clock with a
// time scale of 15, so each frame is a quarter second. Read back at t = 0, 0.25, 0.5 and 1: the
// sprite's rectangle is where the easing formula puts it, its texels blended over the background
// by the linear alpha (the vertex colour carries the alpha in 8 bits).
using System;
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitTests.DrawnPictureTests
{
    public static class AnimatedPictureTests
    {
        const int kCell = DrawnPictureTests.kCell;

        static byte[] Pixel(int x, int y, int left, int top, double alpha)
        {
            byte[] background = DrawnPictureTests.kBackground;
            int column = x - left, row = top - 1 - y;
            if (column < 0 || column >= kCell || row < 0 || row >= kCell)
                return background;
            byte[] texel = DrawnPictureTests.CellTexel(0, column, row);
            double a = Math.Round(alpha * 255) / 255;
            byte[] blended = new byte[4];
            for (int c = 0; c < 3; ++c)
                blended[c] = (byte)Math.Round(texel[c] * a + background[c] * (1 - a));
            blended[3] = (byte)Math.Round(255 * a * a + background[3] * (1 - a));
            return blended;
        }

        [CorvaTest]
        public static IEnumerator AMovingFadingSpriteIsDrawnWhereTheEasingPutsIt()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                Material material = DrawnPictureTests.AtlasMaterial(stage);
                Camera camera = DrawnPictureTests.TargetCamera(stage);
                PixelRegionSprite sprite = DrawnPictureTests.Configured(stage.Sprite("Animated", new Vector3(40f, 300f, 0f)), camera, 0, material);
                QuibAnimationPump.timeScale = 0f;
                Vector3 start = new Vector3(40f, 300f, 0f), change = new Vector3(80f, -40f, 0f);
                EasingFunction quadratic = QuibAnimation.GetEasingFunction(QuibAnimation.EASING_TYPE.QUADRATIC_IN_OUT);
                LocalPositionAnimation.Do(sprite.gameObject, QuibAnimation.ANIM_MODE.TO, start + change, quadratic, 1f, 0f, null, null);
                SpriteAlphaAnimation.Do(sprite, QuibAnimation.ANIM_MODE.TO, new Color(1f, 1f, 1f, 0f),
                                        QuibAnimation.GetEasingFunction(QuibAnimation.EASING_TYPE.LINEAR), 1f, 0f, null, null);
                double[] times = { 0, 0.25, 0.5, 1 };
                int[] frames = { 1, 1, 1, 2 };
                for (int k = 0; k < times.Length; ++k)
                {
                    yield return frames[k];
                    QuibAnimationPump.timeScale = 15f;
                    double t = times[k];
                    // Quadratic in-out with d = 1: 2t^2 to the middle, then 1 - 2(1 - t)^2.
                    double eased = t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
                    int left = (int)Math.Round(start.x + change.x * eased), top = (int)Math.Round(start.y + change.y * eased);
                    double alpha = 1 - t;
                    string differs = DrawnPictureTests.Compare((x, y) => Pixel(x, y, left, top, alpha));
                    Assert.True(differs == null, "at t " + t + " (left " + left + ", top " + top + ", alpha " + alpha + "): " + differs);
                }
            }
            finally { stage.Discard(); AnimationStage.FreshPump(); }
        }
    }
}
