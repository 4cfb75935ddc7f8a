// Interim: the four layout steps of a GUI pass, which do nothing until automatic layout lands. What
// they were asked is recorded for the tests of the pass's order, and a layout step can be made to
// fail, as a real one may.
using System;
using System.Globalization;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    internal static class GUILayoutUtility
    {
        internal static string calls = "";
        internal static Exception layoutFault = null;
        // The record keeps its last characters only: every GUI pass of a running application adds
        // to it, and nothing but a test reads it.
        const int kRecordLimit = 4096;

        static void Record(string call)
        {
            calls += call;
            if (calls.Length > kRecordLimit)
                calls = calls.Substring(calls.Length - kRecordLimit);
        }

        internal static void SelectCache(int id, bool forWindow)
        {
            Record(string.Format(CultureInfo.InvariantCulture, "SelectCache({0},{1});", id, forWindow));
        }

        internal static void BeginOwnerLayout(int ownerId)
        {
            Record(string.Format(CultureInfo.InvariantCulture, "BeginOwnerLayout({0});", ownerId));
        }

        internal static void RunLayoutPass() { LayoutStep("RunLayoutPass;"); }
        internal static void RunScreenLayoutPass() { LayoutStep("RunScreenLayoutPass;"); }

        // The native window list's rectangles, which the layout of a window reads and moves.
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_GetWindowRect(int windowID, out Rect value);
        internal static void Internal_MoveWindow(int windowID, Rect r) { INTERNAL_CALL_Internal_MoveWindow(windowID, ref r); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_MoveWindow(int windowID, ref Rect r);

        static void LayoutStep(string call)
        {
            Record(call);
            if (layoutFault != null)
                throw layoutFault;
        }
    }
}
