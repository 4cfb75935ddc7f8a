// The engine value types and wrapped classes that script fields serialize, with the layouts the
// native serializer relies on. The wrapped classes keep their native value's pointer first.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    // Column by column: the element of row r, column c is the (r + 4c)th float.
    public struct Matrix4x4
    {
        public float m00, m10, m20, m30, m01, m11, m21, m31, m02, m12, m22, m32, m03, m13, m23, m33;
    }
    public struct Bounds { public Vector3 m_Center; public Vector3 m_Extents; }
    public struct LayerMask { public int m_Mask; }

    [StructLayout(LayoutKind.Sequential)]
    public sealed class AnimationCurve
    {
        internal IntPtr m_Ptr;
        public AnimationCurve() { m_Ptr = Internal_Create(); }
        public IntPtr NativePointer { get { return m_Ptr; } }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern IntPtr Internal_Create();
    }

    [StructLayout(LayoutKind.Sequential)]
    public sealed class Gradient
    {
        internal IntPtr m_Ptr;
        public Gradient() { m_Ptr = Internal_Create(); }
        public IntPtr NativePointer { get { return m_Ptr; } }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern IntPtr Internal_Create();
    }

    [StructLayout(LayoutKind.Sequential)]
    public sealed class RectOffset
    {
        internal IntPtr m_Ptr;
        public RectOffset() { m_Ptr = Internal_Create(); }
        public IntPtr NativePointer { get { return m_Ptr; } }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern IntPtr Internal_Create();
    }
}
