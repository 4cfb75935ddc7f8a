// The managed face of the native clip stack that groups, scroll views and windows push and pop,
// and the conversion of points between the current clip and the screen.
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    internal static class GUIClip
    {
        internal static void Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset)
        {
            INTERNAL_CALL_Push(ref screenRect, ref scrollOffset, ref renderOffset, resetOffset);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Push(ref Rect screenRect, ref Vector2 scrollOffset, ref Vector2 renderOffset, bool resetOffset);

        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Pop();

        // A point of the current clip in screen coordinates.
        public static Vector2 Unclip(Vector2 pos)
        {
            Unclip_Vector2(ref pos);
            return pos;
        }

        static void Unclip_Vector2(ref Vector2 pos) { INTERNAL_CALL_Unclip_Vector2(ref pos); }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Unclip_Vector2(ref Vector2 pos);

        // A screen point in the current clip's coordinates.
        public static Vector2 Clip(Vector2 absolutePos)
        {
            Clip_Vector2(ref absolutePos);
            return absolutePos;
        }

        static void Clip_Vector2(ref Vector2 absolutePos) { INTERNAL_CALL_Clip_Vector2(ref absolutePos); }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Clip_Vector2(ref Vector2 absolutePos);

        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern Matrix4x4 GetMatrix();

        internal static void SetMatrix(Matrix4x4 m) { INTERNAL_CALL_SetMatrix(ref m); }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_SetMatrix(ref Matrix4x4 m);
    }
}
