// The engine assembly's GUI members that scripts do not see, reached by name as the GUI code of
// later topics calls them.
using System;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    static class GuiInternals
    {
        const BindingFlags Statics = BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic;
        const BindingFlags Instances = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic;

        public static Type EngineType(string name) { return typeof(GUIStyle).Assembly.GetType("CorvaEngine." + name, true); }

        public static object CallStatic(Type type, string method, Type[] signature, params object[] args)
        {
            MethodInfo m = type.GetMethod(method, Statics, null, signature, null);
            if (m == null)
                throw new MissingMethodException(type.Name, method);
            try
            {
                return m.Invoke(null, args);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        public static object StaticProperty(Type type, string name) { return type.GetProperty(name, Statics).GetValue(null, null); }

        public static object Field(Type type, string name) { return type.GetField(name, Statics).GetValue(null); }

        public static void SetField(Type type, string name, object value) { type.GetField(name, Statics).SetValue(null, value); }

        public static object InstanceProperty(object target, string name) { return target.GetType().GetProperty(name, Instances).GetValue(target, null); }

        // GUIContent.
        public static int Hash(GUIContent content) { return (int)InstanceProperty(content, "hash"); }
        public static GUIContent Temp(string text) { return (GUIContent)CallStatic(typeof(GUIContent), "Temp", new[] { typeof(string) }, text); }
        public static GUIContent Temp(Texture image) { return (GUIContent)CallStatic(typeof(GUIContent), "Temp", new[] { typeof(Texture) }, image); }
        public static GUIContent Temp(string text, Texture image)
        {
            return (GUIContent)CallStatic(typeof(GUIContent), "Temp", new[] { typeof(string), typeof(Texture) }, text, image);
        }
        public static GUIContent[] Temp(string[] texts) { return (GUIContent[])CallStatic(typeof(GUIContent), "Temp", new[] { typeof(string[]) }, new object[] { texts }); }
        public static GUIContent[] Temp(Texture[] images) { return (GUIContent[])CallStatic(typeof(GUIContent), "Temp", new[] { typeof(Texture[]) }, new object[] { images }); }
        public static void ClearStaticCache() { CallStatic(typeof(GUIContent), "ClearStaticCache", Type.EmptyTypes); }

        // The control state cache.
        static Type Cache { get { return EngineType("GUIControlStateCache"); } }
        public static object GetOrCreate(Type t, int id) { return CallStatic(Cache, "GetOrCreate", new[] { typeof(Type), typeof(int) }, t, id); }
        public static object Find(Type t, int id) { return CallStatic(Cache, "Find", new[] { typeof(Type), typeof(int) }, t, id); }

        // The engine's entries of a GUI pass.
        public static bool EndGUIFromException(Exception e)
        {
            return (bool)CallStatic(typeof(GUIUtility), "EndGUIFromException", new[] { typeof(Exception) }, e);
        }
    }
}
