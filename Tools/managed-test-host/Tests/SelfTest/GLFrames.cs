// The runner under --gl: after frames that a camera of an empty scene clears, the host reads back
// what the main display presented. The scratch bundle's device is the default description,
// 375 x 667 points at scale 2, so the frame is 750 x 1334 pixels; a new camera clears to its
// default background (0.19215687, 0.3019608, 0.4745098, 0.019607844), which is (49, 77, 121, 5) in
// bytes, in every pixel.
using System.Collections;
using CorvaEngine;

namespace CorvaTests.SelfTest
{
    public static class GLFrames
    {
        [CorvaTest]
        public static void NoFrameIsReadBeforeOneIsPresented()
        {
            int width, height;
            Assert.True(Native.ReadLastFrame(out width, out height) == null, "no frame yet");
            Assert.Equal(0, width);
            Assert.Equal(0, height);
        }

        [CorvaTest]
        public static IEnumerator TheLastFrameIsReadBack()
        {
            GameObject camera = new GameObject("Camera");
            Assert.True(camera.AddComponent("Camera") != null, "a camera component");
            yield return 2;
            int width, height;
            byte[] pixels = Native.ReadLastFrame(out width, out height);
            Assert.True(pixels != null, "a frame was read back");
            Assert.Equal(750, width);
            Assert.Equal(1334, height);
            Assert.Equal(width * height * 4, pixels.Length);
            byte[] background = { 49, 77, 121, 5 };
            for (int i = 0; i < pixels.Length; ++i)
            {
                if (pixels[i] != background[i % 4])
                    Assert.Fail("pixel " + (i / 4) + " channel " + (i % 4) + " is " + pixels[i] + ", not " + background[i % 4]);
            }
        }
    }
}
