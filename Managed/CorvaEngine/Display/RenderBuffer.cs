// A colour or depth buffer by value: the render texture's instance ID (0 for a display's buffers)
// and the device's native buffer handle.
using System;
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct RenderBuffer
    {
        internal int m_RenderTextureInstanceID;
        internal IntPtr m_BufferPtr;

        internal RenderBuffer(IntPtr buffer)
        {
            m_RenderTextureInstanceID = 0;
            m_BufferPtr = buffer;
        }
    }
}
