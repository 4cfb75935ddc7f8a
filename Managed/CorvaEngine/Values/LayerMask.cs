// A set of layers as a bit mask (bit n selects layer n), 4 bytes: native code reads it in place.
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public struct LayerMask
    {
        // Public as it was before the conversions came: test scripts set it directly.
        public int m_Mask;

        public int value { get { return m_Mask; } }

        public static implicit operator int(LayerMask mask) { return mask.m_Mask; }

        public static implicit operator LayerMask(int mask)
        {
            LayerMask m;
            m.m_Mask = mask;
            return m;
        }

        // -1 for a name no layer has.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int NameToLayer(string layerName);
    }
}
