// Marks a private field that script serialization writes and reads; the host looks it up by name.
using System;

namespace CorvaEngine
{
    public sealed class SerializeField : Attribute
    {
    }
}
