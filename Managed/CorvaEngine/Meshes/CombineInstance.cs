// One mesh of a combine: the mesh by instance ID (no pointer, so the record is 72 bytes on every
// platform), its sub-mesh and the matrix applied to it.
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct CombineInstance
    {
        public int meshInstanceID;
        public int subMeshIndex;
        public Matrix4x4 transform;
    }
}
