// The debug console's drawing in real GUI passes on the GL device: the columns and bottom buttons
// at each screen size (the host's screen-size setter), presses through the fake touch screen, the
// toggle's labels and looks, the zero-size areas behind the log window, and one frame with the log
// window shown written as PNG and read back. Expected rectangles are worked from the console's
// rules and the layout's: the column's vertical group and its area have no style, so the buttons'
// margins pass out to the area, which lays its content over its whole rectangle; a stretched
// button in a column is the column's width at the column's corner. The last tap time starts at 0,
// so every test waits a quarter second before its first press (an earlier one is a double tap).
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using CorvaEngine;
using CorvaTests;
using Vantrel;

namespace VantrelTests
{
    // A screen with a button and a toggle in the left column, a button in the right one and the
    // three bottom buttons; it notes what was clicked and the skin's button margins.
    public class DrawnDebugScreen : DebugConsoleBase
    {
        public readonly List<string> clicked = new List<string>();
        public bool toggleResult;
        public bool drawn;

        public void ShowLog(bool shown)
        {
            m_ShowLogWindow = shown;
        }

        void OnGUI()
        {
            BeginGui();
            if (GUILayout.Button("Left"))
                clicked.Add("Left");
            toggleResult = ToggleButton("Sound on", "Sound off");
            EndGui(true);
            if (GUILayout.Button("Right"))
                clicked.Add("Right");
            EndGui();
            if (BottomLeftButton("BL", 80f))
                clicked.Add("BL");
            if (BottomCentreButton("BC", 121f))
                clicked.Add("BC");
            if (BottomRightButton("BR", 100f))
                clicked.Add("BR");
            drawn = true;
        }
    }

    public static class DebugConsoleDrawTests
    {
        // The host's touch view, in window points, covers the whole screen.
        const float kViewWidth = 320f;
        const float kViewHeight = 480f;
        static int s_Finger = 100;

        static void Touch(int phase, float x, float y)
        {
            Native.TouchEvent(s_Finger, phase, x * kViewWidth / Screen.width, y * kViewHeight / Screen.height, 1);
            Native.EndTouchFrame();
        }

        // A press and release at a GUI point, a frame each, then frames enough that the next press
        // is no double tap.
        static IEnumerator Tap(float x, float y)
        {
            Touch(0, x, y);
            yield return 1;
            Touch(3, x, y);
            yield return 1;
            ++s_Finger;
            yield return 20;
        }

        // The draws of the next frame's repaint: "x,y,width,height|text|flags[|look]" lines.
        static string[] Draws(string noted)
        {
            return noted.Split(new[] { '\n' }, StringSplitOptions.RemoveEmptyEntries);
        }

        static string Find(string[] draws, string text)
        {
            foreach (string draw in draws)
                if (draw.Split('|')[1] == text)
                    return draw;
            return null;
        }

        static string RectOf(string draw)
        {
            return draw == null ? "not drawn" : draw.Split('|')[0];
        }

        // A draw's look noted as "font style r g b a", against the expected style and colour to
        // the six digits the note keeps.
        static void AssertLook(int fontStyle, Color colour, string draw, string message)
        {
            Assert.True(draw != null, message + ": drawn");
            string[] look = draw.Split('|')[3].Split(' ');
            Assert.Equal(fontStyle, int.Parse(look[0]), message + ": font style");
            float[] expected = { colour.r, colour.g, colour.b, colour.a };
            for (int i = 0; i < 4; ++i)
                Assert.True(Math.Abs(float.Parse(look[1 + i]) - expected[i]) < 1e-5f, message + ": colour " + draw.Split('|')[3]);
        }

        static string R(float x, float y, float w, float h)
        {
            return x + "," + y + "," + w + "," + h;
        }

        struct Size
        {
            public int width, height;
            public float button;
            public Size(int width, int height, float button)
            {
                this.width = width;
                this.height = height;
                this.button = button;
            }
        }

        [CorvaTest]
        public static IEnumerator ColumnsAndBottomButtonsFollowTheScreenSize()
        {
            int oldWidth = Screen.width, oldHeight = Screen.height;
            Native.ClearTouches();
            DrawnDebugScreen screen = new GameObject("Drawn debug screen").AddComponent<DrawnDebugScreen>();
            try
            {
                // 960 on either side makes the large layout; 1024 x 768 by its width, 640 x 960 by
                // its height. An odd width shows the integer halves (641 gives 320).
                Size[] sizes = { new Size(1024, 768, 70f), new Size(640, 960, 70f), new Size(641, 480, 30f), new Size(640, 480, 30f) };
                foreach (Size size in sizes)
                {
                    Native.SetScreenSize(size.width, size.height);
                    yield return 2;
                    string at = " at " + size.width + " x " + size.height;
                    Assert.Equal(size.width + " x " + size.height, Screen.width + " x " + Screen.height, "the screen" + at);
                    Native.BeginStyleDrawCapture();
                    yield return 1;
                    string[] draws = Draws(Native.TakeStyleDraws());
                    float column = size.width / 2 - 15;
                    float h = size.button;
                    Assert.Equal(column, screen.ColumnWidth, "column width" + at);
                    Assert.Equal(h, screen.ButtonHeight, "button height" + at);
                    Assert.Equal(R(10, 10, column, h), RectOf(Find(draws, "Left")), "left column" + at);
                    Assert.Equal(R(size.width - column - 10, 10, column, h), RectOf(Find(draws, "Right")), "right column" + at);
                    float bottom = size.height - h - 10;
                    Assert.Equal(R(10, bottom, 80, h), RectOf(Find(draws, "BL")), "bottom left" + at);
                    // The integer half of the width less half the button's.
                    Assert.Equal(R(size.width / 2 - 60.5f, bottom, 121, h), RectOf(Find(draws, "BC")), "bottom centre" + at);
                    Assert.Equal(R(size.width - 100 - 10, bottom, 100, h), RectOf(Find(draws, "BR")), "bottom right" + at);
                }

                // Presses at the 640 x 480 layout reach each button once, in the order pressed.
                screen.clicked.Clear();
                float col = 640 / 2 - 15;
                for (IEnumerator tap = Tap(10 + col / 2, 10 + 15); tap.MoveNext();)
                    yield return tap.Current;
                for (IEnumerator tap = Tap(640 - col / 2, 10 + 15); tap.MoveNext();)
                    yield return tap.Current;
                for (IEnumerator tap = Tap(50, 480 - 10 - 15); tap.MoveNext();)
                    yield return tap.Current;
                for (IEnumerator tap = Tap(320, 480 - 10 - 15); tap.MoveNext();)
                    yield return tap.Current;
                for (IEnumerator tap = Tap(640 - 60, 480 - 10 - 15); tap.MoveNext();)
                    yield return tap.Current;
                Assert.Equal("Left Right BL BC BR", string.Join(" ", screen.clicked.ToArray()), "each button takes its press");
                Assert.False(screen.LogWindowShown, "presses 0.35 s apart are no double tap");
            }
            finally
            {
                Native.ClearTouches();
                Native.SetScreenSize(oldWidth, oldHeight);
                CorvaEngine.Object.Destroy(screen.gameObject);
            }
            yield return 2;
        }

        [CorvaTest]
        public static IEnumerator TheToggleShowsItsStateInLabelStyleAndColour()
        {
            Native.ClearTouches();
            DrawnDebugScreen screen = new GameObject("Toggle screen").AddComponent<DrawnDebugScreen>();
            try
            {
                yield return 15;
                Native.BeginStyleLookCapture();
                yield return 1;
                string[] draws = Draws(Native.TakeStyleDraws());
                string on = Find(draws, "Sound on");
                Assert.True(on != null, "a new toggle shows its on label");
                Assert.Equal(null, Find(draws, "Sound off"), "and not its off label");
                AssertLook((int)FontStyle.Bold, Color.red, on, "bold red");
                AssertLook((int)FontStyle.Normal, Color.white, Find(draws, "Right"), "the next button is plain white again");
                Assert.True(screen.toggleResult, "its state is on");
                Assert.True(screen.GetToggleState("Sound on"), "and so is the stored state");

                // The toggle sits under the left column's first button: its rectangle from the draw.
                string[] r = on.Split('|')[0].Split(',');
                float x = float.Parse(r[0]) + float.Parse(r[2]) / 2, y = float.Parse(r[1]) + float.Parse(r[3]) / 2;
                for (IEnumerator tap = Tap(x, y); tap.MoveNext();)
                    yield return tap.Current;
                Native.BeginStyleLookCapture();
                yield return 1;
                draws = Draws(Native.TakeStyleDraws());
                string off = Find(draws, "Sound off");
                Assert.True(off != null, "after a click the off label shows");
                Assert.Equal(null, Find(draws, "Sound on"), "in place of the on label");
                AssertLook((int)FontStyle.BoldAndItalic, Color.yellow, off, "bold italic yellow");
                AssertLook((int)FontStyle.Normal, Color.white, Find(draws, "Right"), "the next button is plain white again");
                Assert.False(screen.GetToggleState("Sound on"), "the state is off");
                Assert.False(screen.toggleResult, "and the toggle answers it");

                for (IEnumerator tap = Tap(x, y); tap.MoveNext();)
                    yield return tap.Current;
                Assert.True(screen.GetToggleState("Sound on"), "a second click turns it on again");
                Assert.Equal("", string.Join(" ", screen.clicked.ToArray()), "no other button took the presses");
            }
            finally
            {
                Native.ClearTouches();
                CorvaEngine.Object.Destroy(screen.gameObject);
            }
            yield return 2;
        }

        [CorvaTest]
        public static IEnumerator WithTheLogWindowShownTheScreensButtonsCannotBePressed()
        {
            Native.ClearTouches();
            DrawnDebugScreen screen = new GameObject("Covered screen").AddComponent<DrawnDebugScreen>();
            try
            {
                yield return 15;
                Native.BeginStyleDrawCapture();
                yield return 1;
                string[] open = Draws(Native.TakeStyleDraws());
                string[] left = RectOf(Find(open, "Left")).Split(',');
                float x = float.Parse(left[0]) + 5, y = float.Parse(left[1]) + 5;

                screen.ShowLog(true);
                yield return 2;
                Native.BeginStyleDrawCapture();
                yield return 1;
                string[] covered = Draws(Native.TakeStyleDraws());
                Assert.Equal(R(0, 0, Screen.width, Screen.height), RectOf(Find(covered, "Log")), "the log window covers the screen");
                Assert.True(Find(covered, "Clear") != null, "with its clear button");
                for (IEnumerator tap = Tap(x, y); tap.MoveNext();)
                    yield return tap.Current;
                Assert.Equal("", string.Join(" ", screen.clicked.ToArray()), "a column button in the zero-size area takes no press");

                screen.ShowLog(false);
                yield return 2;
                for (IEnumerator tap = Tap(x, y); tap.MoveNext();)
                    yield return tap.Current;
                Assert.Equal("Left", string.Join(" ", screen.clicked.ToArray()), "the same press reaches it once the window is gone");
            }
            finally
            {
                Native.ClearTouches();
                CorvaEngine.Object.Destroy(screen.gameObject);
            }
            yield return 2;
        }

        // A red logged line in the log window, as far as the frame goes: the text region's pixels
        // against the same region with the log cleared.
        [CorvaTest]
        public static IEnumerator AFrameWithTheLogWindowShowsTheLoggedLine()
        {
            Native.ClearTouches();
            DrawnDebugScreen screen = new GameObject("Log screen").AddComponent<DrawnDebugScreen>();
            try
            {
                yield return 2;
                screen.ShowLog(true);
                screen.ClearLog();
                Debug.Log("WWWWWWWW MMMMMMMM WWWWWWWW");
                Native.BeginStyleDrawCapture();
                yield return 2;
                string[] draws = Draws(Native.TakeStyleDraws());
                string line = null;
                foreach (string draw in draws)
                    if (draw.Split('|')[1].StartsWith("WWWWWWWW MMMMMMMM WWWWWWWW", StringComparison.Ordinal))
                        line = draw;
                Assert.True(line != null, "the log label shows the logged line");
                int width, height;
                byte[] shown = Native.ReadLastFrame(out width, out height);
                Assert.True(shown != null, "a frame with the window");

                string folder = Application.temporaryCachePath;
                Directory.CreateDirectory(folder);
                string file = Path.Combine(folder, "debug-console-log-window.png");
                File.WriteAllBytes(file, Native.EncodeTestPNG(shown, width, height));
                int readWidth, readHeight;
                byte[] written = Native.DecodeTestPNG(File.ReadAllBytes(file), out readWidth, out readHeight);
                Assert.Equal(width + " x " + height, readWidth + " x " + readHeight, "the PNG keeps the frame's size");

                screen.ClearLog();
                yield return 2;
                int clearedWidth, clearedHeight;
                byte[] cleared = Native.ReadLastFrame(out clearedWidth, out clearedHeight);
                Assert.Equal(width + " x " + height, clearedWidth + " x " + clearedHeight, "the same frame size");

                // The label's rectangle in frame pixels (rows bottom first, GUI points top first).
                string[] r = RectOf(line).Split(',');
                int x0 = (int)float.Parse(r[0]), y0 = (int)float.Parse(r[1]);
                int x1 = Math.Min(width, x0 + (int)float.Parse(r[2])), y1 = Math.Min(Screen.height, y0 + (int)float.Parse(r[3]));
                float scaleY = (float)height / Screen.height, scaleX = (float)width / Screen.width;
                int differing = 0, total = 0;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                    {
                        int px = (int)(x * scaleX), py = height - 1 - (int)(y * scaleY);
                        if (px < 0 || px >= width || py < 0 || py >= height)
                            continue;
                        int i = (py * width + px) * 4;
                        ++total;
                        if (Math.Abs(written[i] - cleared[i]) + Math.Abs(written[i + 1] - cleared[i + 1]) + Math.Abs(written[i + 2] - cleared[i + 2]) > 48)
                            ++differing;
                    }
                Assert.True(total > 0, "the label lies on the frame");
                Assert.True(differing * 50 > total, "the text changes the label's pixels: " + differing + " of " + total);
            }
            finally
            {
                Native.ClearTouches();
                CorvaEngine.Object.Destroy(screen.gameObject);
            }
            yield return 2;
        }
    }
}
