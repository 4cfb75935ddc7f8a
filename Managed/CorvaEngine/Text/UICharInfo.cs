// The cursor record of one laid-out character, 12 bytes: where the cursor stands before it, and
// its advance.
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct UICharInfo
    {
        public Vector2 cursorPos;
        public float charWidth;
    }
}
