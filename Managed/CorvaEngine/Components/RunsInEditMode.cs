// Marks a script class that runs while a scene is edited; the player asks but does not act on it.
using System;

namespace CorvaEngine
{
    [AttributeUsage(AttributeTargets.Class, Inherited = false)]
    public sealed class RunsInEditMode : Attribute
    {
        public RunsInEditMode()
        {
        }
    }
}
