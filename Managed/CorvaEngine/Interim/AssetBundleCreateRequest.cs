// Interim: the pending load of an asset bundle.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class AssetBundleCreateRequest : AsyncOperation
    {
        // The bundle type itself comes later: any engine object serves.
        public extern Object assetBundle { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void DisableCompatibilityChecks();
    }
}
