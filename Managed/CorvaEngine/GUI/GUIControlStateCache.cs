// Per-control state objects kept across frames, one per control ID, of whatever class the control
// asks for.
using System;
using System.Collections.Generic;

namespace CorvaEngine
{
    internal static class GUIControlStateCache
    {
        static readonly Dictionary<int, object> s_StateCache = new Dictionary<int, object>();

        // The stored object when its class is exactly the asked one; otherwise a new one replaces it.
        internal static object GetOrCreate(Type t, int controlID)
        {
            object instance;
            if (s_StateCache.TryGetValue(controlID, out instance) && instance.GetType() == t)
                return instance;
            instance = Activator.CreateInstance(t);
            s_StateCache[controlID] = instance;
            return instance;
        }

        // The stored object when it is an instance of the type; null for another type and for an ID
        // that was never stored (raising there would throw out of the GUI pass of whoever asked).
        internal static object Find(Type t, int controlID)
        {
            object instance;
            if (!s_StateCache.TryGetValue(controlID, out instance))
                return null;
            return t.IsAssignableFrom(instance.GetType()) ? instance : null;
        }
    }
}
