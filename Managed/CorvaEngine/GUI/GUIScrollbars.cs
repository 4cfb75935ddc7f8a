// Boxes, repeat buttons and scrollbars: a scrollbar is a slider between two arrow buttons that
// step the value when pressed and repeat while held, on the GUI's step clock (the first repeat
// 250 milliseconds after the first step, then every 30).
namespace CorvaEngine
{
    public partial class GUI
    {
        public static void Box(Rect position, string text) { Box(position, GUIContent.Temp(text), s_Skin.box); }
        public static void Box(Rect position, Texture image) { Box(position, GUIContent.Temp(image), s_Skin.box); }
        public static void Box(Rect position, GUIContent content) { Box(position, content, s_Skin.box); }
        public static void Box(Rect position, string text, GUIStyle style) { Box(position, GUIContent.Temp(text), style); }
        public static void Box(Rect position, Texture image, GUIStyle style) { Box(position, GUIContent.Temp(image), style); }

        public static void Box(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(boxHint, FocusType.Passive);
            if (Event.current.type == EventType.Repaint)
                style.Draw(position, content, id);
        }

        public static bool RepeatButton(Rect position, string text) { return DoRepeatButton(position, GUIContent.Temp(text), s_Skin.button, FocusType.NameOnly); }
        public static bool RepeatButton(Rect position, Texture image) { return DoRepeatButton(position, GUIContent.Temp(image), s_Skin.button, FocusType.NameOnly); }
        public static bool RepeatButton(Rect position, GUIContent content) { return DoRepeatButton(position, content, s_Skin.button, FocusType.NameOnly); }
        public static bool RepeatButton(Rect position, string text, GUIStyle style) { return DoRepeatButton(position, GUIContent.Temp(text), style, FocusType.NameOnly); }
        public static bool RepeatButton(Rect position, Texture image, GUIStyle style) { return DoRepeatButton(position, GUIContent.Temp(image), style, FocusType.NameOnly); }
        public static bool RepeatButton(Rect position, GUIContent content, GUIStyle style) { return DoRepeatButton(position, content, style, FocusType.NameOnly); }

        // True on every repaint while held with the pointer inside, and on a release inside.
        static bool DoRepeatButton(Rect position, GUIContent content, GUIStyle style, FocusType focus)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(repeatButtonHint, focus, position);
            Event e = Event.current;
            switch (e.GetTypeForControl(id))
            {
                case EventType.MouseDown:
                    if (position.Contains(e.mousePosition))
                    {
                        GUIUtility.hotControl = id;
                        e.Use();
                    }
                    return false;
                case EventType.MouseUp:
                    if (GUIUtility.hotControl != id)
                        return false;
                    GUIUtility.hotControl = 0;
                    e.Use();
                    return position.Contains(e.mousePosition);
                case EventType.Repaint:
                    style.Draw(position, content, id);
                    return id == GUIUtility.hotControl && position.Contains(e.mousePosition);
                default:
                    return false;
            }
        }

        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue)
        {
            GUISkin s = skin;
            return Scroller(position, value, size, leftValue, rightValue, s.horizontalScrollbar, s.horizontalScrollbarThumb,
                            s.horizontalScrollbarLeftButton, s.horizontalScrollbarRightButton, true);
        }

        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue, GUIStyle style)
        {
            GUISkin s = skin;
            return Scroller(position, value, size, leftValue, rightValue, style, s.GetStyle(style.name + GUISkin.ThumbSuffix),
                            s.GetStyle(style.name + GUISkin.LeftButtonSuffix), s.GetStyle(style.name + GUISkin.RightButtonSuffix), true);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue)
        {
            GUISkin s = skin;
            return Scroller(position, value, size, topValue, bottomValue, s.verticalScrollbar, s.verticalScrollbarThumb,
                            s.verticalScrollbarUpButton, s.verticalScrollbarDownButton, false);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue, GUIStyle style)
        {
            GUISkin s = skin;
            return Scroller(position, value, size, topValue, bottomValue, style, s.GetStyle(style.name + GUISkin.ThumbSuffix),
                            s.GetStyle(style.name + GUISkin.UpButtonSuffix), s.GetStyle(style.name + GUISkin.DownButtonSuffix), false);
        }

        internal static float Scroller(Rect position, float value, float size, float leftValue, float rightValue, GUIStyle slider,
                                       GUIStyle thumb, GUIStyle leftButton, GUIStyle rightButton, bool horizontal)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(sliderHint, FocusType.Passive, position);
            Rect lower, upper, track;
            if (horizontal)
            {
                lower = new Rect(position.x, position.y, leftButton.fixedWidth, position.height);
                upper = new Rect(position.xMax - rightButton.fixedWidth, position.y, rightButton.fixedWidth, position.height);
                track = new Rect(position.x + leftButton.fixedWidth, position.y, position.width - leftButton.fixedWidth - rightButton.fixedWidth,
                                 position.height);
            }
            else
            {
                lower = new Rect(position.x, position.y, position.width, leftButton.fixedHeight);
                upper = new Rect(position.x, position.yMax - rightButton.fixedHeight, position.width, rightButton.fixedHeight);
                track = new Rect(position.x, position.y + leftButton.fixedHeight, position.width,
                                 position.height - leftButton.fixedHeight - rightButton.fixedHeight);
            }
            value = Slider(track, value, size, leftValue, rightValue, slider, thumb, horizontal, id);
            bool wasMouseUp = Event.current.type == EventType.MouseUp;
            float dir = leftValue < rightValue ? 1f : -1f;
            if (ScrollerRepeatButton(id, lower, leftButton))
                value -= scrollStepSize * dir;
            if (ScrollerRepeatButton(id, upper, rightButton))
                value += scrollStepSize * dir;
            if (wasMouseUp && Event.current.type == EventType.Used)
                scrollControlId = 0;
            return leftValue < rightValue ? ClampWithin(value, leftValue, rightValue - size) : ClampWithin(value, rightValue, leftValue - size);
        }

        // A thumb larger than its range puts the upper bound under the lower: the value stays at the
        // lower (the range's start) rather than below it.
        static float ClampWithin(float value, float lower, float upper)
        {
            if (upper < lower)
                upper = lower;
            return Mathf.Clamp(value, lower, upper);
        }

        internal static bool ScrollerRepeatButton(int scrollerID, Rect rect, GUIStyle style)
        {
            if (!DoRepeatButton(rect, GUIContent.none, style, FocusType.Passive))
                return false;
            bool first = scrollControlId != scrollerID;
            scrollControlId = scrollerID;
            bool result = false;
            long now = GUIRepeatClock.now;
            if (first)
            {
                result = true;
                nextScrollStepTime = now + 250;
            }
            else if (now > nextScrollStepTime)
            {
                result = true;
                nextScrollStepTime = now + 30;
            }
            if (Event.current.type == EventType.Repaint)
                InternalRepaintEditorWindow();
            return result;
        }
    }
}
