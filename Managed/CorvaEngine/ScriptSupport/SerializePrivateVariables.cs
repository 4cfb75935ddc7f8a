// Marks a class all of whose private fields are serialized; the host looks it up by name.
using System;

namespace CorvaEngine
{
    public sealed class SerializePrivateVariables : Attribute
    {
    }
}
