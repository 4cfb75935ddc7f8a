// Interim: marks a private field that scripts serialize.
using System;

namespace CorvaEngine
{
    public sealed class SerializeField : Attribute
    {
    }
}
