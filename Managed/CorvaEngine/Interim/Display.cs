// Interim: the screens. The shell tells managed code of a new screen list and of changes to it;
// the last list and how often it came are kept for those who read them.
using System;

namespace CorvaEngine
{
    public sealed class Display
    {
        public delegate void DisplaysUpdatedDelegate();
        public static event DisplaysUpdatedDelegate onDisplaysUpdated;

        internal static IntPtr[] lastList = new IntPtr[0];
        internal static int recreateCalls;

        static void FireDisplaysUpdated()
        {
            DisplaysUpdatedDelegate handlers = onDisplaysUpdated;
            if (handlers != null)
                handlers();
        }

        static void RecreateDisplayList(IntPtr[] list)
        {
            lastList = list;
            recreateCalls++;
        }
    }
}
