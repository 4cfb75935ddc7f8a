// The modifier bits of a GUI event.
using System;

namespace CorvaEngine
{
    [Flags]
    public enum EventModifiers
    {
        None = 0,
        Shift = 0x01,
        Control = 0x02,
        Alt = 0x04,
        Command = 0x08,
        Numeric = 0x10,
        CapsLock = 0x20,
        FunctionKey = 0x40,
    }
}
