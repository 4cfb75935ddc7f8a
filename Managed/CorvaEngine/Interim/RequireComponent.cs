// Interim: a script's statement that its object needs another component.
using System;

namespace CorvaEngine
{
    [AttributeUsage(AttributeTargets.Class, AllowMultiple = true)]
    public sealed class RequireComponent : Attribute
    {
        public Type m_Type0;
        public RequireComponent(Type t) { m_Type0 = t; }
    }
}
