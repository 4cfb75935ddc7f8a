// The immediate-mode GUI's state as scripts and the managed controls see it during a GUI pass: the
// current skin, tints, flags, depth, tooltips and matrix (most of it in the native GUI state), the
// controls' ID hints and the state the scroll controls keep between calls.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class GUI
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

        // Interim until the windows land: the engine requires the method; nothing calls it yet.
        static void CallWindowDelegate() { }
    }
}
