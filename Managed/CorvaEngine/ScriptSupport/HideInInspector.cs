// Marks a serialized field the inspector does not show; the scripting host looks it up by name.
using System;

namespace CorvaEngine
{
    public sealed class HideInInspector : Attribute
    {
    }
}
