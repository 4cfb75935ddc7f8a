// The kit's JSON entry points for the bindings: decode the native callback payloads, encode values
// for logs. The main codec (JsonText) serves every call; the plain codec stays selectable.
using System.Collections.Generic;

namespace Vantrel
{
    public static class Json
    {
        internal const string kDecodeFailed = "Vantrel.Json: could not decode the JSON text: ";
        internal const string kEncodeFailed = "Vantrel.Json: could not encode the value as JSON";

        // Selects JsonText when set; the plain codec when cleared.
        public static bool UseMainCodec;

        static Json()
        {
            UseMainCodec = true;
        }

        public static object Decode(string text)
        {
            if (UseMainCodec)
                return JsonText.Read(text);
            object value = PlainJsonParser.Decode(text);
            if (value == null)
                JsonLogger.LogObject(kDecodeFailed + JsonText.Excerpt(text));
            return value;
        }

        public static IList<object> DecodeAsList(string text)
        {
            return Decode(text) as IList<object>;
        }

        public static IDictionary<string, object> DecodeAsDictionary(string text)
        {
            return Decode(text) as IDictionary<string, object>;
        }

        public static T Decode<T>(string text, string rootKey)
        {
            if (UseMainCodec)
                return JsonText.ReadAs<T>(text, rootKey);
            return PlainObjectMapper.Decode<T>(text, rootKey);
        }

        // The name the bindings call the typed decode by.
        public static T DecodeObject<T>(string text, string rootKey)
        {
            return Decode<T>(text, rootKey);
        }

        public static string Encode(object value)
        {
            string text = UseMainCodec ? JsonText.Write(value) : PlainJsonWriter.Encode(value);
            if (text == null)
                JsonLogger.LogObject(kEncodeFailed);
            return text;
        }
    }
}
