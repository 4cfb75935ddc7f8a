// What the engine asks of a script class's attributes when the script is added to a game object:
// the engine finds these three methods by name. Each looks at the class and its bases below
// MonoBehaviour, and at each class's own attributes only, so that a base's declaration is read
// once, at the base.
using System;
using System.Collections.Generic;

namespace CorvaEngine
{
    public static class AttributeHelperEngine
    {
        // The class nearest MonoBehaviour that forbids a second instance: a second script of any
        // class derived from it is refused as well.
        public static Type GetParentTypeDisallowingMultipleInclusion(Type type)
        {
            Stack<Type> classes = new Stack<Type>();
            while (type != null && type != typeof(MonoBehaviour))
            {
                classes.Push(type);
                type = type.BaseType;
            }
            while (classes.Count > 0)
            {
                Type candidate = classes.Pop();
                if (candidate.GetCustomAttributes(typeof(NoDuplicateComponent), false).Length != 0)
                    return candidate;
            }
            return null;
        }

        // A class deriving directly from MonoBehaviour with one declaration gets its three types as
        // declared, nulls included; everything else gets the types that are not null, own class first.
        public static Type[] GetRequiredComponents(Type klass)
        {
            List<Type> required = null;
            while (klass != null && klass != typeof(MonoBehaviour))
            {
                object[] attributes = klass.GetCustomAttributes(typeof(RequiresComponents), false);
                Type baseType = klass.BaseType;
                foreach (RequiresComponents attribute in attributes)
                {
                    if (required == null && attributes.Length == 1 && baseType == typeof(MonoBehaviour))
                        return new Type[] { attribute.m_Type0, attribute.m_Type1, attribute.m_Type2 };
                    if (required == null)
                        required = new List<Type>();
                    if (attribute.m_Type0 != null)
                        required.Add(attribute.m_Type0);
                    if (attribute.m_Type1 != null)
                        required.Add(attribute.m_Type1);
                    if (attribute.m_Type2 != null)
                        required.Add(attribute.m_Type2);
                }
                klass = baseType;
            }
            return required == null ? null : required.ToArray();
        }

        public static bool CheckIsEditorScript(Type klass)
        {
            while (klass != null && klass != typeof(MonoBehaviour))
            {
                if (klass.GetCustomAttributes(typeof(RunsInEditMode), false).Length != 0)
                    return true;
                klass = klass.BaseType;
            }
            return false;
        }
    }
}
