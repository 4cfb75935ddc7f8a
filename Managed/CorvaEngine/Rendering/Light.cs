// A light's colour; native code refreshes the light when it is set.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class Light : Behaviour
    {
        public Color color
        {
            get { Color value = new Color(); INTERNAL_get_color(out value); return value; }
            set { INTERNAL_set_color(ref value); }
        }
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_color(out Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_color(ref Color value);
    }
}
