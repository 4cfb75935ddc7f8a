// The GUI layer of a camera: it draws the GUI elements; HitTest gives the element under a screen point or null.
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class GUILayer : Behaviour
    {
        public GUIElement HitTest(Vector3 screenPosition)
        {
            return INTERNAL_CALL_HitTest(this, ref screenPosition);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern GUIElement INTERNAL_CALL_HitTest(GUILayer self, ref Vector3 screenPosition);
    }
}
