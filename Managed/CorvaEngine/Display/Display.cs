// The output displays. The engine hands over a new list of native display handles whenever the set
// of screens changes (RecreateDisplayList, called by name) and then tells the listeners
// (FireDisplaysUpdated, by name, a frame later). Until the first list there is one placeholder.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Display
    {
        internal IntPtr nativeDisplay;

        public static Display[] displays;
        static Display s_MainDisplay;

        public delegate void DisplaysUpdatedDelegate();
        static DisplaysUpdatedDelegate s_OnDisplaysUpdated;

        static Display()
        {
            displays = new Display[] { new Display() };
            s_MainDisplay = displays[0];
            s_OnDisplaysUpdated = null;
        }

        internal Display() { nativeDisplay = IntPtr.Zero; }
        internal Display(IntPtr nativeDisplay) { this.nativeDisplay = nativeDisplay; }

        public static Display main { get { return s_MainDisplay; } }

        public static event DisplaysUpdatedDelegate onDisplaysUpdated
        {
            add { s_OnDisplaysUpdated = (DisplaysUpdatedDelegate)Delegate.Combine(s_OnDisplaysUpdated, value); }
            remove { s_OnDisplaysUpdated = (DisplaysUpdatedDelegate)Delegate.Remove(s_OnDisplaysUpdated, value); }
        }

        public int renderingWidth { get { int w, h; GetRenderingExtImpl(nativeDisplay, out w, out h); return w; } }
        public int renderingHeight { get { int w, h; GetRenderingExtImpl(nativeDisplay, out w, out h); return h; } }
        public int systemWidth { get { int w, h; GetSystemExtImpl(nativeDisplay, out w, out h); return w; } }
        public int systemHeight { get { int w, h; GetSystemExtImpl(nativeDisplay, out w, out h); return h; } }

        public RenderBuffer colorBuffer
        {
            get { RenderBuffer color, depth; GetRenderingBuffersImpl(nativeDisplay, out color, out depth); return color; }
        }

        public RenderBuffer depthBuffer
        {
            get { RenderBuffer color, depth; GetRenderingBuffersImpl(nativeDisplay, out color, out depth); return depth; }
        }

        public void Activate() { ActivateDisplayImpl(nativeDisplay); }
        public void SetRenderingResolution(int w, int h) { SetRenderingResolutionImpl(nativeDisplay, w, h); }

        // The engine always sends at least the main screen; a list without one would leave no main
        // display, so it is refused and the current list kept.
        static void RecreateDisplayList(IntPtr[] nativeDisplay)
        {
            if (nativeDisplay == null || nativeDisplay.Length == 0)
            {
                Debug.LogError("Display.RecreateDisplayList: the engine sent " +
                               (nativeDisplay == null ? "no display list" : "an empty display list") +
                               "; the current list of " + displays.Length + " is kept.");
                return;
            }
            Display[] list = new Display[nativeDisplay.Length];
            for (int i = 0; i < nativeDisplay.Length; ++i)
                list[i] = new Display(nativeDisplay[i]);
            displays = list;
            s_MainDisplay = list[0];
        }

        static void FireDisplaysUpdated()
        {
            DisplaysUpdatedDelegate handlers = s_OnDisplaysUpdated;
            if (handlers != null)
                handlers();
        }

        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void GetSystemExtImpl(IntPtr nativeDisplay, out int w, out int h);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void GetRenderingExtImpl(IntPtr nativeDisplay, out int w, out int h);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void GetRenderingBuffersImpl(IntPtr nativeDisplay, out RenderBuffer color, out RenderBuffer depth);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void SetRenderingResolutionImpl(IntPtr nativeDisplay, int w, int h);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void ActivateDisplayImpl(IntPtr nativeDisplay);
    }
}
