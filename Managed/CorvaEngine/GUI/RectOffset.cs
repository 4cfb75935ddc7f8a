// Four edge distances (left, right, top, bottom) of a GUI rectangle: a managed handle on a native
// record. One made by a script owns its record and frees it when finalised; one taken from a
// style points into the style's record and keeps the style alive through its source field.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class RectOffset
    {
        internal IntPtr m_Ptr;
        readonly GUIStyle m_SourceStyle;

        public RectOffset() { Init(); }

        public RectOffset(int left, int right, int top, int bottom)
        {
            Init();
            this.left = left;
            this.right = right;
            this.top = top;
            this.bottom = bottom;
        }

        internal RectOffset(GUIStyle sourceStyle, IntPtr source)
        {
            m_SourceStyle = sourceStyle;
            m_Ptr = source;
        }

        ~RectOffset()
        {
            if (m_SourceStyle == null && m_Ptr != IntPtr.Zero)
                Cleanup();
        }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void Init();
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Cleanup();

        public extern int left { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern int right { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern int top { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern int bottom { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern int horizontal { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int vertical { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public Rect Add(Rect rect) { Rect value; INTERNAL_CALL_Add(this, ref rect, out value); return value; }
        public Rect Remove(Rect rect) { Rect value; INTERNAL_CALL_Remove(this, ref rect, out value); return value; }

        // The four edges in one internal call, for code that reads several of them.
        internal void GetEdges(out int left, out int right, out int top, out int bottom)
        {
            INTERNAL_CALL_GetEdges(this, out left, out right, out top, out bottom);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_GetEdges(RectOffset self, out int left, out int right, out int top, out int bottom);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Add(RectOffset self, ref Rect rect, out Rect value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Remove(RectOffset self, ref Rect rect, out Rect value);

        public override string ToString()
        {
            return TextFormatting.Format("RectOffset (l:{0} r:{1} t:{2} b:{3})", new object[] { left, right, top, bottom });
        }
    }
}
