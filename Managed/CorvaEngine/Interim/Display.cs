// Interim: the screens. The shell tells managed code of a new screen list and of changes to it;
// the last list and how often it came are kept for those who read them.
using System;
using System.Runtime.CompilerServices;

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

        // The shell's calls on one screen of the list, by the pointer the list gave.
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void GetSystemExtImpl(IntPtr nativeDisplay, out int w, out int h);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void GetRenderingExtImpl(IntPtr nativeDisplay, out int w, out int h);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void GetRenderingBuffersImpl(IntPtr nativeDisplay, out IntPtr color, out IntPtr depth);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void SetRenderingResolutionImpl(IntPtr nativeDisplay, int w, int h);
    }
}
