// A text file of the bundle, as text and as bytes.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class TextAsset : Object
    {
        // The content up to its first NUL byte, decoded as UTF-8; empty when it is not valid UTF-8.
        public extern string text { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        // A copy of every byte of the content, NULs included.
        public extern byte[] bytes { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public override string ToString()
        {
            return text;
        }
    }
}
