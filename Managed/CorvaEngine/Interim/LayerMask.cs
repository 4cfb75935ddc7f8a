// Interim: a set of layers as a bit mask, and layer names as numbers.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public struct LayerMask
    {
        public int m_Mask;
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int NameToLayer(string layerName);
    }
}
