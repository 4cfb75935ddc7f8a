// Integer and text preferences under string keys, kept in the platform's preference store. The
// store treats every "@" in a key as "_", so keys that differ only there share one entry.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class PlayerPrefs
    {
        const string kRefused = "Could not store preference value";

        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool TrySetInt(string key, int value);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool TrySetSetString(string key, string value);

        // A write the store refuses raises, and the key keeps what it held before.
        public static void SetInt(string key, int value)
        {
            if (!TrySetInt(key, value))
                throw new PlayerPrefsException(kRefused);
        }

        public static void SetString(string key, string value)
        {
            if (!TrySetSetString(key, value))
                throw new PlayerPrefsException(kRefused);
        }

        // The default comes back unless the key holds a number of an integer kind.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int GetInt(string key, int defaultValue);
        public static int GetInt(string key) { return GetInt(key, 0); }

        // The default comes back unless the key holds a text.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string GetString(string key, string defaultValue);
        public static string GetString(string key) { return GetString(key, ""); }

        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool HasKey(string key);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void DeleteKey(string key);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void DeleteAll();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Save();
    }
}
