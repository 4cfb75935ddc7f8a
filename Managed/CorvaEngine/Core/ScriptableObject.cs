// A script object that lives outside any game object: made through the engine so that it has a
// native object from the start.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class ScriptableObject : Object
    {
        public ScriptableObject() { Internal_CreateScriptableObject(this); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_CreateScriptableObject(ScriptableObject self);
    }
}
