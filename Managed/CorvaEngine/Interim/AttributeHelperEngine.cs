// Interim: what the host asks of a script class's attributes.
using System;
using System.Collections.Generic;

namespace CorvaEngine
{
    public sealed class AttributeHelperEngine
    {
        static bool CheckIsEditorScript(Type t) { return false; }

        static Type[] GetRequiredComponents(Type t)
        {
            var found = new List<Type>();
            foreach (RequireComponent r in t.GetCustomAttributes(typeof(RequireComponent), true))
                found.Add(r.m_Type0);
            return found.Count > 0 ? found.ToArray() : null;
        }

        static Type GetParentTypeDisallowingMultipleInclusion(Type t) { return null; }
    }
}
