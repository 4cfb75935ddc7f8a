// Interim: a font; the host tells it when its texture was rebuilt.
namespace CorvaEngine
{
    public sealed class Font : Object
    {
        static void InvokeFontTextureRebuildCallback_Internal() {}
    }
}
