// Interim: loading and finding assets by path and type.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class Resources
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Object[] FindObjectsOfTypeAll(Type type);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Object Load(string path, Type systemTypeInstance);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern AsyncOperation UnloadUnusedAssets();
    }
}
