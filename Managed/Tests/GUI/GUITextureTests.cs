// The rectangles GUI.DrawTexture draws a texture with, per scale mode: the screen rectangle and
// the part of the texture, worked from the image's and the rectangle's aspects; rectangles
// without area and unknown modes give nothing.
using System;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    public static class GUITextureTests
    {
        static bool Calc(Rect position, int mode, float aspect, out Rect screen, out Rect source)
        {
            MethodInfo m = typeof(GUI).GetMethod("CalculateScaledTextureRects", BindingFlags.Static | BindingFlags.NonPublic);
            object[] args = { position, (ScaleMode)mode, aspect, null, null };
            bool result = (bool)m.Invoke(null, args);
            screen = (Rect)args[3];
            source = (Rect)args[4];
            return result;
        }

        [CorvaTest]
        public static void ScaleModesGiveTheWorkedRectangles()
        {
            Rect r = new Rect(10, 20, 200, 100);
            // mode, image aspect, screen, source
            var cases = new[] {
                new object[] { 0, 1f, r, new Rect(0, 0, 1, 1) },
                new object[] { 1, 1f, r, new Rect(0, 0.25f, 1, 0.5f) },
                new object[] { 1, 4f, r, new Rect(0.25f, 0, 0.5f, 1) },
                new object[] { 2, 1f, new Rect(60, 20, 100, 100), new Rect(0, 0, 1, 1) },
                new object[] { 2, 4f, new Rect(10, 45, 200, 50), new Rect(0, 0, 1, 1) },
                new object[] { 2, 2f, r, new Rect(0, 0, 1, 1) },
            };
            foreach (object[] c in cases)
            {
                Rect screen, source;
                Assert.True(Calc(r, (int)c[0], (float)c[1], out screen, out source), "mode " + c[0]);
                Assert.Equal((Rect)c[2], screen, "screen, mode " + c[0] + " aspect " + c[1]);
                Assert.Equal((Rect)c[3], source, "source, mode " + c[0] + " aspect " + c[1]);
            }
            Rect s, t;
            Assert.False(Calc(r, 3, 1f, out s, out t), "mode 3");
            // No area, or no aspect: nothing, and nothing infinite or NaN.
            foreach (Rect bad in new[] { new Rect(0, 0, 0, 100), new Rect(0, 0, 100, 0), new Rect(0, 0, -5, 10), new Rect(0, 0, float.NaN, 10) })
                for (int mode = 0; mode < 3; ++mode)
                    Assert.False(Calc(bad, mode, 1f, out s, out t), "no area " + bad + " mode " + mode);
            foreach (float aspect in new[] { 0f, -1f, float.NaN, float.PositiveInfinity })
            {
                Assert.False(Calc(r, 1, aspect, out s, out t), "aspect " + aspect);
                Assert.False(Calc(r, 2, aspect, out s, out t), "aspect " + aspect);
            }
        }
    }
}
