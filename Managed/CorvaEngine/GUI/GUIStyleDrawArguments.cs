// The block a style's draw call hands native code, in the layout the native side reads: the
// style's record pointer (pointer-sized), the rectangle, then four int flags.
using System;
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    internal struct GUIStyleDrawArguments
    {
        public IntPtr target;
        public Rect position;
        public int isHover;
        public int isActive;
        public int on;
        public int hasKeyboardFocus;
    }
}
