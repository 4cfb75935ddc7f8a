// Left out of the stand-in built with CORVA_TEST_NO_GUISTYLE, to show one missing common class.
namespace CorvaEngine
{
#if !CORVA_TEST_NO_GUISTYLE
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public sealed class GUIStyle
    {
        internal System.IntPtr m_Ptr;
        public GUIStyle() { m_Ptr = Internal_Create(); }
        public System.IntPtr NativePointer { get { return m_Ptr; } }
        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.InternalCall)]
        static extern System.IntPtr Internal_Create();
    }
#endif
}
