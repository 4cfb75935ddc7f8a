// The key texts Event.KeyboardEvent understands: the modifier prefix characters, 49 key names
// (the engine's own key names where they name the same key) with what each sets, and the fallback
// that reads any key-code name regardless of case.
using System;
using System.Collections.Generic;

namespace CorvaEngine
{
    static class KeyboardEventNames
    {
        const int Unchanged = -1;
        // What a case does to the function-key bit.
        const int Keep = 0, Add = 1, Remove = 2;

        struct KeyCase
        {
            public string name;
            public KeyCode keyCode;
            public int character;
            public int functionKey;

            public KeyCase(string name, KeyCode keyCode, int character, int functionKey)
            {
                this.name = name;
                this.keyCode = keyCode;
                this.character = character;
                this.functionKey = functionKey;
            }
        }

        // In case order: the index is the case number.
        static readonly KeyCase[] s_Cases = {
            new KeyCase("[0]", KeyCode.Keypad0, '0', Keep), new KeyCase("[1]", KeyCode.Keypad1, '1', Keep),
            new KeyCase("[2]", KeyCode.Keypad2, '2', Keep), new KeyCase("[3]", KeyCode.Keypad3, '3', Keep),
            new KeyCase("[4]", KeyCode.Keypad4, '4', Keep), new KeyCase("[5]", KeyCode.Keypad5, '5', Keep),
            new KeyCase("[6]", KeyCode.Keypad6, '6', Keep), new KeyCase("[7]", KeyCode.Keypad7, '7', Keep),
            new KeyCase("[8]", KeyCode.Keypad8, '8', Keep), new KeyCase("[9]", KeyCode.Keypad9, '9', Keep),
            new KeyCase("[.]", KeyCode.KeypadPeriod, '.', Keep), new KeyCase("[/]", KeyCode.KeypadDivide, '/', Keep),
            new KeyCase("[-]", KeyCode.KeypadMinus, '-', Keep), new KeyCase("[+]", KeyCode.KeypadPlus, '+', Keep),
            new KeyCase("equals", KeyCode.KeypadEquals, '=', Keep), new KeyCase("[=]", KeyCode.KeypadEquals, '=', Keep),
            new KeyCase("enter", KeyCode.KeypadEnter, '\n', Keep),
            new KeyCase("up", KeyCode.Up, Unchanged, Add), new KeyCase("down", KeyCode.Down, Unchanged, Add),
            new KeyCase("left", KeyCode.Left, Unchanged, Add), new KeyCase("right", KeyCode.Right, Unchanged, Add),
            new KeyCase("insert", KeyCode.Insert, Unchanged, Add), new KeyCase("home", KeyCode.Home, Unchanged, Add),
            new KeyCase("end", KeyCode.End, Unchanged, Add),
            new KeyCase("page down", KeyCode.PageDown, Unchanged, Add), new KeyCase("page up", KeyCode.PageUp, Unchanged, Add),
            new KeyCase("pgup", KeyCode.PageUp, Unchanged, Add), new KeyCase("pgdown", KeyCode.PageDown, Unchanged, Add),
            new KeyCase("backspace", KeyCode.Backspace, Unchanged, Add), new KeyCase("delete", KeyCode.Delete, Unchanged, Add),
            new KeyCase("tab", KeyCode.Tab, Unchanged, Keep),
            new KeyCase("f1", KeyCode.F1, Unchanged, Add), new KeyCase("f2", KeyCode.F2, Unchanged, Add),
            new KeyCase("f3", KeyCode.F3, Unchanged, Add), new KeyCase("f4", KeyCode.F4, Unchanged, Add),
            new KeyCase("f5", KeyCode.F5, Unchanged, Add), new KeyCase("f6", KeyCode.F6, Unchanged, Add),
            new KeyCase("f7", KeyCode.F7, Unchanged, Add), new KeyCase("f8", KeyCode.F8, Unchanged, Add),
            new KeyCase("f9", KeyCode.F9, Unchanged, Add), new KeyCase("f10", KeyCode.F10, Unchanged, Add),
            new KeyCase("f11", KeyCode.F11, Unchanged, Add), new KeyCase("f12", KeyCode.F12, Unchanged, Add),
            new KeyCase("f13", KeyCode.F13, Unchanged, Add), new KeyCase("f14", KeyCode.F14, Unchanged, Add),
            new KeyCase("f15", KeyCode.F15, Unchanged, Add),
            new KeyCase("escape", KeyCode.Escape, Unchanged, Keep),
            new KeyCase("return", KeyCode.Return, '\n', Remove),
            new KeyCase("space", KeyCode.Space, ' ', Remove),
        };

        // Every key-code name, compared without case; built on the first fallback.
        static Dictionary<string, KeyCode> s_KeyCodeNames;

        public static int NameCount { get { return s_Cases.Length; } }

        public static EventModifiers PrefixModifier(char c)
        {
            switch (c)
            {
                case '&': return EventModifiers.Alt;
                case '^': return EventModifiers.Control;
                case '%': return EventModifiers.Command;
                case '#': return EventModifiers.Shift;
                default: return EventModifiers.None;
            }
        }

        // The case number of a lower-case key name, or -1; the map is the caller's static.
        public static int CaseOf(ref Dictionary<string, int> map, string name)
        {
            if (map == null)
            {
                var built = new Dictionary<string, int>(s_Cases.Length, StringComparer.Ordinal);
                for (int i = 0; i < s_Cases.Length; ++i)
                    built.Add(s_Cases[i].name, i);
                map = built;
            }
            int which;
            return map.TryGetValue(name, out which) ? which : -1;
        }

        public static void Apply(Event evt, int which)
        {
            KeyCase c = s_Cases[which];
            evt.keyCode = c.keyCode;
            if (c.character != Unchanged)
                evt.character = (char)c.character;
            if (c.functionKey == Add)
                evt.modifiers |= EventModifiers.FunctionKey;
            else if (c.functionKey == Remove)
                evt.modifiers &= ~EventModifiers.FunctionKey;
        }

        // Names only: numbers and combinations that a general enumeration parse would accept are
        // not key names.
        public static bool TryParseKeyCode(string name, out KeyCode code)
        {
            if (s_KeyCodeNames == null)
            {
                var built = new Dictionary<string, KeyCode>(StringComparer.OrdinalIgnoreCase);
                foreach (KeyCode value in Enum.GetValues(typeof(KeyCode)))
                    built[value.ToString()] = value;
                s_KeyCodeNames = built;
            }
            return s_KeyCodeNames.TryGetValue(name, out code);
        }
    }
}
