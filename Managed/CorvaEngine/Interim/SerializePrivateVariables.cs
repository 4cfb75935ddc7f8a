// Interim: marks a class whose private fields are serialized.
using System;

namespace CorvaEngine
{
    public sealed class SerializePrivateVariables : Attribute
    {
    }
}
