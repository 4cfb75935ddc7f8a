// An entry of the download cache; the host looks the type up by name.
// Nothing reads its contents yet.
namespace CorvaEngine
{
    public sealed class CacheIndex
    {
    }
}
