// The last display list the shell sent and how many it has sent, and Display's calls on one screen
// with static entries a native test can invoke: sizes come back packed as width << 32 | height,
// buffers as the addresses the engine answered.
using System;

namespace CorvaEngine
{
    public static class DisplayProbe
    {
        static int TakeRecreateCalls()
        {
            int calls = Display.recreateCalls;
            Display.recreateCalls = 0;
            return calls;
        }

        static int ListLength() { return Display.lastList.Length; }

        static long ListEntry(int index) { return Display.lastList[index].ToInt64(); }

        static long Pack(int w, int h) { return ((long)w << 32) | (uint)h; }

        static long SystemExtents(long screen)
        {
            int w, h;
            Display.GetSystemExtImpl(new IntPtr(screen), out w, out h);
            return Pack(w, h);
        }

        static long RenderingExtents(long screen)
        {
            int w, h;
            Display.GetRenderingExtImpl(new IntPtr(screen), out w, out h);
            return Pack(w, h);
        }

        static long ColorBuffer(long screen)
        {
            IntPtr color, depth;
            Display.GetRenderingBuffersImpl(new IntPtr(screen), out color, out depth);
            return color.ToInt64();
        }

        static long DepthBuffer(long screen)
        {
            IntPtr color, depth;
            Display.GetRenderingBuffersImpl(new IntPtr(screen), out color, out depth);
            return depth.ToInt64();
        }

        static void RequestResolution(long screen, int w, int h)
        {
            Display.SetRenderingResolutionImpl(new IntPtr(screen), w, h);
        }
    }
}
