// Keys and mouse buttons by key code, axes and buttons by name, the mouse position and the typed
// and composed text, over the engine's input manager with key states set and frames closed as the
// shell and the player loop do.
using System;
using CorvaEngine;

namespace CorvaTests.InputTests
{
    public static class InputTests
    {
        const string InvalidKey = "Invalid KeyCode enum.";

        // null: false without raising; a message: raises CorvaException with it.
        static string KeyOutcome(Func<int, bool> call, int key)
        {
            try
            {
                return call(key) ? "true" : "false";
            }
            catch (CorvaException e)
            {
                return e.Message;
            }
        }

        [CorvaTest]
        public static void KeyCodesOfAnyInt()
        {
            // 1, 323 and 569 held; 0 is no key; outside 0..569 is the script's fault.
            var cases = new[] {
                new { key = 0, expected = "false" }, new { key = 1, expected = "true" },
                new { key = 323, expected = "true" }, new { key = 569, expected = "true" },
                new { key = 570, expected = InvalidKey }, new { key = -1, expected = InvalidKey },
                new { key = int.MinValue, expected = InvalidKey }, new { key = int.MaxValue, expected = InvalidKey },
            };
            foreach (int key in new[] { 1, 323, 569 })
                Native.SetKeyState(key, true);
            try
            {
                foreach (var c in cases)
                {
                    Assert.Equal(c.expected, KeyOutcome(k => Input.GetKey((KeyCode)k), c.key), "GetKey(" + c.key + ")");
                    Assert.Equal(c.expected, KeyOutcome(k => Input.GetKeyDown((KeyCode)k), c.key), "GetKeyDown(" + c.key + ")");
                }
                Native.EndInputFrame();
                // Still held, no longer pressed in this frame.
                Assert.True(Input.GetKey((KeyCode)569), "held next frame");
                Assert.False(Input.GetKeyDown((KeyCode)569), "not pressed next frame");
            }
            finally
            {
                foreach (int key in new[] { 1, 323, 569 })
                    Native.SetKeyState(key, false);
                Native.EndInputFrame();
            }
        }

        [CorvaTest]
        public static void KeyPressedAndReleasedInOneFrame()
        {
            const KeyCode space = KeyCode.Space;
            Native.SetKeyState((int)space, true);
            Native.SetKeyState((int)space, false);
            Assert.True(Input.GetKey(space), "the pressed bit keeps it down this frame");
            Assert.True(Input.GetKeyDown(space), "pressed this frame");
            Native.EndInputFrame();
            Assert.False(Input.GetKey(space), "up the next frame");
            Assert.False(Input.GetKeyDown(space), "not pressed the next frame");
        }

        // Button b is key code 323 + b; numbers whose key code would leave the arrays are false.
        [CorvaTest]
        public static void MouseButtonsOfAnyInt()
        {
            var cases = new[] {
                new { button = 0, key = 323 }, new { button = 1, key = 324 }, new { button = 246, key = 569 },
                new { button = 247, key = -1 }, new { button = -1, key = -1 },
                new { button = int.MaxValue, key = -1 }, new { button = int.MinValue, key = -1 },
            };
            foreach (var c in cases)
            {
                string what = "button " + c.button;
                Assert.False(Input.GetMouseButton(c.button) || Input.GetMouseButtonDown(c.button) ||
                             Input.GetMouseButtonUp(c.button), what + " before");
                if (c.key < 0)
                    continue;
                Native.SetKeyState(c.key, true);
                Assert.True(Input.GetMouseButton(c.button), what + " held");
                Assert.True(Input.GetMouseButtonDown(c.button), what + " pressed");
                Assert.False(Input.GetMouseButtonUp(c.button), what + " not released");
                Native.EndInputFrame();
                Native.SetKeyState(c.key, false);
                Assert.False(Input.GetMouseButton(c.button), what + " released");
                Assert.True(Input.GetMouseButtonUp(c.button), what + " released this frame");
                Native.EndInputFrame();
                Assert.False(Input.GetMouseButtonUp(c.button), what + " released last frame");
            }
        }

        [CorvaTest]
        public static void AxesAndButtonsByName()
        {
            Native.MarkTestAxes();
            try
            {
                // The larger magnitude wins; on a tie the earlier axis.
                Native.AddTestAxis("Test Steer", 0.25f, 0, 0, 0, 0);
                Native.AddTestAxis("Test Steer", -0.75f, 0, 0, 0, 0);
                Native.AddTestAxis("Test Tie", -0.5f, 0, 0, 0, 0);
                Native.AddTestAxis("Test Tie", 0.5f, 0, 0, 0, 0);
                Assert.Equal(-0.75f, Input.GetAxis("Test Steer"), "larger magnitude");
                Assert.Equal(-0.5f, Input.GetAxis("Test Tie"), "the earlier on a tie");
                Assert.Equal(0f, Input.GetAxis("No Such Axis"), "unknown name");
                Assert.Equal(0f, Input.GetAxis(null), "null reads as empty");
                // Keys 97 positive, 98 negative, 99 alternative positive, 100 alternative negative.
                Native.AddTestAxis("Test Fire", 0f, 97, 98, 99, 100);
                foreach (int key in new[] { 97, 98, 99, 100 })
                {
                    Assert.False(Input.GetButton("Test Fire"), "no key of " + key + " yet");
                    Native.SetKeyState(key, true);
                    Assert.True(Input.GetButton("Test Fire"), "key " + key);
                    Native.SetKeyState(key, false);
                    Native.EndInputFrame();
                }
                Assert.False(Input.GetButton("Test Fir"), "another name");
            }
            finally
            {
                Native.ClearTestAxes();
            }
        }

        [CorvaTest]
        public static void MouseTextAndComposition()
        {
            Native.SetMousePosition(12.5f, -3.25f);
            Vector3 mouse = Input.mousePosition;
            Assert.Equal("12.5 -3.25 0", mouse.x + " " + mouse.y + " " + mouse.z, "mouse position with z 0");
            const string typed = "Grüße, \u65e5\u672c \U0001F600";
            const string composed = "\u304b\u306a";
            Native.SetInputStrings(typed, composed);
            try
            {
                Assert.Equal(typed, Input.inputString, "typed text");
                Assert.Equal(composed, Input.compositionString, "composition");
            }
            finally
            {
                Native.SetInputStrings("", "");
            }
            Input.compositionCursorPos = new Vector2(40.5f, -7f);
            float x, y;
            Native.GetCompositionCursor(out x, out y);
            Assert.Equal("40.5 -7", x + " " + y, "the manager's cursor");
        }
    }
}
