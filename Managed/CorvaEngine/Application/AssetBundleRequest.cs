// The pending load of an asset from a bundle.
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AssetBundleRequest : AsyncOperation
    {
        public AssetBundleRequest() { }
    }
}
