// Interim: the automatically laid-out controls the sprite kit's editing panel calls, which draw
// nothing until automatic layout lands. They answer as if nothing were pressed or moved; what they
// were asked is recorded for the tests of the panel's order, and a test may name a button to be
// taken as pressed.
using System.Globalization;

namespace CorvaEngine
{
    public class GUILayout
    {
        internal static string calls = "";
        internal static string pressedButton = null;
        // The record keeps its last characters only, as the layout utility's does.
        const int kRecordLimit = 8192;

        static void Record(string call)
        {
            calls += call;
            if (calls.Length > kRecordLimit)
                calls = calls.Substring(calls.Length - kRecordLimit);
        }

        static string Text(GUIContent content) { return content == null ? "" : content.text; }

        public static void BeginHorizontal(params GUILayoutOption[] options) { Record("BeginHorizontal;"); }
        public static void EndHorizontal() { Record("EndHorizontal;"); }

        public static void Space(float pixels)
        {
            Record(string.Format(CultureInfo.InvariantCulture, "Space({0});", pixels));
        }

        public static bool Button(string text, params GUILayoutOption[] options) { return Button(new GUIContent(text), options); }

        public static bool Button(GUIContent content, params GUILayoutOption[] options)
        {
            Record("Button(" + Text(content) + ");");
            return pressedButton != null && pressedButton == Text(content);
        }

        public static bool Toggle(bool value, string text, params GUILayoutOption[] options) { return Toggle(value, new GUIContent(text), options); }

        public static bool Toggle(bool value, GUIContent content, params GUILayoutOption[] options)
        {
            Record("Toggle(" + Text(content) + ");");
            return value;
        }

        public static float HorizontalSlider(float value, float leftValue, float rightValue, params GUILayoutOption[] options)
        {
            float width = -1f;
            if (options != null)
                foreach (GUILayoutOption option in options)
                    if (option != null && option.type == GUILayoutOption.Type.fixedWidth)
                        width = (float)option.value;
            Record(string.Format(CultureInfo.InvariantCulture, "HorizontalSlider({0},{1},width {2});", leftValue, rightValue, width));
            return value;
        }

        public static GUILayoutOption Width(float width) { return new GUILayoutOption(GUILayoutOption.Type.fixedWidth, width); }
    }
}
