// The component that hands a mesh to its renderer; mesh answers the filter's own copy.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class MeshFilter : Component
    {
        public extern Mesh mesh { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Mesh sharedMesh { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    }
}
