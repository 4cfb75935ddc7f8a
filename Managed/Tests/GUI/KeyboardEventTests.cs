// Key events from short key texts: modifier prefixes, the 49 key names with what each case sets,
// single characters and key-code names, and texts from scripts that must never raise; with the
// event record's equality, hash and the modifier flags.
using System;
using System.Reflection;
using System.Text;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    public static class KeyboardEventTests
    {
        const EventModifiers Fn = EventModifiers.FunctionKey;
        const EventModifiers No = EventModifiers.None;

        static Type Names { get { return GuiInternals.EngineType("KeyboardEventNames"); } }

        static int CaseOf(string name)
        {
            object[] args = { null, name };
            MethodInfo m = Names.GetMethod("CaseOf", BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic);
            return (int)m.Invoke(null, args);
        }

        static bool TryParse(string name, out KeyCode code)
        {
            object[] args = { name, null };
            MethodInfo m = Names.GetMethod("TryParseKeyCode", BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic);
            bool ok = (bool)m.Invoke(null, args);
            code = (KeyCode)args[1];
            return ok;
        }

        // Name, key code, character (-1: the event's own, 0), modifiers after the case; in case order.
        static readonly object[][] Table = {
            new object[] { "[0]", 256, '0', No }, new object[] { "[1]", 257, '1', No }, new object[] { "[2]", 258, '2', No },
            new object[] { "[3]", 259, '3', No }, new object[] { "[4]", 260, '4', No }, new object[] { "[5]", 261, '5', No },
            new object[] { "[6]", 262, '6', No }, new object[] { "[7]", 263, '7', No }, new object[] { "[8]", 264, '8', No },
            new object[] { "[9]", 265, '9', No },
            new object[] { "[.]", 266, '.', No }, new object[] { "[/]", 267, '/', No }, new object[] { "[-]", 269, '-', No },
            new object[] { "[+]", 270, '+', No }, new object[] { "equals", 272, '=', No }, new object[] { "[=]", 272, '=', No },
            new object[] { "enter", 271, '\n', No },
            new object[] { "up", 273, '\0', Fn }, new object[] { "down", 274, '\0', Fn }, new object[] { "left", 276, '\0', Fn },
            new object[] { "right", 275, '\0', Fn }, new object[] { "insert", 277, '\0', Fn }, new object[] { "home", 278, '\0', Fn },
            new object[] { "end", 279, '\0', Fn }, new object[] { "page down", 281, '\0', Fn }, new object[] { "page up", 280, '\0', Fn },
            new object[] { "pgup", 280, '\0', Fn }, new object[] { "pgdown", 281, '\0', Fn },
            new object[] { "backspace", 8, '\0', Fn }, new object[] { "delete", 127, '\0', Fn }, new object[] { "tab", 9, '\0', No },
            new object[] { "f1", 282, '\0', Fn }, new object[] { "f2", 283, '\0', Fn }, new object[] { "f3", 284, '\0', Fn },
            new object[] { "f4", 285, '\0', Fn }, new object[] { "f5", 286, '\0', Fn }, new object[] { "f6", 287, '\0', Fn },
            new object[] { "f7", 288, '\0', Fn }, new object[] { "f8", 289, '\0', Fn }, new object[] { "f9", 290, '\0', Fn },
            new object[] { "f10", 291, '\0', Fn }, new object[] { "f11", 292, '\0', Fn }, new object[] { "f12", 293, '\0', Fn },
            new object[] { "f13", 294, '\0', Fn }, new object[] { "f14", 295, '\0', Fn }, new object[] { "f15", 296, '\0', Fn },
            new object[] { "escape", 27, '\0', No }, new object[] { "return", 13, '\n', No }, new object[] { "space", 32, ' ', No },
        };

        [CorvaTest]
        public static void FortyNineNamesEachWithItsCase()
        {
            Assert.Equal(49, Table.Length, "the table of this test");
            Assert.Equal(49, (int)Names.GetProperty("NameCount", BindingFlags.Static | BindingFlags.Public).GetValue(null, null));
            for (int i = 0; i < Table.Length; ++i)
            {
                string name = (string)Table[i][0];
                Assert.Equal(i, CaseOf(name), "case of \"" + name + "\"");
            }
            Assert.Equal(-1, CaseOf("Up"), "the map holds lower-case names only");
            Assert.Equal(-1, CaseOf("a"), "single characters are not names");
        }

        [CorvaTest]
        public static void KeyCodeNamesParseIgnoringCaseAndNothingElse()
        {
            var cases = new[] {
                new { text = "leftshift", ok = true, code = KeyCode.LeftShift },
                new { text = "LEFTSHIFT", ok = true, code = KeyCode.LeftShift },
                new { text = "joystick3button7", ok = true, code = KeyCode.Joystick3Button7 },
                new { text = "keypadmultiply", ok = true, code = KeyCode.KeypadMultiply },
                new { text = "13", ok = false, code = KeyCode.None },
                new { text = "1,2", ok = false, code = KeyCode.None },
                new { text = "", ok = false, code = KeyCode.None },
                new { text = " leftshift", ok = false, code = KeyCode.None },
                new { text = "$a", ok = false, code = KeyCode.None },
            };
            foreach (var c in cases)
            {
                KeyCode code;
                Assert.Equal(c.ok, TryParse(c.text, out code), "\"" + c.text + "\"");
                if (c.ok)
                    Assert.Equal(c.code, code, "\"" + c.text + "\"");
            }
        }

        [CorvaTest]
        public static void KeyCodeIsTheEnginesTable()
        {
            // Spot values of Runtime/Core/Managers/KeyCodeNames.cpp, worked from its ranges.
            Assert.Equal(97, (int)KeyCode.A);
            Assert.Equal(122, (int)KeyCode.Z);
            Assert.Equal(160, (int)KeyCode.World0);
            Assert.Equal(255, (int)KeyCode.World95);
            Assert.Equal(323, (int)KeyCode.Mouse0);
            Assert.Equal(330, (int)KeyCode.JoystickButton0);
            Assert.Equal(330 + 20 * 11 + 19, (int)KeyCode.Joystick11Button19);
            Assert.False(Enum.IsDefined(typeof(KeyCode), 37), "no code for '%'");
            Assert.False(Enum.IsDefined(typeof(KeyCode), 65), "no upper-case letters");
        }

        [CorvaTest]
        public static void CopyingFromNullRaisesAnArgumentException()
        {
            Assert.Throws<ArgumentException>(() => new Event((Event)null));
        }

        static void Expect(Event e, int keyCode, char character, EventModifiers modifiers, string what)
        {
            Assert.Equal(EventType.KeyDown, e.rawType, what + " type");
            Assert.Equal(keyCode, (int)e.keyCode, what + " key code");
            Assert.Equal((int)character, (int)e.character, what + " character");
            Assert.Equal(modifiers, e.modifiers, what + " modifiers");
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.Event::Init")]
        public static void EveryNameAsAKeyEvent()
        {
            foreach (object[] row in Table)
            {
                string name = (string)row[0];
                Expect(Event.KeyboardEvent(name), (int)row[1], (char)row[2], (EventModifiers)row[3], name);
                // A prefix adds its modifier; the case's function-key rule still holds.
                EventModifiers withShift = ((EventModifiers)row[3]) | EventModifiers.Shift;
                Expect(Event.KeyboardEvent("#" + name.ToUpperInvariant()), (int)row[1], (char)row[2], withShift, "#" + name);
            }
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.Event::Init")]
        public static void ThePrefixesCharactersAndUnknownNames()
        {
            Native.ClearCapturedLog();
            Expect(Event.KeyboardEvent("^a"), 97, '\0', EventModifiers.Control, "^a");
            Expect(Event.KeyboardEvent("a"), 97, 'a', No, "a");
            Expect(Event.KeyboardEvent("A"), 97, 'a', No, "A");
            Expect(Event.KeyboardEvent("#&%^x"), 120, '\0', EventModifiers.Shift | EventModifiers.Alt | EventModifiers.Command | EventModifiers.Control, "#&%^x");
            Expect(Event.KeyboardEvent("&leftshift"), (int)KeyCode.LeftShift, '\0', EventModifiers.Alt, "&leftshift");
            Assert.Equal(0, Native.CapturedLogCount(), "nothing logged so far");
            Expect(Event.KeyboardEvent("$a"), 0, '\0', No, "$a");
            Assert.Equal(1, Native.CapturedLogCount(), "the parse error");
            Assert.True(Native.CapturedLogMessage(0).Contains("\"$a\""), "it names the key: " + Native.CapturedLogMessage(0));
            Expect(Event.KeyboardEvent(""), 0, '\0', No, "empty");
            Expect(Event.KeyboardEvent(null), 0, '\0', No, "null");
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.Event::Init")]
        public static void TextsFromScriptsNeverRaise()
        {
            // A text with format items is an argument of the message, never its format.
            string[] texts = { "^", "#&%^", "{0}{1}", new string('x', 100000), "\u00e9", "\ud83d\ude00", "caf\u00e9", "  " };
            foreach (string text in texts)
                Event.KeyboardEvent(text);
            var random = new System.Random(8201);
            var builder = new StringBuilder();
            for (int i = 0; i < 100000; ++i)
            {
                builder.Length = 0;
                int length = random.Next(0, 12);
                for (int c = 0; c < length; ++c)
                    builder.Append((char)random.Next(1, 0x3000));
                Event e = Event.KeyboardEvent(builder.ToString());
                Assert.Equal(EventType.KeyDown, e.rawType, "seeded text " + i);
            }
            Native.ClearCapturedLog();
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.Event::Init")]
        public static void EqualEventsHashAlikeAndModifierFlagsTouchOnlyTheirBit()
        {
            Event a = new Event();
            Event b = new Event();
            a.type = EventType.MouseDown;
            b.type = EventType.MouseDown;
            a.mousePosition = new Vector2(10f, 20f);
            b.mousePosition = new Vector2(10f + 1e-6f, 20f);
            Assert.True(a.Equals(b), "within Vector2's equality");
            Assert.Equal(a.GetHashCode(), b.GetHashCode(), "equal events hash alike");
            Event k1 = Event.KeyboardEvent("^a");
            Event k2 = Event.KeyboardEvent("^a");
            Assert.True(k1.Equals(k2) && k1.GetHashCode() == k2.GetHashCode(), "key events");
            Assert.Equal(97 * 37 | 2, k1.GetHashCode(), "key code times 37 or the modifiers");
            Assert.False(k1.Equals(Event.KeyboardEvent("^b")), "another key");
            Assert.False(k1.Equals(null), "null");

            a.modifiers = EventModifiers.Shift;
            a.numeric = true;
            Assert.Equal(EventModifiers.Shift | EventModifiers.Numeric, a.modifiers, "numeric sets 0x10 and leaves shift");
            a.numeric = false;
            Assert.Equal(EventModifiers.Shift, a.modifiers, "and clears only 0x10");
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.Event::Init")]
        [NeedsInternalCall("CorvaEngine.Event::Internal_SetNativeEvent")]
        public static void CurrentSetToNullIsTheMasterEvent()
        {
            Event mine = new Event();
            Event.current = mine;
            Assert.True(ReferenceEquals(mine, Event.current), "stored");
            Event.current = null;
            Event master = Event.current;
            Assert.True(master != null && !ReferenceEquals(master, mine), "the master event");
            Event.current = null;
            Assert.True(ReferenceEquals(master, Event.current), "one master event");
        }
    }
}
