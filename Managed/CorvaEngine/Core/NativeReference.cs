// A managed handle on a native entity that is not an engine object (an animation state, say): one
// address, 0 meaning none, compared by address. The host writes the address in place.
using System;
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public class NativeReference
    {
        internal IntPtr m_Ptr;

        protected NativeReference()
        {
        }

        // A null reference and a reference to address 0 are the same "none".
        static bool CompareReferences(NativeReference x, NativeReference y)
        {
            bool xNull = (object)x == null;
            bool yNull = (object)y == null;
            if (xNull && yNull)
                return true;
            if (yNull)
                return x.m_Ptr == IntPtr.Zero;
            if (xNull)
                return y.m_Ptr == IntPtr.Zero;
            return x.m_Ptr == y.m_Ptr;
        }

        // The low 32 bits: addresses are 64 bits wide here, and the hash only has to agree with equality.
        public override int GetHashCode() { return unchecked((int)m_Ptr.ToInt64()); }
        public override bool Equals(object o) { return CompareReferences(o as NativeReference, this); }

        // The language wants the pair; only the inequality is part of the contract.
        public static bool operator ==(NativeReference x, NativeReference y) { return CompareReferences(x, y); }
        public static bool operator !=(NativeReference x, NativeReference y) { return !CompareReferences(x, y); }
        public static implicit operator bool(NativeReference exists) { return exists != null; }
    }
}
