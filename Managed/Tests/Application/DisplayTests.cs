// Displays over the headless GL device's main screen: the list as the engine hands it over by name,
// the update delegate a frame later, the refused empty lists, and the size and buffer getters
// against what the shell's display layer holds.
using System;
using System.Collections;
using System.Reflection;
using CorvaEngine;
using CorvaTests.ApplicationTests;

namespace CorvaTests.DisplayTests
{
    public static class DisplayTests
    {
        static IntPtr Handle(Display display)
        {
            return (IntPtr)typeof(Display).GetField("nativeDisplay", BindingFlags.Instance | BindingFlags.NonPublic).GetValue(display);
        }

        static IntPtr Buffer(RenderBuffer buffer)
        {
            return (IntPtr)typeof(RenderBuffer).GetField("m_BufferPtr", BindingFlags.Instance | BindingFlags.NonPublic).GetValue(buffer);
        }

        static int Instance(RenderBuffer buffer)
        {
            return (int)typeof(RenderBuffer).GetField("m_RenderTextureInstanceID", BindingFlags.Instance | BindingFlags.NonPublic).GetValue(buffer);
        }

        static string Handles()
        {
            string[] handles = new string[Display.displays.Length];
            for (int i = 0; i < handles.Length; ++i)
                handles[i] = Handle(Display.displays[i]).ToInt64().ToString("x");
            return string.Join(",", handles);
        }

        [CorvaTest]
        public static void TheMainDisplayIsTheShellsMainScreen()
        {
            IntPtr screen, color, depth;
            int width, height;
            Assert.True(Native.MainDisplayLayer(out screen, out width, out height, out color, out depth), "a main display");
            Assert.True(screen != IntPtr.Zero && width > 0 && height > 0, "the layer has a screen and a size");
            Assert.Equal(screen.ToInt64().ToString("x"), Handles(), "the list the shell sent at start-up");
            Display main = Display.main;
            Assert.True(ReferenceEquals(main, Display.displays[0]), "main is element 0");
            string sizes = main.systemWidth + "x" + main.systemHeight + " " + main.renderingWidth + "x" + main.renderingHeight;
            Assert.Equal(width + "x" + height + " " + width + "x" + height, sizes, "system and rendering extents");
            Assert.True(color != IntPtr.Zero && depth != IntPtr.Zero, "the layer's surface has buffers");
            Assert.Equal(color, Buffer(main.colorBuffer), "colour buffer");
            Assert.Equal(depth, Buffer(main.depthBuffer), "depth buffer");
            Assert.Equal(0, Instance(main.colorBuffer) + Instance(main.depthBuffer), "a display's buffers name no render texture");

            CapturedLog.Clear();
            Display[] before = Display.displays;
            main.Activate();
            Assert.True(ReferenceEquals(before, Display.displays), "Activate keeps the list");
            Assert.Equal(sizes, main.systemWidth + "x" + main.systemHeight + " " + main.renderingWidth + "x" + main.renderingHeight, "Activate keeps the sizes");
            Assert.Equal(color, Buffer(main.colorBuffer), "Activate keeps the buffers");
            Assert.Equal(0, Native.CapturedLogCount(), "Activate logs nothing");
        }

        [CorvaTest]
        public static IEnumerator ANewListReplacesTheDisplaysAndTheDelegateRunsOnceAFrameLater()
        {
            IntPtr screen, color, depth;
            int width, height;
            Native.MainDisplayLayer(out screen, out width, out height, out color, out depth);
            yield return null;
            int updates = 0;
            Display.DisplaysUpdatedDelegate counter = () => ++updates;
            Display.onDisplaysUpdated += counter;
            try
            {
                Native.UpdateDisplayList(new IntPtr[] { new IntPtr(0x5000), screen, new IntPtr(0x7000) });
                Assert.Equal("5000," + screen.ToInt64().ToString("x") + ",7000", Handles(), "displays follow the handles");
                Assert.True(ReferenceEquals(Display.main, Display.displays[0]), "main is element 0");
                Assert.Equal(0, updates, "the delegate waits for the next frame");
                yield return null;
                Assert.Equal(1, updates, "the delegate ran once");
                yield return null;
                Assert.Equal(1, updates, "and only once");
            }
            finally
            {
                Display.onDisplaysUpdated -= counter;
                Native.SendDisplayListAgain();
            }
            yield return null;
            Assert.Equal(screen.ToInt64().ToString("x"), Handles(), "the shell's own list again");
        }

        // The engine always sends the main screen; a list without any keeps the current one.
        [CorvaTest]
        public static void AnEmptyOrMissingListKeepsTheCurrentOneAndLogsAnError()
        {
            foreach (IntPtr[] list in new IntPtr[][] { null, new IntPtr[0] })
            {
                Display[] before = Display.displays;
                Display main = Display.main;
                CapturedLog.Clear();
                Native.CallRecreateDisplayList(list);
                string what = list == null ? "null" : "empty";
                Assert.True(ReferenceEquals(before, Display.displays) && ReferenceEquals(main, Display.main), what + ": list kept");
                Assert.Equal(1, CapturedLog.EntriesWithMode(0x100).Count, what + ": errors");
                Assert.Equal(1, CapturedLog.CountContaining("Display.RecreateDisplayList"), what + ": the error names the call");
            }
        }
    }
}
