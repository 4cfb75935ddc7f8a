// The controls' pixels on llvmpipe: a button whose style has solid 4 x 4 backgrounds for normal,
// hover and active, read at its centre before, under a finger, pressed and released; and
// a 2 x 1 texture (red, blue) drawn in the three scale modes, every pixel checked against the
// colour bilinear filtering gives at the source coordinate the mode's rectangles work out.
using System;
using System.Collections;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    public static class GUIControlPixelTests
    {
        static Texture2D Square(Color colour)
        {
            Texture2D texture = new Texture2D(4, 4);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    texture.SetPixel(x, y, colour);
            texture.Apply();
            return texture;
        }

        [CorvaTest]
        public static IEnumerator AButtonShowsItsNormalHoverAndActiveBackgrounds()
        {
            Native.ClearTouches();
            Texture2D red = Square(new Color(1, 0, 0, 1)), green = Square(new Color(0, 1, 0, 1)), blue = Square(new Color(0, 0, 1, 1));
            GUIStyle style = new GUIStyle();
            style.normal.background = red;
            style.hover.background = green;
            style.active.background = blue;
            Rect area = new Rect(100, 100, 160, 80);
            int clicks = 0;
            GameObject holder = GUIPassTests.Make<ControlProbe>("Button");
            holder.GetComponent<ControlProbe>().control = () =>
            {
                if (GUI.Button(area, GUIContent.none, style))
                    ++clicks;
                return "";
            };
            float cx = area.x + area.width / 2, cy = area.y + area.height / 2;
            var seen = new System.Collections.Generic.List<string>();
            try
            {
                // Nothing over it: normal.
                yield return 2;
                seen.Add(GUIPassTests.CentreOf(area));
                // A finger put down beside it (no control takes that) and slid over it: hover.
                GUIPassTests.Touch(1, GUIPassTests.kBegan, 20, 20);
                yield return 1;
                GUIPassTests.Touch(1, GUIPassTests.kMoved, cx, cy);
                yield return 1;
                seen.Add(GUIPassTests.CentreOf(area));
                GUIPassTests.Touch(1, GUIPassTests.kEnded, cx, cy);
                yield return 1;
                // Pressed: active while held, normal once the finger is lifted.
                GUIPassTests.Touch(2, GUIPassTests.kBegan, cx, cy);
                yield return 1;
                seen.Add(GUIPassTests.CentreOf(area));
                GUIPassTests.Touch(2, GUIPassTests.kEnded, cx, cy);
                yield return 1;
                seen.Add(GUIPassTests.CentreOf(area));
                Assert.Equal("255 0 0|0 255 0|0 0 255|255 0 0", string.Join("|", seen.ToArray()),
                             "normal, hover under a finger that came from elsewhere, active pressed, normal released");
                Assert.Equal(1, clicks, "the release over it clicked it");
            }
            finally
            {
                GUIPassTests.DestroyNow(holder);
                Native.ClearTouches();
                foreach (Texture2D texture in new[] { red, green, blue })
                    CorvaEngine.Object.DestroyImmediate(texture);
            }
        }

        // The record's colour is GUI.color: an opaque white texture under GUI.color red draws red;
        // a transparent one blended leaves the grey behind it.
        [CorvaTest]
        public static IEnumerator TheTintIsGUIColorAndTransparencyBlends()
        {
            Texture2D clear = Square(new Color(1, 1, 1, 0)), white = Square(new Color(1, 1, 1, 1));
            Texture2D grey = GUIPassTests.Solid(new Color(0.5f, 0.5f, 0.5f, 1f));
            Rect blended = new Rect(20, 20, 40, 40), tinted = new Rect(140, 20, 40, 40);
            GameObject holder = GUIPassTests.Make<ControlProbe>("Record");
            holder.GetComponent<ControlProbe>().control = () =>
            {
                GUI.DrawTexture(new Rect(0, 0, 200, 80), grey);
                GUI.DrawTexture(blended, clear, ScaleMode.StretchToFill, true);
                Color saved = GUI.color;
                GUI.color = new Color(1, 0, 0, 1);
                GUI.DrawTexture(tinted, white);
                GUI.color = saved;
                return "";
            };
            try
            {
                yield return 2;
                Assert.Equal("128 128 128|255 0 0", GUIPassTests.CentreOf(blended) + "|" + GUIPassTests.CentreOf(tinted));
            }
            finally
            {
                GUIPassTests.DestroyNow(holder);
                foreach (Texture2D texture in new[] { clear, white, grey })
                    CorvaEngine.Object.DestroyImmediate(texture);
            }
        }

        // What bilinear filtering of the 2 x 1 texture (texel 0 red, texel 1 blue, clamped) gives at
        // horizontal texture coordinate u: texel centres at 0.25 and 0.75.
        static Color32 Filtered(float u)
        {
            float t = Mathf.Clamp01(u * 2f - 0.5f);
            return new Color32((byte)Mathf.RoundToInt(255 * (1 - t)), 0, (byte)Mathf.RoundToInt(255 * t), 255);
        }

        static string Check(byte[] frame, int width, int height, Rect drawn, Rect screen, Rect source, Color32 background)
        {
            var misses = new System.Collections.Generic.List<string>();
            for (int y = (int)drawn.y - 4; y < (int)drawn.yMax + 4; y += 2)
                for (int x = (int)drawn.x - 4; x < (int)drawn.xMax + 4; x += 1)
                {
                    // Pixel centres on the edges are left out: which side they fall on is the rasteriser's.
                    float px = x + 0.5f, py = y + 0.5f;
                    if (Math.Abs(px - screen.x) < 1 || Math.Abs(px - screen.xMax) < 1 || Math.Abs(py - screen.y) < 1 || Math.Abs(py - screen.yMax) < 1)
                        continue;
                    Color32 want = screen.Contains(new Vector2(px, py)) ? Filtered(source.x + (px - screen.x) / screen.width * source.width) : background;
                    string got = GUIPassTests.PixelAt(frame, width, height, x, y);
                    string[] p = got.Split(' ');
                    if ((Math.Abs(int.Parse(p[0]) - want.r) > 3 || Math.Abs(int.Parse(p[1]) - want.g) > 3 || Math.Abs(int.Parse(p[2]) - want.b) > 3) && misses.Count < 4)
                        misses.Add(x + "," + y + " is " + got + ", expected " + want.r + " " + want.g + " " + want.b);
                }
            return string.Join("; ", misses.ToArray());
        }

        [CorvaTest]
        public static IEnumerator A2By1TextureIsStretchedCroppedAndFittedByScaleMode()
        {
            Texture2D image = new Texture2D(2, 1);
            image.SetPixel(0, 0, new Color(1, 0, 0, 1));
            image.SetPixel(1, 0, new Color(0, 0, 1, 1));
            image.wrapMode = 1;
            image.Apply();
            Texture2D grey = GUIPassTests.Solid(new Color(0.5f, 0.5f, 0.5f, 1f));
            Color32 greyBytes = new Color32(128, 128, 128, 255);
            // Tall rectangles (aspect 0.5) for an image of aspect 2: each mode worked out by hand.
            Rect stretch = new Rect(20, 20, 60, 120), crop = new Rect(120, 20, 60, 120), fit = new Rect(220, 20, 60, 120);
            GameObject holder = GUIPassTests.Make<ControlProbe>("Textures");
            holder.GetComponent<ControlProbe>().control = () =>
            {
                GUI.DrawTexture(new Rect(0, 0, 320, 180), grey);
                GUI.DrawTexture(stretch, image, ScaleMode.StretchToFill);
                GUI.DrawTexture(crop, image, ScaleMode.ScaleAndCrop);
                GUI.DrawTexture(fit, image, ScaleMode.ScaleToFit);
                return "";
            };
            try
            {
                yield return 2;
                int width, height;
                byte[] frame = Native.ReadLastFrame(out width, out height);
                Assert.True(frame != null, "a frame");
                // 0: the whole texture over the whole rectangle.
                Assert.Equal("", Check(frame, width, height, stretch, stretch, new Rect(0, 0, 1, 1), greyBytes), "stretched");
                // 1: the rectangle filled; s = 0.5 / 2 = 0.25 of the width shown, centred: u from 0.375.
                Assert.Equal("", Check(frame, width, height, crop, crop, new Rect(0.375f, 0, 0.25f, 1), greyBytes), "cropped");
                // 2: the whole texture in a band s = 0.25 of the height, centred: 60 x 30 at y 20 + 45.
                Assert.Equal("", Check(frame, width, height, fit, new Rect(220, 65, 60, 30), new Rect(0, 0, 1, 1), greyBytes), "fitted");
            }
            finally
            {
                GUIPassTests.DestroyNow(holder);
                CorvaEngine.Object.DestroyImmediate(image);
                CorvaEngine.Object.DestroyImmediate(grey);
            }
        }
    }
}
