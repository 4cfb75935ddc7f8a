// Starts under an opaque overlay and fades it away over 1 s.
using CorvaEngine;

public class TweenUnfadeDriver : MonoBehaviour
{
    void Start()
    {
        Tweener.CreateOverlay();
        Tweener.OverlayFadeFrom(1f, 1f);
    }
}
