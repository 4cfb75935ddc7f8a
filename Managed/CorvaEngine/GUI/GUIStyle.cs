// How a GUI control looks: a managed handle on a native style record (backgrounds and text
// colours per state, edge offsets, font, alignment, wrapping, fixed sizes, stretching), which it
// owns until it is finalised, with its measuring and drawing calls. The state and offset wrappers
// it hands out point into its record and keep it alive.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class GUIStyle
    {
        internal IntPtr m_Ptr;
        GUIStyleState m_Normal;
        RectOffset m_Padding;
        RectOffset m_Margin;

        // Whether controls with the keyboard focus draw their focused look.
        internal static bool drawKeyboardFocus;
        static GUIStyle s_None;

        static GUIStyle() { drawKeyboardFocus = true; }

        public GUIStyle()
        {
            Init();
            RegisterObjectForAssetGarbageCollection();
        }

        ~GUIStyle()
        {
            if (m_Ptr != IntPtr.Zero)
                Cleanup();
        }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void Init();
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Cleanup();
        [MethodImpl(MethodImplOptions.InternalCall)] extern void RegisterObjectForAssetGarbageCollection();

        public static GUIStyle none
        {
            get
            {
                if (s_None == null)
                    s_None = new GUIStyle();
                return s_None;
            }
        }

        public extern string name
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // The eight looks: 0 normal, 1 hover, 2 active, 3 focused, then the same four when on.
        GUIStyleState State(int index) { return new GUIStyleState(this, GetStyleStatePtr(index)); }

        public GUIStyleState normal
        {
            get
            {
                if (m_Normal == null)
                    m_Normal = State(0);
                return m_Normal;
            }
        }

        public GUIStyleState hover { get { return State(1); } }
        public GUIStyleState active { get { return State(2); } }
        public GUIStyleState focused { get { return State(3); } }
        public GUIStyleState onNormal { get { return State(4); } }
        public GUIStyleState onHover { get { return State(5); } }
        public GUIStyleState onActive { get { return State(6); } }
        public GUIStyleState onFocused { get { return State(7); } }

        // The four offsets: 0 border, 1 margin, 2 padding, 3 overflow.
        RectOffset Offset(int index) { return new RectOffset(this, GetRectOffsetPtr(index)); }

        public RectOffset border
        {
            get { return Offset(0); }
            set { AssignRectOffset(0, value.m_Ptr); }
        }

        public RectOffset margin
        {
            get
            {
                if (m_Margin == null)
                    m_Margin = Offset(1);
                return m_Margin;
            }
            set { AssignRectOffset(1, value.m_Ptr); }
        }

        public RectOffset padding
        {
            get
            {
                if (m_Padding == null)
                    m_Padding = Offset(2);
                return m_Padding;
            }
            set { AssignRectOffset(2, value.m_Ptr); }
        }

        public RectOffset overflow
        {
            get { return Offset(3); }
            set { AssignRectOffset(3, value.m_Ptr); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)] extern IntPtr GetStyleStatePtr(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] extern IntPtr GetRectOffsetPtr(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void AssignRectOffset(int index, IntPtr source);

        public extern ImagePosition imagePosition { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern TextAnchor alignment { [MethodImpl(MethodImplOptions.InternalCall)] set; }

        public extern bool wordWrap
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public Vector2 contentOffset
        {
            get { Vector2 value; INTERNAL_get_contentOffset(out value); return value; }
            set { INTERNAL_set_contentOffset(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_contentOffset(out Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_contentOffset(ref Vector2 value);

        internal Vector2 clipOffset
        {
            set { INTERNAL_set_Internal_clipOffset(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_Internal_clipOffset(ref Vector2 value);

        // Settable as the height is, so that layouts and bars of a fixed size can be made by scripts.
        public extern float fixedWidth
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern float fixedHeight
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern bool stretchWidth
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern bool stretchHeight
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern FontStyle fontStyle { [MethodImpl(MethodImplOptions.InternalCall)] set; }

        public float lineHeight
        {
            get { return RoundLineHeight(Internal_GetLineHeight(m_Ptr)); }
        }

        // Whole pixels, halves to even.
        internal static float RoundLineHeight(float height) { return (float)Math.Round(height, MidpointRounding.ToEven); }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern float Internal_GetLineHeight(IntPtr target);

        public bool isHeightDependentOnWidth
        {
            get { return fixedHeight == 0f && wordWrap && imagePosition != ImagePosition.ImageOnly; }
        }

        public Vector2 CalcSize(GUIContent content)
        {
            Vector2 size;
            Internal_CalcSize(m_Ptr, content, out size);
            return size;
        }

        public float CalcHeight(GUIContent content, float width) { return Internal_CalcHeight(m_Ptr, content, width); }

        public void CalcMinMaxWidth(GUIContent content, out float minWidth, out float maxWidth)
        {
            Internal_CalcMinMaxWidth(m_Ptr, content, out minWidth, out maxWidth);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_CalcSize(IntPtr target, GUIContent content, out Vector2 size);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern float Internal_CalcHeight(IntPtr target, GUIContent content, float width);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_CalcMinMaxWidth(IntPtr target, GUIContent content, out float minWidth, out float maxWidth);

        static int Flag(bool value) { return value ? 1 : 0; }

        public void Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            Draw(position, GUIContent.none, isHover, isActive, on, hasKeyboardFocus);
        }

        public void Draw(Rect position, GUIContent content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            GUIStyleDrawArguments arguments = new GUIStyleDrawArguments();
            arguments.target = m_Ptr;
            arguments.position = position;
            arguments.isHover = Flag(isHover);
            arguments.isActive = Flag(isActive);
            arguments.on = Flag(on);
            arguments.hasKeyboardFocus = Flag(hasKeyboardFocus);
            Internal_Draw(content, ref arguments);
        }

        public void Draw(Rect position, GUIContent content, int controlID) { Draw(position, content, controlID, false); }

        // The native side works hover, active and focus out of the GUI state and the control ID.
        public void Draw(Rect position, GUIContent content, int controlID, bool on)
        {
            if (content == null)
            {
                Debug.LogError("GUIStyle.Draw was given null content; pass GUIContent.none to draw none.");
                return;
            }
            INTERNAL_CALL_Internal_Draw2(m_Ptr, ref position, content, controlID, on);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_Draw(GUIContent content, ref GUIStyleDrawArguments arguments);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_Draw2(IntPtr target, ref Rect position, GUIContent content, int controlID, bool on);

        // The cursor colour of the current skin at this moment of its blink: solid for the first half
        // of each period (or always when the period is 0), clear for the second.
        static Color CursorColor()
        {
            GUISettings settings = GUISkin.current.settings;
            float speed = settings.cursorFlashSpeed;
            if (speed == 0f)
                return settings.cursorColor;
            float elapsed = Time.realtimeSinceStartup - Internal_GetCursorFlashOffset();
            return CursorShown(elapsed, speed) ? settings.cursorColor : new Color(0f, 0f, 0f, 0f);
        }

        // Whether the cursor shows this far into its blink: the first half of each period; always
        // for a period of 0.
        internal static bool CursorShown(float elapsed, float speed)
        {
            if (speed == 0f)
                return true;
            float phase = (elapsed % speed) / speed;
            if (phase < 0f)
                phase += 1f;
            return phase < 0.5f;
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern float Internal_GetCursorFlashOffset();

        public void DrawCursor(Rect position, GUIContent content, int controlID, int characterIndex)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            Color cursorColor = CursorColor();
            INTERNAL_CALL_Internal_DrawCursor(m_Ptr, ref position, content, characterIndex, ref cursorColor);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_DrawCursor(IntPtr target, ref Rect position, GUIContent content, int pos, ref Color cursorColor);

        public void DrawWithTextSelection(Rect position, GUIContent content, int controlID, int firstSelectedCharacter, int lastSelectedCharacter)
        {
            DrawWithTextSelection(position, content, controlID, firstSelectedCharacter, lastSelectedCharacter, false);
        }

        internal void DrawWithTextSelection(Rect position, GUIContent content, int controlID, int firstSelectedCharacter, int lastSelectedCharacter, bool drawSelectionAsComposition)
        {
            GUIStyleSelectionDrawArguments arguments = new GUIStyleSelectionDrawArguments();
            arguments.target = m_Ptr;
            arguments.position = position;
            arguments.firstPos = firstSelectedCharacter;
            arguments.lastPos = lastSelectedCharacter;
            arguments.cursorColor = CursorColor();
            arguments.selectionColor = GUISkin.current.settings.selectionColor;
            arguments.isHover = Flag(position.Contains(Event.current.mousePosition));
            arguments.isActive = Flag(controlID == GUIUtility.hotControl);
            arguments.on = 0;
            arguments.hasKeyboardFocus = Flag(controlID == GUIUtility.keyboardControl && drawKeyboardFocus);
            arguments.drawSelectionAsComposition = Flag(drawSelectionAsComposition);
            Internal_DrawWithTextSelection(content, ref arguments);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_DrawWithTextSelection(GUIContent content, ref GUIStyleSelectionDrawArguments arguments);

        // The default font of every style while a skin is current.
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void SetDefaultFont(Font font);

        public Vector2 GetCursorPixelPosition(Rect position, GUIContent content, int cursorStringIndex)
        {
            Vector2 value;
            INTERNAL_CALL_Internal_GetCursorPixelPosition(m_Ptr, ref position, content, cursorStringIndex, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_GetCursorPixelPosition(IntPtr target, ref Rect position, GUIContent content, int cursorStringIndex, out Vector2 value);

        public int GetCursorStringIndex(Rect position, GUIContent content, Vector2 cursorPixelPosition)
        {
            return INTERNAL_CALL_Internal_GetCursorStringIndex(m_Ptr, ref position, content, ref cursorPixelPosition);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern int INTERNAL_CALL_Internal_GetCursorStringIndex(IntPtr target, ref Rect position, GUIContent content, ref Vector2 cursorPixelPosition);

        public override string ToString() { return TextFormatting.Format("GUIStyle '{0}'", name); }

        // The style of that name in the current skin.
        public static implicit operator GUIStyle(string str)
        {
            if (!GUISkin.current)
            {
                Debug.LogError("A style was asked for by name with no current skin.");
                return GUISkin.error;
            }
            return GUISkin.current.GetStyle(str);
        }
    }
}
