// The GUI's sliders: each takes a control ID and hands the slider logic its nine values.
namespace CorvaEngine
{
    public partial class GUI
    {
        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue)
        {
            GUISkin s = skin;
            return HorizontalSlider(position, value, leftValue, rightValue, s.horizontalSlider, s.horizontalSliderThumb);
        }

        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue, GUIStyle slider, GUIStyle thumb)
        {
            int id = GUIUtility.GetControlID(sliderHint, FocusType.NameOnly, position);
            return Slider(position, value, 0f, leftValue, rightValue, slider, thumb, true, id);
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue)
        {
            GUISkin s = skin;
            return VerticalSlider(position, value, topValue, bottomValue, s.verticalSlider, s.verticalSliderThumb);
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue, GUIStyle slider, GUIStyle thumb)
        {
            int id = GUIUtility.GetControlID(sliderHint, FocusType.NameOnly, position);
            return Slider(position, value, 0f, topValue, bottomValue, slider, thumb, false, id);
        }

        public static float Slider(Rect position, float value, float size, float start, float end, GUIStyle slider, GUIStyle thumb, bool horizontal, int id)
        {
            GUIUtility.CheckOnGUI();
            return new GUISlider(position, value, size, start, end, slider, thumb, horizontal, id).ProcessEvent();
        }
    }
}
