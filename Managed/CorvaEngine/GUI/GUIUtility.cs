// The per-frame GUI state scripts and the GUI reach through the engine: control IDs, the hot and
// keyboard controls, per-control state objects, skins, the GUI pass depth and point conversions
// between the current clip and the screen. The engine calls BeginGUI, EndGUI and
// EndGUIFromException by name around every script's GUI pass.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class GUIUtility
    {
        internal static int s_SkinMode;
        internal static int s_OriginalID;
        // Added to GUI points made screen points; nothing in this system moves it.
        static Vector2 s_ScreenOffset = Vector2.zero;

        public GUIUtility() { }

        public static int GetControlID(FocusType focus) { return GetControlID(0, focus); }

        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int GetControlID(int hint, FocusType focus);

        public static int GetControlID(GUIContent contents, FocusType focus) { return GetControlID(contents.hash, focus); }

        public static int GetControlID(FocusType focus, Rect position) { return Internal_GetNextControlID2(0, focus, position); }

        public static int GetControlID(int hint, FocusType focus, Rect position) { return Internal_GetNextControlID2(hint, focus, position); }

        public static int GetControlID(GUIContent contents, FocusType focus, Rect position)
        {
            return Internal_GetNextControlID2(contents.hash, focus, position);
        }

        // The native side records the rectangle with the ID.
        static int Internal_GetNextControlID2(int hint, FocusType focus, Rect rect)
        {
            return INTERNAL_CALL_Internal_GetNextControlID2(hint, focus, ref rect);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern int INTERNAL_CALL_Internal_GetNextControlID2(int hint, FocusType focus, ref Rect rect);

        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int GetPermanentControlID();

        // The state object of exactly this type for the control, made when missing.
        public static object StateObjectFor(Type t, int controlID) { return GUIControlStateCache.GetOrCreate(t, controlID); }

        // The control's state object when it is one of this type; null otherwise, never made.
        public static object FindStateObject(Type t, int controlID) { return GUIControlStateCache.Find(t, controlID); }

        public static int hotControl
        {
            get { return Internal_GetHotControl(); }
            set { Internal_SetHotControl(value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern int Internal_GetHotControl();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_SetHotControl(int value);

        public static extern int keyboardControl
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void UpdateUndoName();

        // Leaves the current GUI pass at once; the engine ends the pass without an error.
        public static void ExitGUI() { throw new GUIExitException(); }

        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void SetDidGUIWindowsEatLastEvent(bool value);

        // The engine's one process-wide copy text, not the desktop's clipboard.
        public static extern string systemCopyBuffer
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        internal static GUISkin GetDefaultSkin() { return Internal_GetDefaultSkin(s_SkinMode) as GUISkin; }

        // The built-in skins are 0 to 2; any other index has none.
        internal static GUISkin GetBuiltinSkin(int skin)
        {
            if (skin < 0 || skin > 2)
                return null;
            return Internal_GetBuiltinSkin(skin) as GUISkin;
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern Object Internal_GetDefaultSkin(int skinMode);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern Object Internal_GetBuiltinSkin(int skin);

        // Called by the engine by name once it has entered a script's GUI pass.
        static void BeginGUI(int skinMode, int instanceID, int useGUILayout)
        {
            s_SkinMode = skinMode;
            s_OriginalID = instanceID;
            GUI.skin = null;
            if (useGUILayout != 0)
            {
                GUILayoutUtility.SelectCache(instanceID, false);
                GUILayoutUtility.BeginOwnerLayout(instanceID);
            }
            GUI.changed = false;
        }

        // Called by the engine by name when the script's GUI method returned; the pass is closed
        // natively whatever the steps before raise, and what they raise still reaches the engine.
        static void EndGUI(int layoutType)
        {
            try
            {
                if (Event.current.type == EventType.Layout)
                {
                    switch (layoutType)
                    {
                        case 1:
                            GUILayoutUtility.RunLayoutPass();
                            break;
                        case 2:
                            GUILayoutUtility.RunScreenLayoutPass();
                            break;
                    }
                }
                GUILayoutUtility.SelectCache(s_OriginalID, false);
                GUIContent.ClearStaticCache();
            }
            finally
            {
                Internal_ExitGUI();
            }
        }

        // Called by the engine by name with what escaped a script's GUI method: true when it was
        // the GUI's own exit (directly or wrapped once), which ends the pass silently.
        static bool EndGUIFromException(Exception exception)
        {
            if (exception == null)
                return false;
            if (!(exception is GUIExitException) && !(exception.InnerException is GUIExitException))
                return false;
            Internal_ExitGUI();
            return true;
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_ExitGUI();

        internal static void CheckOnGUI()
        {
            if (Internal_GetGUIDepth() <= 0)
                throw new ArgumentException("GUI functions can only be called from inside a GUI pass (OnGUI).");
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern int Internal_GetGUIDepth();

        internal static extern bool mouseUsed
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public static extern bool hasModalWindow { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        internal static extern bool textFieldInput
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        internal static Vector2 ClipToScreenPoint(Vector2 guiPoint) { return GUIClip.Unclip(guiPoint) + s_ScreenOffset; }

        internal static Rect ClipToScreenRect(Rect guiRect)
        {
            Vector2 corner = ClipToScreenPoint(new Vector2(guiRect.x, guiRect.y));
            guiRect.x = corner.x;
            guiRect.y = corner.y;
            return guiRect;
        }

        internal static Vector2 ScreenToClipPoint(Vector2 screenPoint) { return GUIClip.Clip(screenPoint) - s_ScreenOffset; }

        internal static Rect ScreenToClipRect(Rect screenRect)
        {
            Vector2 corner = ScreenToClipPoint(new Vector2(screenRect.x, screenRect.y));
            screenRect.x = corner.x;
            screenRect.y = corner.y;
            return screenRect;
        }

        // Everything drawn after this turns by angle degrees about the pivot; the pivot is placed on
        // the screen without the current matrix, so two turns of 90 make one of 180 about one point.
        public static void RotateMatrixAbout(float angle, Vector2 pivotPoint)
        {
            Matrix4x4 m = GUI.matrix;
            GUI.matrix = Matrix4x4.identity;
            Vector2 screen = GUIClip.Unclip(pivotPoint);
            Vector3 p = new Vector3(screen.x, screen.y, 0f);
            Matrix4x4 turned = Matrix4x4.TRS(p, Quaternion.Euler(0f, 0f, angle), Vector3.one)
                             * Matrix4x4.TRS(-p, Quaternion.identity, Vector3.one) * m;
            // The setter refuses a matrix it cannot use; the old one must then stay.
            GUI.matrix = m;
            GUI.matrix = turned;
        }

        // Everything drawn after this scales about the pivot, placed through the current matrix.
        public static void ScaleMatrixAbout(Vector2 scale, Vector2 pivotPoint)
        {
            Matrix4x4 m = GUI.matrix;
            Vector2 screen = GUIClip.Unclip(pivotPoint);
            Vector3 p = new Vector3(screen.x, screen.y, 0f);
            GUI.matrix = Matrix4x4.TRS(p, Quaternion.identity, new Vector3(scale.x, scale.y, 1f))
                       * Matrix4x4.TRS(-p, Quaternion.identity, Vector3.one) * m;
        }
    }
}
