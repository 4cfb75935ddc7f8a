// Assets by resource path among the entries of the loaded build, and the loaded objects of a type.
// A path is only ever a key of those entries (compared lower-cased), never a file to open.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public static class Resources
    {
        public static Object Load(string path) { return Load(path, typeof(Object)); }

        // The first entry of the path that is of the type, or a game object with a component of
        // it; null when none is. A null type raises the engine's null-reference error.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Object Load(string path, Type systemTypeInstance);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Object[] FindObjectsOfTypeAll(Type type);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern AsyncOperation UnloadUnusedAssets();
    }
}
