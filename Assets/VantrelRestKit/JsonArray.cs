// A decoded JSON array: decoded values in text order. Prints as indented JSON.
using System.Collections.Generic;

namespace Vantrel
{
    public class JsonArray : List<object>
    {
        public JsonArray()
        {
        }

        public override string ToString()
        {
            return JsonIndenter.Indent(JsonText.Write(this)) ?? "";
        }
    }
}
