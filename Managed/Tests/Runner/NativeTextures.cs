// The texture tests' internal calls that only the managed test host registers: pictures written
// and read with libpng and libjpeg themselves, a texture's format, mip count and kept pixels, a
// level of its GL texture read back, whether a name is a GL texture, the texture allocator's peak,
// entries of the loaded build's resource table, and a render texture of a size.
using System;
using System.Runtime.CompilerServices;
using CorvaEngine;

namespace CorvaTests
{
    public static partial class Native
    {
        // RGBA (or RGB for the JPEG, written without colour subsampling) rows top first, as the files
        // store them; null when the pixels do not fill the size or the bytes are not a PNG.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern byte[] EncodeTestPNG(byte[] rgba, int width, int height);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern byte[] DecodeTestPNG(byte[] png, out int width, out int height);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern byte[] EncodeTestJPEG(byte[] rgb, int width, int height, int quality);

        // The native texture's format code and mip count (-1 without one); a level's pixels as the
        // texture keeps them, converted to RGBA, rows bottom first (null without that level or data).
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int TextureFormatOf(Texture2D texture);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int MipCountOf(Texture2D texture);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern byte[] TextureLevelPixels(Texture2D texture, int level);
        // A level of a GL texture as the device holds it, RGBA rows bottom first (hosts started with
        // --gl); null when the name is no texture or the level cannot be read.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern byte[] ReadGLTextureLevel(int name, int level, int width, int height);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool IsGLTexture(int name);
        // A plug-in's replacement of the top-left texels of a GL texture with RGB bytes (hosts started
        // with --gl); the GL error it raised, 0 for none.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int SubUploadGLTextureRGB(int name, int width, int height, byte[] rgb);
        // The most bytes the texture memory label's allocator has held at once.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern long PeakTextureMemory();

        // An entry of the loaded build's resource table, the key exactly as given, and its removal.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void AddResource(string path, CorvaEngine.Object asset);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void RemoveResource(string path);

        // A render texture of this size, not created on the device.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern RenderTexture MakeRenderTexture(int width, int height);
    }
}
