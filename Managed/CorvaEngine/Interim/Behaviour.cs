// Interim: a component that can be switched on and off.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class Behaviour : Component
    {
        public extern bool enabled { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    }
}
