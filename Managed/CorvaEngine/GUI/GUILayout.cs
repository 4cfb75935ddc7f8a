// Controls placed by the automatic layout: each call reserves a cell sized by its style for its
// content and draws the immediate-mode control in the rectangle the last layout pass gave it;
// begin/end calls open and close groups; the factories make the options that constrain a cell.
namespace CorvaEngine
{
    public class GUILayout
    {
        // A flexible space takes this many shares of surplus room against one of a stretching control.
        const int kFlexibleWeight = 10000;
        // What a slider's cell is measured with.
        const string kSliderMeasure = "mmmm";

        public static GUILayoutOption Width(float width) { return new GUILayoutOption(GUILayoutOptionKind.FixedWidth, width); }
        public static GUILayoutOption MaxWidth(float maxWidth) { return new GUILayoutOption(GUILayoutOptionKind.MaxWidth, maxWidth); }
        public static GUILayoutOption Height(float height) { return new GUILayoutOption(GUILayoutOptionKind.FixedHeight, height); }
        public static GUILayoutOption ExpandWidth(bool expand) { return new GUILayoutOption(GUILayoutOptionKind.StretchWidth, expand ? 1 : 0); }
        public static GUILayoutOption ExpandHeight(bool expand) { return new GUILayoutOption(GUILayoutOptionKind.StretchHeight, expand ? 1 : 0); }

        public static void Label(string text, params GUILayoutOption[] options)
        {
            GUIStyle style = GUI.skin.label;
            GUIContent content = GUIContent.Temp(text);
            GUI.Label(GUILayoutUtility.ReserveRect(content, style, options), content, style);
        }

        public static bool Button(string text, params GUILayoutOption[] options) { return Button(GUIContent.Temp(text), GUI.skin.button, options); }
        public static bool Button(GUIContent content, params GUILayoutOption[] options) { return Button(content, GUI.skin.button, options); }
        public static bool Button(string text, GUIStyle style, params GUILayoutOption[] options) { return Button(GUIContent.Temp(text), style, options); }

        static bool Button(GUIContent content, GUIStyle style, GUILayoutOption[] options)
        {
            return GUI.Button(GUILayoutUtility.ReserveRect(content, style, options), content, style);
        }

        public static bool Toggle(bool value, string text, params GUILayoutOption[] options) { return Toggle(value, GUIContent.Temp(text), options); }

        public static bool Toggle(bool value, GUIContent content, params GUILayoutOption[] options)
        {
            GUIStyle style = GUI.skin.toggle;
            return GUI.Toggle(GUILayoutUtility.ReserveRect(content, style, options), value, content, style);
        }

        public static string TextField(string text, params GUILayoutOption[] options)
        {
            return DoTextField(text, -1, false, GUI.skin.textField, options);
        }

        // The focused field is measured with the input method's composition after its text, so the
        // cell grows while a character is being composed; it then edits the text alone.
        static string DoTextField(string text, int maxLength, bool multiline, GUIStyle style, GUILayoutOption[] options)
        {
            int id = GUIUtility.GetControlID(FocusType.Keyboard);
            bool focused = GUIUtility.keyboardControl == id;
            GUIContent content = GUIContent.Temp(focused ? text + Input.compositionString : text);
            Rect position = GUILayoutUtility.ReserveRect(content, style, options);
            if (focused)
                content = GUIContent.Temp(text);
            GUI.DoTextField(position, id, content, multiline, maxLength, style, null, '\0');
            return content.text;
        }

        public static float HorizontalSlider(float value, float leftValue, float rightValue, params GUILayoutOption[] options)
        {
            GUISkin skin = GUI.skin;
            GUIStyle slider = skin.horizontalSlider;
            Rect position = GUILayoutUtility.ReserveRect(GUIContent.Temp(kSliderMeasure), slider, options);
            return GUI.HorizontalSlider(position, value, leftValue, rightValue, slider, skin.horizontalSliderThumb);
        }

        public static void Space(float pixels)
        {
            GUIUtility.CheckOnGUI();
            if (GUILayoutUtility.current.activeGroup.isVertical)
                GUILayoutUtility.ReserveRect(0f, pixels, GUILayoutUtility.SpacerStyle(), new[] { Height(pixels) });
            else
                GUILayoutUtility.ReserveRect(pixels, 0f, GUILayoutUtility.SpacerStyle(), new[] { Width(pixels) });
        }

        public static void FlexibleSpace()
        {
            GUIUtility.CheckOnGUI();
            GUILayoutOption option = GUILayoutUtility.current.activeGroup.isVertical ? ExpandHeight(true) : ExpandWidth(true);
            option.value = kFlexibleWeight;
            GUILayoutUtility.ReserveRect(0f, 0f, GUILayoutUtility.SpacerStyle(), new[] { option });
        }

        public static void BeginHorizontal(params GUILayoutOption[] options) { BeginHorizontal(GUIContent.none, GUIStyle.none, options); }

        public static void BeginHorizontal(GUIContent content, GUIStyle style, params GUILayoutOption[] options)
        {
            GUILayoutCellGroup group = GUILayoutUtility.OpenGroup(style, options, typeof(GUILayoutCellGroup));
            group.isVertical = false;
            if (!ReferenceEquals(style, GUIStyle.none) || !ReferenceEquals(content, GUIContent.none))
                GUI.Box(group.rect, content, style);
        }

        public static void EndHorizontal() { GUILayoutUtility.CloseGroup(); }

        public static void BeginVertical(params GUILayoutOption[] options) { BeginVertical(GUIContent.none, GUIStyle.none, options); }

        // A content without a style draws nothing.
        public static void BeginVertical(GUIContent content, GUIStyle style, params GUILayoutOption[] options)
        {
            GUILayoutCellGroup group = GUILayoutUtility.OpenGroup(style, options, typeof(GUILayoutCellGroup));
            group.isVertical = true;
            if (!ReferenceEquals(style, GUIStyle.none))
                GUI.Box(group.rect, content, style);
        }

        public static void EndVertical() { GUILayoutUtility.CloseGroup(); }

        public static void BeginArea(Rect screenRect) { BeginArea(screenRect, GUIContent.none, GUIStyle.none); }

        // The area keeps the screen rectangle's position and size; what is inside is laid out in it
        // and clipped to it.
        public static void BeginArea(Rect screenRect, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            GUILayoutCellGroup group = GUILayoutUtility.OpenArea(style, typeof(GUILayoutCellGroup));
            if (Event.current.type == EventType.Layout)
            {
                screenRect = Finite(screenRect);
                group.placeAtOrigin = true;
                group.minWidth = group.maxWidth = screenRect.width;
                group.minHeight = group.maxHeight = screenRect.height;
                group.rect = Rect.MinMaxRect(screenRect.xMin, screenRect.yMin, group.rect.xMax, group.rect.yMax);
            }
            GUI.BeginGroup(group.rect, content, style);
        }

        public static void EndArea()
        {
            GUIUtility.CheckOnGUI();
            if (Event.current.type == EventType.Used)
                return;
            GUILayoutUtility.LayoutCache current = GUILayoutUtility.current;
            current.groupStack.Pop();
            current.activeGroup = (GUILayoutCellGroup)current.groupStack.Peek();
            GUI.EndGroup();
        }

        public static Vector2 BeginScrollView(Vector2 scrollPosition, params GUILayoutOption[] options)
        {
            GUISkin skin = GUI.skin;
            return BeginScrollView(scrollPosition, false, false, skin.horizontalScrollbar, skin.verticalScrollbar, skin.scrollView, options);
        }

        public static Vector2 BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical, GUIStyle horizontalScrollbar,
                                              GUIStyle verticalScrollbar, GUIStyle background, params GUILayoutOption[] options)
        {
            GUIUtility.CheckOnGUI();
            GUILayoutScrollCellGroup group = (GUILayoutScrollCellGroup)GUILayoutUtility.OpenGroup(background, null, typeof(GUILayoutScrollCellGroup));
            if (Event.current.type == EventType.Layout)
            {
                group.placeAtOrigin = true;
                group.isVertical = true;
                group.stretchWidth = 1;
                group.stretchHeight = 1;
                group.verticalBarStyle = verticalScrollbar;
                group.horizontalBarStyle = horizontalScrollbar;
                group.needsVerticalBar = alwaysShowVertical;
                group.needsHorizontalBar = alwaysShowHorizontal;
                group.ApplyOptions(options);
            }
            return GUI.BeginScrollView(group.rect, scrollPosition, new Rect(0f, 0f, group.clientWidth, group.clientHeight), alwaysShowHorizontal,
                                       alwaysShowVertical, horizontalScrollbar, verticalScrollbar, background);
        }

        public static void EndScrollView() { EndScrollView(true); }

        public static void EndScrollView(bool handleScrollWheel)
        {
            GUILayoutUtility.CloseGroup();
            GUI.EndScrollView(handleScrollWheel);
        }

        public static Rect Window(int id, Rect screenRect, GUI.WindowFunction func, string text, params GUILayoutOption[] options)
        {
            return Window(id, screenRect, func, GUIContent.Temp(text), GUI.skin.window, options);
        }

        // The window's root group takes the window's rectangle and these options on every layout
        // event; the layout grows or shrinks the window to its content within them.
        public static Rect Window(int id, Rect screenRect, GUI.WindowFunction func, GUIContent content, GUIStyle style, params GUILayoutOption[] options)
        {
            GUIUtility.CheckOnGUI();
            WindowLayoutAdapter adapter = new WindowLayoutAdapter(func, Finite(screenRect), content, options, style);
            return GUI.Window(id, screenRect, adapter.RunWindow, content, style);
        }

        static float Finite(float v) { return float.IsNaN(v) || float.IsInfinity(v) ? 0f : v; }

        static Rect Finite(Rect r) { return new Rect(Finite(r.x), Finite(r.y), Finite(r.width), Finite(r.height)); }

        internal sealed class WindowLayoutAdapter
        {
            readonly GUI.WindowFunction m_Func;
            readonly Rect m_ScreenRect;
            readonly GUILayoutOption[] m_Options;
            readonly GUIStyle m_Style;

            public WindowLayoutAdapter(GUI.WindowFunction f, Rect screenRect, GUIContent content, GUILayoutOption[] options, GUIStyle style)
            {
                m_Func = f;
                m_ScreenRect = screenRect;
                m_Options = options;
                m_Style = style;
            }

            public void RunWindow(int windowId)
            {
                GUILayoutCellGroup g = GUILayoutUtility.current.activeGroup;
                if (Event.current.type == EventType.Layout)
                {
                    g.placeAtOrigin = true;
                    g.rect = m_ScreenRect;
                    if (m_Options != null)
                        g.ApplyOptions(m_Options);
                    g.isWindow = true;
                    g.windowId = windowId;
                    g.style = m_Style;
                }
                else
                {
                    g.RewindCursor();
                }
                m_Func(windowId);
            }
        }
    }
}
