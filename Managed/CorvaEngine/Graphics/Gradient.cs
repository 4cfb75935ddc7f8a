// A colour gradient: a managed handle on a native gradient that the object owns, kept in its only
// field, which native code finds as the first field and reads in place.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Gradient
    {
        internal IntPtr m_Ptr;

        public Gradient() { Init(); }

        // Init binds a new native gradient (opaque white) to this object; Cleanup frees it.
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Init();
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Cleanup();

        ~Gradient() { Cleanup(); }

        // The time is clamped to [0, 1]; the channels are the native byte colour over 255.
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Color Evaluate(float time);

        // At most eight keys of each kind; colour keys read back with alpha 1.
        public extern GradientColorKey[] colorKeys
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern GradientAlphaKey[] alphaKeys
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetKeys(GradientColorKey[] colorKeys, GradientAlphaKey[] alphaKeys);
    }
}
