// The fade overlay drawn by the engine's GUI pass on the GL device: its draw reaches beyond every
// edge of the screen held landscape and upright; on the device's own upright screen the frame read
// back is the colour to its last row and column; exactly clear draws nothing.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace FrontEndTests
{
    public static class OverlayDrawTests
    {
        static bool Red(byte[] frame, int width, int x, int y)
        {
            int at = (y * width + x) * 4;
            return frame[at] == 255 && frame[at + 1] == 0 && frame[at + 2] == 0;
        }

        // The overlay's draw of the next repaint, in GUI points: it must reach ten points beyond every
        // edge of the screen as it is held; the frame's middle shows the colour.
        static IEnumerator CoversTheScreen(int orientation, int screenWidth, int screenHeight, bool readBack)
        {
            Native.SetScreenSize(screenWidth, screenHeight);
            Native.SetScreenOrientation(orientation);
            OrientationManager.Instance.SetOrientation(orientation);
            yield return 1;
            Native.BeginStyleDrawCapture();
            yield return 2;
            string[] draws = Native.TakeStyleDraws().Split(new[] { '\n' }, System.StringSplitOptions.RemoveEmptyEntries);
            string rect = null;
            foreach (string draw in draws)
                if (draw.StartsWith("-10,-10,"))
                    rect = draw.Split('|')[0];
            Assert.True(rect != null, "orientation " + orientation + ": the overlay is drawn: " + string.Join(" / ", draws));
            string[] r = rect.Split(',');
            float w = float.Parse(r[2], System.Globalization.CultureInfo.InvariantCulture);
            float h = float.Parse(r[3], System.Globalization.CultureInfo.InvariantCulture);
            Assert.True(w >= Screen.width + 20f && h >= Screen.height + 20f,
                        "orientation " + orientation + ": " + rect + " covers " + Screen.width + " x " + Screen.height);
            if (!readBack)
                yield break;
            int width, height;
            byte[] frame = Native.ReadLastFrame(out width, out height);
            Assert.True(frame != null, "a frame");
            int[][] spots = { new[] { 0, 0 }, new[] { width - 1, 0 }, new[] { 0, height - 1 }, new[] { width - 1, height - 1 },
                              new[] { width / 2, height / 2 } };
            foreach (int[] spot in spots)
                Assert.True(Red(frame, width, spot[0], spot[1]), "red at " + spot[0] + ", " + spot[1] + " of " + width + " x " + height);
        }

        [CorvaTest]
        public static IEnumerator AColourCoversTheWholeScreenEitherWayUpAndClearDrawsNothing()
        {
            // A camera clears each frame under the GUI.
            GameObject cameraObject = new GameObject("ClearingCamera");
            cameraObject.AddComponent(typeof(Camera));
            GameObject holder = new GameObject("Overlay");
            holder.AddComponent<ScreenFadeOverlay>();
            yield return 1;
            int deviceWidth, deviceHeight;
            Assert.True(Native.ReadLastFrame(out deviceWidth, out deviceHeight) != null, "the device's frame");
            ScreenFadeOverlay.SetColor(new Color(1f, 0f, 0f, 1f));
            // Stepped here: each check's frames are frames of this test. The GUI draws in the
            // device's pixels, so only the device's own screen is read back.
            IEnumerator[] checks = { CoversTheScreen(3, 1136, 640, false), CoversTheScreen(3, deviceHeight, deviceWidth, false),
                                     CoversTheScreen(1, deviceWidth, deviceHeight, true) };
            foreach (IEnumerator check in checks)
                while (check.MoveNext())
                    yield return check.Current;
            ScreenFadeOverlay.SetColor(new Color(0f, 0f, 0f, 0f));
            yield return 2;
            int width, height;
            byte[] frame = Native.ReadLastFrame(out width, out height);
            Assert.True(!Red(frame, width, width / 2, height / 2), "clear draws nothing over the camera's clear");
            MenuFixture.Screen(3);
            Object.Destroy(holder);
            Object.Destroy(cameraObject);
            yield return 1;
        }
    }
}
