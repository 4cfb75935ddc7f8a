// The benchmarks' internal calls that only the managed test host registers, beside the math and
// transform ones in Native.cs.
using System.Runtime.CompilerServices;

namespace CorvaTests
{
    public static partial class Native
    {
        // Registers the function behind the engine's registered call (full name, as in the engine's
        // tables) under the alias as well; false when the engine has no such call. Call it before
        // the first call of the aliased method.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool AliasInternalCall(string engineCall, string alias);
        // The shape of Input.GetTouch (an index in, a touch record out), doing nothing.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern CorvaEngine.Touch EmptyTouchCall(int index);

        // The GUI repaint benchmark: the fastest of the rounds of one GUI repaint as the frame loop
        // sends it, and of the style's background quads and label meshes for the rectangles (x, y,
        // width, height in a row) drawn by a C++ loop, each up to glFinish, in seconds; -1 when
        // there is nothing to draw with.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern double TimeGUIRepaints(int rounds);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern double TimeGUIQuads(CorvaEngine.GUIStyle style, float[] rects, string[] labels, int rounds);
        // The layout benchmark: the fastest of the rounds of the scripts' layout events with their
        // layout passes and nothing after them, in seconds (-1 without a GUI manager); and whether a
        // behaviour (by instance ID) gets layout events at all.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern double TimeGUILayoutEvents(int rounds);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetUsesGUILayout(int instanceID, bool uses);

        // The message-delivery benchmark: the messages (method names and texts, in pairs) queued
        // through the shell's CorvaSendMessage to the named object and delivered at once; and the
        // same batch timed by Google Benchmark for the measured object and then the baseline's,
        // each figure in nanoseconds per message (false when a run did not report).
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool DeliverMessagesOnce(string objectName, string[] methods, string[] texts);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool RunMessageDeliveryBenchmark(string measuredObject, string baselineObject, string[] methods, string[] texts, out double measuredNs, out double baselineNs);
    }
}
