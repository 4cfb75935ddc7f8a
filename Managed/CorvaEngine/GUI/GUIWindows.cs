// Windows: a script declares each one in every GUI pass with an ID, a rectangle and a function; the
// native window list keeps them between frames, routes input to them, drags them and calls the
// function back through CallWindowDelegate, under the window's skin and with the window's own
// layout cache. The caller's skin, layout cache fields and matrix come back whatever the function
// does.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public partial class GUI
    {
        public delegate void WindowFunction(int id);

        public static Rect Window(int id, Rect clientRect, WindowFunction func, string text) { return DoWindow(id, clientRect, func, GUIContent.Temp(text), skin.window, skin, true); }
        public static Rect Window(int id, Rect clientRect, WindowFunction func, Texture image) { return DoWindow(id, clientRect, func, GUIContent.Temp(image), skin.window, skin, true); }
        public static Rect Window(int id, Rect clientRect, WindowFunction func, GUIContent content) { return DoWindow(id, clientRect, func, content, skin.window, skin, true); }
        public static Rect Window(int id, Rect clientRect, WindowFunction func, string text, GUIStyle style) { return DoWindow(id, clientRect, func, GUIContent.Temp(text), style, skin, true); }
        public static Rect Window(int id, Rect clientRect, WindowFunction func, Texture image, GUIStyle style) { return DoWindow(id, clientRect, func, GUIContent.Temp(image), style, skin, true); }
        public static Rect Window(int id, Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style) { return DoWindow(id, clientRect, func, title, style, skin, true); }

        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, string text) { return DoModalWindow(id, clientRect, func, GUIContent.Temp(text), skin.window, skin); }
        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, Texture image) { return DoModalWindow(id, clientRect, func, GUIContent.Temp(image), skin.window, skin); }
        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content) { return DoModalWindow(id, clientRect, func, content, skin.window, skin); }
        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, string text, GUIStyle style) { return DoModalWindow(id, clientRect, func, GUIContent.Temp(text), style, skin); }
        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, Texture image, GUIStyle style) { return DoModalWindow(id, clientRect, func, GUIContent.Temp(image), style, skin); }
        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content, GUIStyle style) { return DoModalWindow(id, clientRect, func, content, style, skin); }

        // A rectangle that is not finite reaches the window list as 0.
        static Rect DoWindow(int id, Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style, GUISkin skin, bool forceRectOnLayout)
        {
            clientRect = Finite(clientRect);
            Rect value;
            INTERNAL_CALL_DoWindow(id, ref clientRect, func, title, style, skin, forceRectOnLayout, out value);
            return value;
        }

        static Rect DoModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content, GUIStyle style, GUISkin skin)
        {
            clientRect = Finite(clientRect);
            Rect value;
            INTERNAL_CALL_DoModalWindow(id, ref clientRect, func, content, style, skin, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_DoWindow(int id, ref Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style, GUISkin skin, bool forceRectOnLayout, out Rect value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_DoModalWindow(int id, ref Rect clientRect, WindowFunction func, GUIContent content, GUIStyle style, GUISkin skin, out Rect value);

        public static void DragWindow(Rect position) { INTERNAL_CALL_DragWindow(ref position); }
        // The whole window is the handle.
        public static void DragWindow() { DragWindow(new Rect(0f, 0f, 10000f, 10000f)); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_DragWindow(ref Rect position);

        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void BringWindowToFront(int windowID);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void BringWindowToBack(int windowID);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void FocusWindow(int windowID);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void UnfocusWindow();

        // Around a script's own window passes, which select the windows' layout caches.
        internal static void BeginWindows(int skinMode, int editorWindowInstanceID)
        {
            GUILayoutUtility.LayoutCache current = GUILayoutUtility.current;
            GUILayoutCellGroup activeGroup = current.activeGroup;
            ObjectStack groupStack = current.groupStack;
            GUILayoutCellGroup windowGroups = current.windowGroups;
            Matrix4x4 saved = matrix;
            try
            {
                Internal_BeginWindows();
            }
            finally
            {
                matrix = saved;
                current.activeGroup = activeGroup;
                current.groupStack = groupStack;
                current.windowGroups = windowGroups;
            }
        }

        internal static void EndWindows()
        {
            GUILayoutUtility.LayoutCache current = GUILayoutUtility.current;
            GUILayoutCellGroup activeGroup = current.activeGroup;
            ObjectStack groupStack = current.groupStack;
            GUILayoutCellGroup windowGroups = current.windowGroups;
            try
            {
                Internal_EndWindows();
            }
            finally
            {
                current.activeGroup = activeGroup;
                current.groupStack = groupStack;
                current.windowGroups = windowGroups;
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_BeginWindows();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_EndWindows();

        // Invoked by the engine by name for every window it lays out, draws or gives an event: the
        // window's function under the window's skin with the window's layout cache (on the layout
        // event sized to the window unless forceRect is 0); what the function raises goes on to the
        // engine after the caller's skin is back.
        static void CallWindowDelegate(WindowFunction func, int id, GUISkin _skin, int forceRect, float width, float height, GUIStyle style)
        {
            GUILayoutUtility.LayoutCache cache = GUILayoutUtility.SelectCache(id, true);
            GUISkin previous = skin;
            bool layout = Event.current.type == EventType.Layout;
            if (layout)
                GUILayoutUtility.BeginWindowLayout(id, style, forceRect != 0 ? new[] { GUILayout.Width(width), GUILayout.Height(height) } : null);
            else
                GUILayoutUtility.Rewind(cache);
            try
            {
                skin = _skin;
                if (func != null)
                    func(id);
                if (layout)
                    GUILayoutUtility.RunLayoutPass();
            }
            finally
            {
                skin = previous;
            }
        }
    }
}
