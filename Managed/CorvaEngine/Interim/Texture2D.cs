// Interim: a 2D texture made from code, its pixels written and applied.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class Texture2D : Texture
    {
        public Texture2D(int width, int height) { Internal_Create(this, width, height, 5, true, false, IntPtr.Zero); }
        public Texture2D(int width, int height, int format, bool mipmap, bool linear, IntPtr nativeTex)
        {
            Internal_Create(this, width, height, format, mipmap, linear, nativeTex);
        }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_Create(Texture2D mono, int width, int height, int format, bool mipmap, bool linear, IntPtr nativeTex);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_SetPixel(Texture2D self, int x, int y, ref Color color);
        public void SetPixel(int x, int y, Color color) { INTERNAL_CALL_SetPixel(this, x, y, ref color); }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetPixels(int x, int y, int blockWidth, int blockHeight, Color[] colors, int miplevel);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern bool LoadImage(byte[] data);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void Apply(bool updateMipmaps, bool makeNoLongerReadable);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern byte[] EncodeToPNG();
    }
}
