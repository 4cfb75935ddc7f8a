// Up to three component types a script class needs on its game object; adding the script adds
// the missing ones first. AttributeHelperEngine reads the three fields, nulls included.
using System;

namespace CorvaEngine
{
    [AttributeUsage(AttributeTargets.Class, AllowMultiple = true, Inherited = true)]
    public sealed class RequiresComponents : Attribute
    {
        public Type m_Type0;
        public Type m_Type1;
        public Type m_Type2;

        public RequiresComponents(Type requiredComponent)
        {
            m_Type0 = requiredComponent;
        }

        public RequiresComponents(Type requiredComponent, Type requiredComponent2)
        {
            m_Type0 = requiredComponent;
            m_Type1 = requiredComponent2;
        }

        public RequiresComponents(Type requiredComponent, Type requiredComponent2, Type requiredComponent3)
        {
            m_Type0 = requiredComponent;
            m_Type1 = requiredComponent2;
            m_Type2 = requiredComponent3;
        }
    }
}
