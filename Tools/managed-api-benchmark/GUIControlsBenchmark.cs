// The GUI controls inside a real GUI pass against the engine's internal calls they end in, called
// bare under second names, in one run:
// - 100 GUI.Button calls on a mouse-move event against 100 bare GUIUtility.GetControlID calls (the
//   button's own work is one internal call that takes an ID and looks at the event); goal: within 2x.
// - GUI.Slider (the slider logic of GUISlider.ProcessEvent behind the GUI pass check) on the
//   repaint and on a drag of its thumb, against the same internal calls made bare in the same
//   order; goal: within 1.2x.
// Nothing may be allocated on the managed heap.
using System;
using System.Collections;
using System.Runtime.CompilerServices;
using CorvaEngine;

namespace CorvaTests.Benchmarks
{
    static class GUIControlBareCalls
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int ControlID(int hint, FocusType focus);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int Depth();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern EventType TypeForControl(Event self, int controlID);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetType(Event self, EventType value);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Draw(IntPtr style, ref Rect position, GUIContent content, int controlID, bool on);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int Horizontal(RectOffset self);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int Vertical(RectOffset self);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int Left(RectOffset self);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int Top(RectOffset self);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern float FixedWidth(GUIStyle self);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int HotControl();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetChanged(bool value);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Use(Event self);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void MousePosition(Event self, out Vector2 value);

        static void Alias(string engineCall, string alias)
        {
            Assert.True(Native.AliasInternalCall(engineCall, "CorvaTests.Benchmarks.GUIControlBareCalls::" + alias), engineCall);
        }

        public static void Bind()
        {
            Alias("CorvaEngine.GUIUtility::GetControlID", "ControlID");
            Alias("CorvaEngine.GUIUtility::Internal_GetGUIDepth", "Depth");
            Alias("CorvaEngine.Event::GetTypeForControl", "TypeForControl");
            Alias("CorvaEngine.Event::set_type", "SetType");
            Alias("CorvaEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2", "Draw");
            Alias("CorvaEngine.RectOffset::get_horizontal", "Horizontal");
            Alias("CorvaEngine.RectOffset::get_vertical", "Vertical");
            Alias("CorvaEngine.RectOffset::get_left", "Left");
            Alias("CorvaEngine.RectOffset::get_top", "Top");
            Alias("CorvaEngine.GUIStyle::get_fixedWidth", "FixedWidth");
            Alias("CorvaEngine.GUIUtility::Internal_GetHotControl", "HotControl");
            Alias("CorvaEngine.GUI::set_changed", "SetChanged");
            Alias("CorvaEngine.Event::Use", "Use");
            Alias("CorvaEngine.Event::Internal_GetMousePosition", "MousePosition");
        }
    }

    public static class GUIControlsBenchmark
    {
        const int kButtonRounds = 10000;
        const int kButtons = 100;
        const int kSliderCalls = 200000;
        const int kSliderId = 424242;

        static void Measure()
        {
            Event repaint = Event.current;
            Rect area = new Rect(10, 10, 80, 20);
            Figures.Report("GUI controls in a pass, ns per call, best of " + Figures.kRounds + " rounds:");

            Event move = new Event();
            move.type = EventType.MouseMove;
            move.mousePosition = new Vector2(300, 300);
            Event.current = move;
            int clicks = 0;
            GUIBenchmark.Pair("100 GUI.Button on a mouse move", "100 bare GetControlID", 2.0, kButtonRounds, () =>
            {
                for (int r = 0; r < kButtonRounds; ++r)
                    for (int i = 0; i < kButtons; ++i)
                        clicks += GUI.Button(area, "ok") ? 1 : 0;
            }, () =>
            {
                int sum = 0;
                for (int r = 0; r < kButtonRounds; ++r)
                    for (int i = 0; i < kButtons; ++i)
                        sum += GUIControlBareCalls.ControlID(0, FocusType.Passive);
                GUIBenchmark.s_Sink = sum;
            });
            Event.current = repaint;

            // A slider (10, 40, 100, 20), 0 to 10, its thumb 10 long: the track and the thumb drawn
            // with styles that have nothing to draw.
            GUIStyle track = new GUIStyle(), thumb = new GUIStyle();
            thumb.padding.left = thumb.padding.right = 5;
            Rect slider = new Rect(10, 40, 100, 20);
            RectOffset trackPadding = track.padding, thumbPadding = thumb.padding;
            // The styles' native records, as the engine's own Draw passes them.
            var pointer = typeof(GUIStyle).GetField("m_Ptr", System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.NonPublic);
            IntPtr trackPtr = (IntPtr)pointer.GetValue(track), thumbPtr = (IntPtr)pointer.GetValue(thumb);
            float value = 5;
            GUIContent none = GUIContent.none;
            GUIBenchmark.Pair("GUI.Slider on the repaint", "its 12 internal calls", 1.2, kSliderCalls, () =>
            {
                float sum = 0;
                for (int i = 0; i < kSliderCalls; ++i)
                    sum += GUI.Slider(slider, value, 0, 0, 10, track, thumb, true, kSliderId);
                GUIBenchmark.s_Sink = (int)sum;
            }, () =>
            {
                float sum = 0;
                for (int i = 0; i < kSliderCalls; ++i)
                {
                    // The pass check, the event's type, the track, the thumb's area (pixels per
                    // value, its left and length, its top and height), the thumb, the hot control.
                    sum += GUIControlBareCalls.Depth();
                    sum += (int)GUIControlBareCalls.TypeForControl(repaint, kSliderId);
                    Rect r = slider;
                    GUIControlBareCalls.Draw(trackPtr, ref r, none, kSliderId, false);
                    sum += GUIControlBareCalls.Horizontal(trackPadding) + GUIControlBareCalls.FixedWidth(thumb) + GUIControlBareCalls.Horizontal(thumbPadding);
                    sum += GUIControlBareCalls.Left(trackPadding) + GUIControlBareCalls.FixedWidth(thumb) + GUIControlBareCalls.Horizontal(thumbPadding);
                    sum += GUIControlBareCalls.Top(trackPadding) + GUIControlBareCalls.Vertical(trackPadding);
                    Rect t = new Rect(55, 40, 10, 20);
                    GUIControlBareCalls.Draw(thumbPtr, ref t, none, kSliderId, false);
                    sum += GUIControlBareCalls.HotControl();
                }
                GUIBenchmark.s_Sink = (int)sum;
            });

            // A drag of the thumb: pressed on it first (which starts the drag), then the drag event
            // made again before each call, as the call uses it.
            Event drag = new Event();
            drag.type = EventType.MouseDown;
            drag.mousePosition = new Vector2(60, 50);
            Event.current = drag;
            GUI.Slider(slider, value, 0, 0, 10, track, thumb, true, kSliderId);
            drag.mousePosition = new Vector2(70, 50);
            GUIBenchmark.Pair("GUI.Slider on a drag", "its 10 internal calls", 1.2, kSliderCalls, () =>
            {
                float sum = 0;
                for (int i = 0; i < kSliderCalls; ++i)
                {
                    drag.type = EventType.MouseDrag;
                    sum += GUI.Slider(slider, value, 0, 0, 10, track, thumb, true, kSliderId);
                }
                GUIBenchmark.s_Sink = (int)sum;
            }, () =>
            {
                float sum = 0;
                for (int i = 0; i < kSliderCalls; ++i)
                {
                    GUIControlBareCalls.SetType(drag, EventType.MouseDrag);
                    // The pass check, the event's type, the hot control, the changed flag, the
                    // event used, the pointer, pixels per value.
                    sum += GUIControlBareCalls.Depth();
                    sum += (int)GUIControlBareCalls.TypeForControl(drag, kSliderId);
                    sum += GUIControlBareCalls.HotControl();
                    GUIControlBareCalls.SetChanged(true);
                    GUIControlBareCalls.Use(drag);
                    Vector2 p;
                    GUIControlBareCalls.MousePosition(drag, out p);
                    sum += p.x;
                    sum += GUIControlBareCalls.Horizontal(trackPadding) + GUIControlBareCalls.FixedWidth(thumb) + GUIControlBareCalls.Horizontal(thumbPadding);
                }
                GUIBenchmark.s_Sink = (int)sum;
            });
            GUIUtility.hotControl = 0;
            Event.current = repaint;
        }

        [CorvaTest]
        public static IEnumerator GUIControlsAgainstTheirBareInternalCalls()
        {
            GUIControlBareCalls.Bind();
            return GUIBenchmark.MeasureInARepaint("GUIControlsBenchmark", Measure);
        }
    }
}
