// Interim: a vertex's four bone influences, weights first: the engine's 32-byte record.
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct BoneWeight
    {
        public float weight0, weight1, weight2, weight3;
        public int boneIndex0, boneIndex1, boneIndex2, boneIndex3;
    }
}
