// A two-dimensional texture made by a script: its pixels written, uploaded with Apply, loaded from
// PNG or JPEG bytes and encoded to PNG. The engine always allocates the texture itself, in the
// default colour space.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class Texture2D : Texture
    {
        public Texture2D(int width, int height)
        {
            Internal_Create(this, width, height, TextureFormat.ARGB32, true, false, IntPtr.Zero);
        }

        public Texture2D(int width, int height, TextureFormat format, bool mipmap)
        {
            Internal_Create(this, width, height, format, mipmap, false, IntPtr.Zero);
        }

        // The creating call's linear flag and wrapped native texture, which no script reaches: the
        // engine's own tests create textures through it.
        internal Texture2D(int width, int height, TextureFormat format, bool mipmap, bool linear, IntPtr nativeTex)
        {
            Internal_Create(this, width, height, format, mipmap, linear, nativeTex);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_Create(Texture2D mono, int width, int height, TextureFormat format, bool mipmap, bool linear, IntPtr nativeTex);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_SetPixel(Texture2D self, int x, int y, ref Color color);

        public void SetPixel(int x, int y, Color color) { INTERNAL_CALL_SetPixel(this, x, y, ref color); }

        public void SetPixels(Color[] colors) { SetPixels(colors, 0); }

        // The whole mip level: each side halved per level, never below one pixel. The sizes come
        // through the virtual getters, as a derived texture reports them.
        public void SetPixels(Color[] colors, int miplevel)
        {
            int w = width >> miplevel;
            if (w < 1)
                w = 1;
            int h = height >> miplevel;
            if (h < 1)
                h = 1;
            SetPixels(0, 0, w, h, colors, miplevel);
        }

        // A block of one level; the native side refuses a block outside the level or an array
        // shorter than the block, logging why and writing nothing.
        [MethodImpl(MethodImplOptions.InternalCall)] internal extern void SetPixels(int x, int y, int blockWidth, int blockHeight, Color[] colors, int miplevel);

        [MethodImpl(MethodImplOptions.InternalCall)] public extern bool LoadImage(byte[] data);

        public void Apply() { Apply(true, false); }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void Apply(bool updateMipmaps, bool makeNoLongerReadable);

        [MethodImpl(MethodImplOptions.InternalCall)] public extern byte[] EncodeToPNG();
    }
}
