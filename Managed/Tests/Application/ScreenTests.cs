// The screen over the screen manager of the headless window. These need the screen calls' native
// side and are skipped while it is pending.
using System;
using CorvaEngine;

namespace CorvaTests.DisplayTests
{
    public static class ScreenTests
    {
        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.Screen::get_width")]
        [NeedsInternalCall("CorvaEngine.Screen::get_height")]
        [NeedsInternalCall("CorvaEngine.Screen::get_orientation")]
        public static void SizeAndOrientationOfTheHeadlessWindow()
        {
            IntPtr screen, color, depth;
            int width, height;
            Assert.True(Native.MainDisplayLayer(out screen, out width, out height, out color, out depth), "a main display");
            Assert.Equal(width + "x" + height, Screen.width + "x" + Screen.height, "size");
            ScreenOrientation orientation = Screen.orientation;
            Assert.True(orientation >= ScreenOrientation.Portrait && orientation <= ScreenOrientation.LandscapeRight,
                        "a device orientation, not " + (int)orientation);
        }

        static string Flags()
        {
            return (Screen.autorotateToPortrait ? "P" : "-") + (Screen.autorotateToPortraitUpsideDown ? "U" : "-") +
                   (Screen.autorotateToLandscapeLeft ? "L" : "-") + (Screen.autorotateToLandscapeRight ? "R" : "-");
        }

        // Each flag is its own bit of the allowed mask: clearing one leaves the other three.
        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.Screen::get_autorotateToPortrait")]
        [NeedsInternalCall("CorvaEngine.Screen::set_autorotateToPortrait")]
        [NeedsInternalCall("CorvaEngine.Screen::get_autorotateToPortraitUpsideDown")]
        [NeedsInternalCall("CorvaEngine.Screen::set_autorotateToPortraitUpsideDown")]
        [NeedsInternalCall("CorvaEngine.Screen::get_autorotateToLandscapeLeft")]
        [NeedsInternalCall("CorvaEngine.Screen::set_autorotateToLandscapeLeft")]
        [NeedsInternalCall("CorvaEngine.Screen::get_autorotateToLandscapeRight")]
        [NeedsInternalCall("CorvaEngine.Screen::set_autorotateToLandscapeRight")]
        public static void AutorotationFlagsAreSeparateBits()
        {
            string before = Flags();
            try
            {
                Screen.autorotateToPortrait = Screen.autorotateToPortraitUpsideDown = true;
                Screen.autorotateToLandscapeLeft = Screen.autorotateToLandscapeRight = true;
                Assert.Equal("PULR", Flags(), "all four");
                Screen.autorotateToLandscapeLeft = false;
                Assert.Equal("PU-R", Flags(), "landscape left cleared");
                Screen.autorotateToPortrait = false;
                Assert.Equal("-U-R", Flags(), "portrait cleared");
                Screen.autorotateToLandscapeLeft = true;
                Assert.Equal("-ULR", Flags(), "landscape left again");
            }
            finally
            {
                Screen.autorotateToPortrait = before[0] == 'P';
                Screen.autorotateToPortraitUpsideDown = before[1] == 'U';
                Screen.autorotateToLandscapeLeft = before[2] == 'L';
                Screen.autorotateToLandscapeRight = before[3] == 'R';
            }
        }
    }
}
