// The managed Display's internal calls as the engine assembly declares them, in an assembly of the
// test's own (the calls are the shell's, registered by the application, not by the engine's
// bindings), with static entries a native test can invoke: sizes come back packed as
// width << 32 | height, buffers as the addresses the engine answered.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public static class Display
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetSystemExtImpl(IntPtr nativeDisplay, out int w, out int h);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetRenderingExtImpl(IntPtr nativeDisplay, out int w, out int h);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetRenderingBuffersImpl(IntPtr nativeDisplay, out IntPtr color, out IntPtr depth);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetRenderingResolutionImpl(IntPtr nativeDisplay, int w, int h);

        static long Pack(int w, int h) { return ((long)w << 32) | (uint)h; }

        static long SystemExtents(long screen)
        {
            int w, h;
            GetSystemExtImpl(new IntPtr(screen), out w, out h);
            return Pack(w, h);
        }

        static long RenderingExtents(long screen)
        {
            int w, h;
            GetRenderingExtImpl(new IntPtr(screen), out w, out h);
            return Pack(w, h);
        }

        static long ColorBuffer(long screen)
        {
            IntPtr color, depth;
            GetRenderingBuffersImpl(new IntPtr(screen), out color, out depth);
            return color.ToInt64();
        }

        static long DepthBuffer(long screen)
        {
            IntPtr color, depth;
            GetRenderingBuffersImpl(new IntPtr(screen), out color, out depth);
            return depth.ToInt64();
        }

        static void RequestResolution(long screen, int w, int h)
        {
            SetRenderingResolutionImpl(new IntPtr(screen), w, h);
        }
    }
}
