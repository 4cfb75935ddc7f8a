// A decoded JSON object: string keys to decoded values, enumerated in insertion order (a key
// assigned again keeps its first position). Prints as indented JSON.
using System.Collections.Generic;

namespace Vantrel
{
    public class JsonObject : Dictionary<string, object>
    {
        public JsonObject()
        {
        }

        public override string ToString()
        {
            return JsonIndenter.Indent(JsonText.Write(this)) ?? "";
        }
    }
}
