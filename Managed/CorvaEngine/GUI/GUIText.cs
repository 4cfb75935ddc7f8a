// A GUI text element; its material is the element's own instance, made on first read.
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class GUIText : GUIElement
    {
        public extern Material material { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
