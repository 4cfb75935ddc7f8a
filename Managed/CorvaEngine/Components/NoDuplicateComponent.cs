// A game object holds at most one component of a script class carrying this (or derived from one
// that does); a second is refused when it is added.
using System;

namespace CorvaEngine
{
    [AttributeUsage(AttributeTargets.Class, Inherited = false)]
    public sealed class NoDuplicateComponent : Attribute
    {
    }
}
