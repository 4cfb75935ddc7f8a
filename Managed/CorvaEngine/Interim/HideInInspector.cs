// Interim: marks a serialized field the inspector does not show.
using System;

namespace CorvaEngine
{
    public sealed class HideInInspector : Attribute
    {
    }
}
