// A material's colour under a MaterialColorAnimation started from a transition's record, drawn: a
// 16 x 16 sprite quad whose shader paints the material's _Color, read back at t = 0, 0.5 and 1 of
// a linear FROM_TO from red to blue over 1 s (the pump's loop on the fake clock, a time scale of 30
// making each frame half a second).
using System;
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitTests.DrawnPictureTests
{
    public static class MaterialColourPictureTests
    {
        static readonly string kColourShader = SpriteHarness.TestShader("MaterialColour", @" _Color (""Main Color"", Color) = (1, 1, 1, 1)", "Off",
                                                                         "lowp vec4 _Color", "_Color", "_Color");

        [CorvaTest]
        public static IEnumerator TheMaterialsColourIsDrawnAsItIsEased()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                Material material = stage.Keep(Native.MakeMaterial(kColourShader));
                Assert.True(material != null, "the colour shader parses");
                // The atlas gives the pixel-perfect sprite its size; the shader paints _Color alone.
                material.mainTexture = DrawnPictureTests.AtlasMaterial(stage).mainTexture;
                Camera camera = DrawnPictureTests.TargetCamera(stage);
                PixelRegionSprite sprite = DrawnPictureTests.Configured(stage.Sprite("Tinted", new Vector3(100f, 300f, 0f)), camera, 0, material);
                QuibAnimationPump.timeScale = 0f;
                AnimationParams record = new AnimationParams(new QuibTransition());
                record.mode = QuibAnimation.ANIM_MODE.FROM_TO;
                record.color = new Color(1f, 0f, 0f, 1f);
                record.color2 = new Color(0f, 0f, 1f, 1f);
                record.duration = 1f;
                QuibAnimation a = QuibAnimationPump.Instance.GetAnimation(QuibAnimation.ANIM_TYPE.MATERIAL_COLOR);
                Assert.True(a.StartFromParams(sprite.gameObject, record), "started on the renderer's material");
                double[] times = { 0, 0.5, 1 };
                for (int k = 0; k < times.Length; ++k)
                {
                    yield return 1;
                    QuibAnimationPump.timeScale = 30f;
                    int width, height;
                    byte[] frame = Native.ReadLastFrame(out width, out height);
                    Assert.True(frame != null, "a frame");
                    int at = ((300 - 8) * width + 108) * 4;
                    double t = times[k];
                    int[] expected = { (int)Math.Round(255 * (1 - t)), 0, (int)Math.Round(255 * t), 255 };
                    for (int c = 0; c < 4; ++c)
                        Assert.True(Math.Abs(frame[at + c] - expected[c]) <= 1,
                                    "at t " + t + " channel " + c + " is " + frame[at + c] + ", expected " + expected[c]);
                }
            }
            finally { stage.Discard(); AnimationStage.FreshPump(); }
        }
    }
}
