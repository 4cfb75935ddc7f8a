// The block of a style's draw call with a text selection, in the layout the native side reads: the
// style's record pointer (pointer-sized), the rectangle, the selected range, the cursor and
// selection colours, then five int flags.
using System;
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    internal struct GUIStyleSelectionDrawArguments
    {
        public IntPtr target;
        public Rect position;
        public int firstPos;
        public int lastPos;
        public Color cursorColor;
        public Color selectionColor;
        public int isHover;
        public int isActive;
        public int on;
        public int hasKeyboardFocus;
        public int drawSelectionAsComposition;
    }
}
