// What the keyboard's constructor hands native code by reference, 20 bytes: the
// keyboard type, then autocorrection, multi-line, secure and alert as 0 or 1.
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    internal struct TouchScreenKeyboard_InternalConstructorHelperArguments
    {
        public uint keyboardType;
        public uint autocorrection;
        public uint multiline;
        public uint secure;
        public uint alert;
    }
}
