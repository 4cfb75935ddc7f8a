// The immediate-mode GUI's state as scripts and the managed controls see it during a GUI pass: the
// current skin, tints, flags, depth, tooltips and matrix (most of it in the native GUI state), the
// controls' ID hints and the state the scroll controls keep between calls.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public partial class GUI
    {
        // In declaration order, which is also the order of initialisation.
        static float s_ScrollStepSize = 10f;
        static int s_ScrollControlId;
        static int s_HotTextField = -1;
        static GUISkin s_Skin;
        static Rect s_ToolTipRect;
        // Control-ID hints: string hashes of one literal per control kind, constant for the process.
        static readonly int s_BoxHint = "Box".GetHashCode();
        static readonly int s_RepeatButtonHint = "repeatButton".GetHashCode();
        static readonly int s_ToggleHint = "Toggle".GetHashCode();
        static readonly int s_ButtonGridHint = "ButtonGrid".GetHashCode();
        static readonly int s_SliderHint = "Slider".GetHashCode();
        static readonly int s_GroupHint = "BeginGroup".GetHashCode();
        static readonly int s_ScrollViewHint = "scrollView".GetHashCode();
        // Open scroll views of the current pass, innermost on top.
        static readonly ObjectStack s_ScrollViewStates = new ObjectStack();
        // Milliseconds of GUIRepeatClock.
        static long s_NextScrollStepTime = GUIRepeatClock.now;
        static int s_ScrollTroughSide;

        public GUI() { }

        internal static float scrollStepSize { get { return s_ScrollStepSize; } set { s_ScrollStepSize = value; } }
        internal static int scrollControlId { get { return s_ScrollControlId; } set { s_ScrollControlId = value; } }
        internal static int hotTextField { get { return s_HotTextField; } set { s_HotTextField = value; } }
        internal static int boxHint { get { return s_BoxHint; } }
        internal static int repeatButtonHint { get { return s_RepeatButtonHint; } }
        internal static int toggleHint { get { return s_ToggleHint; } }
        internal static int buttonGridHint { get { return s_ButtonGridHint; } }
        internal static int sliderHint { get { return s_SliderHint; } }
        internal static int groupHint { get { return s_GroupHint; } }
        internal static int scrollViewHint { get { return s_ScrollViewHint; } }
        internal static ObjectStack scrollViewStates { get { return s_ScrollViewStates; } }

        public static GUISkin skin
        {
            get
            {
                GUIUtility.CheckOnGUI();
                return s_Skin;
            }
            set
            {
                GUIUtility.CheckOnGUI();
                if (!value)
                    value = GUIUtility.GetDefaultSkin();
                s_Skin = value;
                value.MakeCurrent();
            }
        }

        public static Color color
        {
            get { Color value; INTERNAL_get_color(out value); return value; }
            set { INTERNAL_set_color(ref value); }
        }

        public static Color backgroundColor
        {
            get { Color value; INTERNAL_get_backgroundColor(out value); return value; }
            set { INTERNAL_set_backgroundColor(ref value); }
        }

        public static Color contentColor
        {
            get { Color value; INTERNAL_get_contentColor(out value); return value; }
            set { INTERNAL_set_contentColor(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_get_color(out Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_set_color(ref Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_get_backgroundColor(out Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_set_backgroundColor(ref Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_get_contentColor(out Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_set_contentColor(ref Color value);

        public static extern bool changed
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public static extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public static extern int depth
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // The mouse tooltip when one is set, else the keyboard one; "" when neither.
        public static string tooltip
        {
            get { return Internal_GetTooltip() ?? ""; }
            set { Internal_SetTooltip(value); }
        }

        internal static string mouseTooltip { get { return Internal_GetMouseTooltip(); } }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern string Internal_GetTooltip();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_SetTooltip(string value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern string Internal_GetMouseTooltip();

        internal static Rect tooltipRect { get { return s_ToolTipRect; } set { s_ToolTipRect = value; } }

        public static Matrix4x4 matrix
        {
            get { return GUIClip.GetMatrix(); }
            set { GUIClip.SetMatrix(value); }
        }

        // The earliest time, in GUIRepeatClock milliseconds, at which a held scrollbar arrow steps again.
        internal static long nextScrollStepTime { get { return s_NextScrollStepTime; } set { s_NextScrollStepTime = value; } }
        internal static int scrollTroughSide { get { return s_ScrollTroughSide; } set { s_ScrollTroughSide = value; } }

        internal static extern Material blendMaterial { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        internal static extern Material blitMaterial { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void InitializeGUIClipTexture();

        internal static extern bool usePageScrollbars { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void InternalRepaintEditorWindow();

        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetNextControlName(string name);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string GetNameOfFocusedControl();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void FocusControl(string name);

        // Labels, buttons and toggles: their logic is the engine's, over the skin's styles unless a
        // style is given.
        public static void Label(Rect position, string text) { Label(position, GUIContent.Temp(text), s_Skin.label); }
        public static void Label(Rect position, Texture image) { Label(position, GUIContent.Temp(image), s_Skin.label); }
        public static void Label(Rect position, GUIContent content) { Label(position, content, s_Skin.label); }
        public static void Label(Rect position, string text, GUIStyle style) { Label(position, GUIContent.Temp(text), style); }
        public static void Label(Rect position, Texture image, GUIStyle style) { Label(position, GUIContent.Temp(image), style); }
        public static void Label(Rect position, GUIContent content, GUIStyle style) { DoLabel(position, content, style.m_Ptr); }

        public static bool Button(Rect position, string text) { return Button(position, GUIContent.Temp(text), s_Skin.button); }
        public static bool Button(Rect position, Texture image) { return Button(position, GUIContent.Temp(image), s_Skin.button); }
        public static bool Button(Rect position, GUIContent content) { return Button(position, content, s_Skin.button); }
        public static bool Button(Rect position, string text, GUIStyle style) { return Button(position, GUIContent.Temp(text), style); }
        public static bool Button(Rect position, Texture image, GUIStyle style) { return Button(position, GUIContent.Temp(image), style); }
        public static bool Button(Rect position, GUIContent content, GUIStyle style) { return DoButton(position, content, style.m_Ptr); }

        public static bool Toggle(Rect position, bool value, string text) { return Toggle(position, value, GUIContent.Temp(text), s_Skin.toggle); }
        public static bool Toggle(Rect position, bool value, Texture image) { return Toggle(position, value, GUIContent.Temp(image), s_Skin.toggle); }
        public static bool Toggle(Rect position, bool value, GUIContent content) { return Toggle(position, value, content, s_Skin.toggle); }
        public static bool Toggle(Rect position, bool value, string text, GUIStyle style) { return Toggle(position, value, GUIContent.Temp(text), style); }
        public static bool Toggle(Rect position, bool value, Texture image, GUIStyle style) { return Toggle(position, value, GUIContent.Temp(image), style); }
        public static bool Toggle(Rect position, bool value, GUIContent content, GUIStyle style)
        {
            return DoToggle(position, GUIUtility.GetControlID(s_ToggleHint, (FocusType)0, position), value, content, style.m_Ptr);
        }
        public static bool Toggle(Rect position, int id, bool value, GUIContent content, GUIStyle style)
        {
            return DoToggle(position, id, value, content, style.m_Ptr);
        }

        static void DoLabel(Rect position, GUIContent content, IntPtr style) { INTERNAL_CALL_DoLabel(ref position, content, style); }
        static bool DoButton(Rect position, GUIContent content, IntPtr style) { return INTERNAL_CALL_DoButton(ref position, content, style); }
        static bool DoToggle(Rect position, int id, bool value, GUIContent content, IntPtr style)
        {
            return INTERNAL_CALL_DoToggle(ref position, id, value, content, style);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_DoLabel(ref Rect position, GUIContent content, IntPtr style);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern bool INTERNAL_CALL_DoButton(ref Rect position, GUIContent content, IntPtr style);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern bool INTERNAL_CALL_DoToggle(ref Rect position, int id, bool value, GUIContent content, IntPtr style);
    }
}
