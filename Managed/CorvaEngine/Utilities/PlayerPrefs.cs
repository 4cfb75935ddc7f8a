// Integer and text preferences under string keys, kept in the platform's preference store.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class PlayerPrefs
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool TrySetInt(string key, int value);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool TrySetSetString(string key, string value);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int GetInt(string key, int defaultValue);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string GetString(string key, string defaultValue);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool HasKey(string key);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void DeleteKey(string key);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void DeleteAll();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Save();
    }
}
