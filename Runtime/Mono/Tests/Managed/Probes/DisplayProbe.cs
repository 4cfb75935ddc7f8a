// Display's list as the shell last sent it (each list arrives as a new array, so a new array is a
// new list), and Display's calls on one screen with static entries a native test can invoke: sizes
// come back packed as width << 32 | height, buffers as the addresses the engine answered.
using System;

namespace CorvaEngine
{
    public static class DisplayProbe
    {
        static Display[] seen = Display.displays;

        // 1 when a list arrived since the last look, else 0.
        static int TakeNewList()
        {
            bool arrived = !ReferenceEquals(Display.displays, seen);
            seen = Display.displays;
            return arrived ? 1 : 0;
        }

        static int ListLength() { return Display.displays.Length; }

        static long ListEntry(int index) { return Display.displays[index].nativeDisplay.ToInt64(); }

        static bool MainIsFirst() { return ReferenceEquals(Display.main, Display.displays[0]); }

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

        // The buffers written into values whose instance IDs are 7 (colour) and 9 (depth), which the
        // call is to leave as they are.
        static RenderBuffer[] Buffers(long screen)
        {
            RenderBuffer color = new RenderBuffer(IntPtr.Zero), depth = new RenderBuffer(IntPtr.Zero);
            color.m_RenderTextureInstanceID = 7;
            depth.m_RenderTextureInstanceID = 9;
            Display.GetRenderingBuffersImpl(new IntPtr(screen), out color, out depth);
            return new RenderBuffer[] { color, depth };
        }

        static long ColorBuffer(long screen) { return Buffers(screen)[0].m_BufferPtr.ToInt64(); }

        static long DepthBuffer(long screen) { return Buffers(screen)[1].m_BufferPtr.ToInt64(); }

        static long BufferInstanceIDs(long screen)
        {
            RenderBuffer[] buffers = Buffers(screen);
            return Pack(buffers[0].m_RenderTextureInstanceID, buffers[1].m_RenderTextureInstanceID);
        }

        static void RequestResolution(long screen, int w, int h)
        {
            Display.SetRenderingResolutionImpl(new IntPtr(screen), w, h);
        }
    }
}
