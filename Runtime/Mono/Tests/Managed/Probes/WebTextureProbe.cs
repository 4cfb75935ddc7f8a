// The texture of a web request, read back.
using System;

namespace CorvaEngine
{
    public static class WebTextureProbe
    {
        // The texture's instance ID, 0 for none, or the exception's type and message.
        public static string Texture(WWW w, bool markNonReadable)
        {
            try
            {
                Texture2D t = w.GetTexture(markNonReadable);
                return (object)t == null ? "null" : t.GetType().Name + " " + t.GetInstanceID();
            }
            catch (Exception e) { return e.GetType().Name + ":" + e.Message; }
        }
    }
}
