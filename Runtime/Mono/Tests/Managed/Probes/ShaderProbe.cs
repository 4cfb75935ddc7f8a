// Shader calls, their results as text.
using System;

namespace CorvaEngine
{
    public static class ShaderProbe
    {
        public static string Find(string name)
        {
            try
            {
                Shader s = Shader.Find(name);
                return (object)s == null ? "null" : s.GetType().Name + " " + s.GetInstanceID();
            }
            catch (Exception e) { return e.GetType().Name + ":" + e.Message; }
        }

        public static string PropertyToID(string name)
        {
            try { return Shader.PropertyToID(name).ToString(); }
            catch (Exception e) { return e.GetType().Name + ":" + e.Message; }
        }
    }
}
