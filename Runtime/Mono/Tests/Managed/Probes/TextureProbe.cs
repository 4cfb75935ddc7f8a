// Texture calls, their results as text.
using System;

namespace CorvaEngine
{
    public static class TextureProbe
    {
        static string Failure(Exception e) { return e.GetType().Name + ":" + e.Message; }

        // The new texture, or null when the constructor raised (the exception kept for Failure).
        public static string lastFailure = "";
        public static Texture2D Make(int width, int height, int format, bool mipmap, bool linear, long nativeTex)
        {
            lastFailure = "";
            try { return new Texture2D(width, height, (TextureFormat)format, mipmap, linear, new IntPtr(nativeTex)); }
            catch (Exception e) { lastFailure = Failure(e); return null; }
        }
        public static Texture2D MakeDefault(int width, int height) { return new Texture2D(width, height); }

        public static string Size(Texture t)
        {
            try { return t.width + "x" + t.height; } catch (Exception e) { return Failure(e); }
        }

        public static string Sampler(Texture t, int filter, int wrap)
        {
            try { t.filterMode = filter; t.wrapMode = wrap; return "set"; } catch (Exception e) { return Failure(e); }
        }

        public static string NativeID(Texture t)
        {
            try { return t.GetNativeTextureID().ToString(); } catch (Exception e) { return Failure(e); }
        }

        public static string SetPixel(Texture2D t, int x, int y, float r, float g, float b, float a)
        {
            Color c; c.r = r; c.g = g; c.b = b; c.a = a;
            try { t.SetPixel(x, y, c); return "set"; } catch (Exception e) { return Failure(e); }
        }

        // Colours as groups of four floats; a null array passes null.
        public static string SetPixels(Texture2D t, int x, int y, int w, int h, float[] rgba, int mip)
        {
            Color[] colors = null;
            if (rgba != null)
            {
                colors = new Color[rgba.Length / 4];
                for (int i = 0; i < colors.Length; ++i)
                {
                    colors[i].r = rgba[4 * i]; colors[i].g = rgba[4 * i + 1]; colors[i].b = rgba[4 * i + 2]; colors[i].a = rgba[4 * i + 3];
                }
            }
            try { t.SetPixels(x, y, w, h, colors, mip); return "set"; } catch (Exception e) { return Failure(e); }
        }

        public static string LoadImage(Texture2D t, byte[] data)
        {
            try { return t.LoadImage(data) ? "true" : "false"; } catch (Exception e) { return Failure(e); }
        }

        public static string Apply(Texture2D t, bool updateMipmaps, bool makeNoLongerReadable)
        {
            try { t.Apply(updateMipmaps, makeNoLongerReadable); return "done"; } catch (Exception e) { return Failure(e); }
        }

        // The PNG's bytes in hex, "null" for none.
        public static string EncodeToPNG(Texture2D t)
        {
            try
            {
                byte[] png = t.EncodeToPNG();
                return png == null ? "null" : BitConverter.ToString(png).Replace("-", "");
            }
            catch (Exception e) { return Failure(e); }
        }
    }
}
