// Prints values as indented JSON in the engine log; falls back to the console when the engine's
// log call fails, so that logging never raises.
using System;

namespace Vantrel
{
    public static class JsonLogger
    {
        public static void LogObject(object value)
        {
            LogJson(Json.Encode(value));
        }

        public static void LogJson(string text)
        {
            string indented = text == null ? "" : JsonIndenter.Indent(text);
            try
            {
                CorvaEngine.Debug.Log(indented);
            }
            catch (Exception)
            {
                Console.WriteLine(indented);
            }
        }
    }
}
