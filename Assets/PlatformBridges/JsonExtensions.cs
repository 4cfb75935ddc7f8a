// One-line conveniences over the codec: a text dictionary to JSON (what the bindings hand their
// natives), and JSON to a list or a table when it is one.
using System.Collections;
using System.Collections.Generic;

public static class JsonExtensions
{
    public static string ToJson(this Dictionary<string, string> dictionary)
    {
        return JsonCodec.Encode(dictionary);
    }

    public static string ToJson(this Hashtable table)
    {
        return JsonCodec.Encode(table);
    }

    // Null unless the text decodes to an array.
    public static ArrayList ListFromJson(this string text)
    {
        return JsonCodec.Decode(text) as ArrayList;
    }

    // Null unless the text decodes to an object.
    public static Hashtable TableFromJson(this string text)
    {
        return JsonCodec.Decode(text) as Hashtable;
    }
}
