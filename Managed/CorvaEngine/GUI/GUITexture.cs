// A GUI texture element, its colour, texture and pixel inset forwarded to the native
// element. Value results come back through a zeroed temporary.
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class GUITexture : GUIElement
    {
        public Color color
        {
            get
            {
                Color value = default(Color);
                INTERNAL_get_color(out value);
                return value;
            }
            set { INTERNAL_set_color(ref value); }
        }

        public extern Texture texture { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

        public Rect pixelInset
        {
            get
            {
                Rect value = default(Rect);
                INTERNAL_get_pixelInset(out value);
                return value;
            }
            set { INTERNAL_set_pixelInset(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_color(out Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_color(ref Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_pixelInset(out Rect value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_pixelInset(ref Rect value);
    }
}
