// What the JSON codec asks about values it does not know: a replacement it can write, and the
// typed value a decoded value becomes.
using System;

namespace Vantrel
{
    public interface IJsonValueMapper
    {
        bool TryConvertToJsonValue(object value, out object replacement);
        object MapToType(object value, Type type);
    }
}
