// A text file of the bundle, as text and as bytes.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class TextAsset : Object
    {
        public extern string text { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern byte[] bytes { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
