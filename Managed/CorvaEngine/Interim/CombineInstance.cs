// Interim: one mesh of a combine, with its submesh and matrix.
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
