// A screen-space GUI element (a text or a texture that a camera's GUI layer draws). HitTest asks
// whether a screen point lies in the element's rectangle for the whole window (no camera).
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class GUIElement : Behaviour
    {
        public bool HitTest(Vector3 screenPosition)
        {
            return INTERNAL_CALL_HitTest(this, ref screenPosition, null);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern bool INTERNAL_CALL_HitTest(GUIElement self, ref Vector3 screenPosition, Camera camera);
    }
}
