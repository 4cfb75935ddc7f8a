// The pending load of an asset bundle.
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AssetBundleCreateRequest : AsyncOperation
    {
        public AssetBundleCreateRequest() { }

        // The bundle type itself comes with the asset wrappers: any engine object serves until then.
        public extern Object assetBundle { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void DisableCompatibilityChecks();
    }
}
