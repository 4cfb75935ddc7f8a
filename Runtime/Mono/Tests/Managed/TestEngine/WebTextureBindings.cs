// The texture of a web request under its registered name, and what the tests read back.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public partial class Texture2D : Texture {}

    public sealed partial class WWW
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Texture2D GetTexture(bool markNonReadable);
    }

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
