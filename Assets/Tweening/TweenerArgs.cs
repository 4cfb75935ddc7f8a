// Argument tables: building one from a key/value list, normalising keys and numbers, and reading
// values with their type tested at the read, so that a wrong value names its key.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

public partial class Tweener
{
    public static TweenArgTable BuildArgTable(params object[] args)
    {
        TweenArgTable table = new TweenArgTable(args.Length / 2);
        if (args.Length % 2 != 0)
        {
            Debug.LogError("Tweener: tween arguments must come in key/value pairs; " + args.Length + " values were given");
            return null;
        }
        for (int i = 0; i < args.Length - 1; i += 2)
        {
            if (args[i] == null)
            {
                Debug.LogError("Tweener: the key at position " + i + " of the tween arguments is null");
                return null;
            }
            if (table.ContainsKey(args[i]))
            {
                Debug.LogError("Tweener: the key \"" + args[i] + "\" is given twice in the tween arguments");
                return null;
            }
            table.Add(args[i], args[i + 1]);
        }
        return table;
    }

    public static TweenArgTable NormalizeArgs(TweenArgTable args)
    {
        TweenArgTable copy = new TweenArgTable(args.Count);
        foreach (DictionaryEntry entry in args)
            copy.Add(entry.Key, entry.Value);
        TweenArgTable result = new TweenArgTable(args.Count);
        foreach (DictionaryEntry entry in copy)
        {
            object value = entry.Value;
            if (value != null && value.GetType() == typeof(int))
                args[entry.Key] = (float)(int)value;
            else if (value != null && value.GetType() == typeof(double))
                args[entry.Key] = (float)(double)value;
        }
        // The original key of each lowered one, to name both when two collide.
        Dictionary<string, object> lowered = new Dictionary<string, object>(args.Count);
        foreach (DictionaryEntry entry in args)
        {
            string key = entry.Key.ToString().ToLowerInvariant();
            if (result.ContainsKey(key))
            {
                Debug.LogWarning("Tweener: the keys \"" + lowered[key] + "\" and \"" + entry.Key +
                                 "\" are the same key in lower case; the value under \"" + lowered[key] + "\" is kept");
                continue;
            }
            lowered[key] = entry.Key;
            result.Add(key, entry.Value);
        }
        return result;
    }

    static Exception Missing(string key)
    {
        return new NullReferenceException("the value under \"" + key + "\" is missing");
    }

    static Exception WrongType(string key, object value, string expected)
    {
        return new InvalidCastException("the value under \"" + key + "\" is a " + value.GetType().Name + ", not a " + expected);
    }

    public static float FloatAt(TweenArgTable table, string key)
    {
        object value = table[key];
        if (value == null)
            throw Missing(key);
        if (!(value is float))
            throw WrongType(key, value, "float");
        return (float)value;
    }

    public static bool BoolAt(TweenArgTable table, string key)
    {
        object value = table[key];
        if (value == null)
            throw Missing(key);
        if (!(value is bool))
            throw WrongType(key, value, "bool");
        return (bool)value;
    }

    public static Vector3 Vector3At(TweenArgTable table, string key)
    {
        object value = table[key];
        if (value == null)
            throw Missing(key);
        if (!(value is Vector3))
            throw WrongType(key, value, "Vector3");
        return (Vector3)value;
    }

    // Text or null; anything else is the wrong type.
    public static string TextAt(TweenArgTable table, string key)
    {
        object value = table[key];
        if (value != null && !(value is string))
            throw WrongType(key, value, "text");
        return (string)value;
    }

    // A Transform value that must still exist: a destroyed one fails like a missing value.
    public static Transform ExistingTransform(Transform value, string key)
    {
        if (value == null)
            throw new NullReferenceException("the object under \"" + key + "\" no longer exists");
        return value;
    }

    float GetFloat(string key) { return FloatAt(argTable, key); }
    bool GetBool(string key) { return BoolAt(argTable, key); }
    Vector3 GetVector3(string key) { return Vector3At(argTable, key); }
}
