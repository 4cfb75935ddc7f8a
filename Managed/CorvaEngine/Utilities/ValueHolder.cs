// Holds one object reference and compares by what it holds.
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class ValueHolder
    {
        readonly object m_Value;

        public ValueHolder(object value) { m_Value = value; }

        public object value { get { return m_Value; } }

        // Holders of null equal each other; any other holder defers to its value's Equals.
        public override bool Equals(object other)
        {
            ValueHolder holder = other as ValueHolder;
            if (holder == null)
                return false;
            if (m_Value == null)
                return holder.m_Value == null;
            return m_Value.Equals(holder.m_Value);
        }

        public override int GetHashCode()
        {
            return m_Value != null ? m_Value.GetHashCode() : RuntimeHelpers.GetHashCode(this);
        }
    }
}
