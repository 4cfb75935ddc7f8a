// Interim: the pending load of an asset from a bundle.
namespace CorvaEngine
{
    public sealed class AssetBundleRequest : AsyncOperation
    {
    }
}
