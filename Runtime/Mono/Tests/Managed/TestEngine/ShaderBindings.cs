// The Shader internal calls under their registered names, and what the tests read back.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public partial class Shader : Object
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Shader Find(string name);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int PropertyToID(string name);
    }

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
